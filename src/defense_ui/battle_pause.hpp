#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_text.hpp"

// The battle's pause overlay (battle_hud/pause_plane): shown while the battle is paused, it offers
// to resume, lists the soldier talents taken so far and leaves for the menu, saying first how many
// coins that pays. Escape and the gamepad's Start (or the pause key of the settings) open and close
// it, as the pause button does; it follows the battle's pause whoever toggles it.
class battle_pause : public platform::behaviour {
 public:
  platform::object_ref<platform::game_object> pause_plane;    // the overlay
  platform::object_ref<platform::ui_button> resume_button;    // resumes the battle
  platform::object_ref<platform::ui_text> held_deskill_text;  // the talents taken, with their counts
  platform::object_ref<platform::ui_text> leave_text;         // the coins leaving pays now
  platform::object_ref<platform::ui_button> menu_button;      // asks, then leaves for the menu
  platform::object_ref<platform::game_object> confirm_plane;  // the question before leaving
  platform::object_ref<platform::ui_text> confirm_text;       // its words, with the coins
  platform::object_ref<platform::ui_button> confirm_button;   // leaves
  platform::object_ref<platform::ui_button> cancel_button;    // stays paused

  const char* type_name() const override { return "battle_pause"; }
  void start() override;
  void update() override;
  void reflect(platform::reflector& r) override;

  // Escape, Start or B: closes the question first, else toggles the pause.
  void back_pressed();
  // "Talent ×2    Other talent" in the order first taken; the words for none when none.
  static std::string held_deskill_list(const std::vector<int32_t>& held, const std::vector<std::string>& names);

 private:
  void show(bool on);
  void ask_leave();
  bool shown() const;
};
