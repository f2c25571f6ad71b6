#pragma once
#include <cstdint>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "platform/rect_transform.hpp"
#include "platform/ui_text.hpp"

class creature;

// A small card about the attacker under the pointer: its name, health, attack, speed and traits
// (hides until near, splits, bursts on death, boss). Hovering an attacker shows it; a press on one
// keeps it shown until a press elsewhere or the attacker's end. It only reads the battle.
class enemy_info_card : public platform::behaviour {
 public:
  platform::object_ref<platform::game_object> card;     // the card, beside the pointer
  platform::object_ref<platform::ui_text> name_text;    // the attacker's name
  platform::object_ref<platform::ui_text> stats_text;   // health, attack, speed
  platform::object_ref<platform::ui_text> traits_text;  // what sets it apart
  uint32_t enemy_layer = 0;                             // layer mask of the attackers
  platform::object_ref<creature> shown_enemy;           // the attacker the card tells of; none while hidden
  bool pinned = false;                                  // a press chose it: it stays without the pointer

  const char* type_name() const override { return "enemy_info_card"; }
  void update() override;
  void reflect(platform::reflector& r) override;

  // The attacker at screen point `at` (canvas pixels): one that can be seen, else null.
  creature* enemy_at(platform::vec2 at) const;
  // Health, attack and speed in the language shown; and the traits of kind `id`, one a line.
  static std::string stats_of(const creature& c);
  static std::string traits_of(const creature& c);

 private:
  void show(creature* c, platform::vec2 at);
  int64_t written_key_ = -1;  // what the texts hold (the hp rounded, the language): written again on a change
};
