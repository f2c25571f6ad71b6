#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animator.hpp"
#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_text.hpp"
#include "platform/world_space_button.hpp"

// A build spot of the battlefield. Tapped, it raises a panel of four world-space buttons offering
// the buildings the hero may build here, or, once one stands, a demolish button. Building 0 makes a
// free fighter for the player's side every minute of wave time (40 s from hero level 4).
//
// The spot's own collider (tag "building") is what the battle manager tests a press against; each
// button carries a world-space text in its subtree as its label.
class buildings_space : public platform::behaviour {
 public:
  std::vector<int32_t> can_build_id;  // ids offered; the same list at every spot (the manager's)
  std::array<platform::object_ref<platform::world_space_button>, 4> select_buttons;  // the panel's buttons
  platform::object_ref<platform::animator> button_animator;  // the spot's own; flag "up" = panel raised
  int32_t now_able_id = -1;                                  // building standing here; -1 none
  float timer = 0;                                           // seconds of wave time until the next fighter

  const char* type_name() const override { return "buildings_space"; }
  void start() override;
  void fixed_update() override { building_run(); }
  void reflect(platform::reflector& r) override;

  void start_building(int32_t id);
  void return_building();  // empties the spot and offers the buildings again (nothing is refunded)
  void set_plane_up();
  void set_plane_down();
  void building_run();  // every fixed step: production

  // What building `id` costs at hero level `hero_level`: building 0 is 50 cheaper from level 6,
  // never below nothing.
  static int32_t building_price(int32_t id, int32_t table_price, int32_t hero_level);
  // What building `id` costs in this battle (the building table and the hero's level).
  int32_t price_of(int32_t id) const;
  // The label of a button: the first text in its subtree (null when it has none).
  static platform::ui_text* label_of(const platform::world_space_button& b);

 private:
  void show_picture(const std::string& icon);
  void label_all(const std::string& s, bool clear_actions);
};
