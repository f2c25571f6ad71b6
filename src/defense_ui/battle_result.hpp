#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_text.hpp"
#include "session/battle_report.hpp"

// The result panel of a defense battle: how it ended, the map, the hero and its level, the waves
// cleared, the gold it brought in and the coins it credited, the attackers slain by kind, the damage
// by soldier kind and the talents taken. In the battle it stands round the back-to-menu button (at
// a victory and at a defeat) beside the buttons to play the map again and, after a victory, to go on;
// in the main menu it shows the battle just left by a retreat or the return button, with a button
// that closes it and one that plays the map again.
class battle_result : public platform::behaviour {
 public:
  platform::object_ref<platform::game_object> result_plane;   // the panel; hidden until a result is shown
  platform::object_ref<platform::ui_text> title_text;         // how the battle ended
  platform::object_ref<platform::ui_text> summary_text;       // map, hero, level, waves, gold, coins
  platform::object_ref<platform::ui_text> kills_text;         // attackers slain by kind
  platform::object_ref<platform::ui_text> damage_text;        // damage by soldier kind
  platform::object_ref<platform::ui_text> talents_text;       // talents taken
  platform::object_ref<platform::ui_button> menu_button;      // battle: the back-to-menu button; menu: closes
  platform::object_ref<platform::ui_button> again_button;     // plays the map again
  platform::object_ref<platform::ui_button> continue_button;  // after a victory: the waves go on
  bool in_menu = false;  // the menu's panel: shows the session's battle just left, once (editor)
  battle_report report;  // what the panel shows
  // What the buttons do besides what they do themselves (the battle sets them).
  std::function<void()> on_again, on_continue;
  static constexpr int32_t max_lines = 7;  // lines of each breakdown column (the rest summed up)

  const char* type_name() const override { return "battle_result"; }
  void start() override;
  void update() override;
  void reflect(platform::reflector& r) override;

  // Fills the panel from `r` and shows it; `can_continue` shows the button that lets the waves go on.
  void show(const battle_report& r, bool can_continue);
  void hide();
  bool shown() const;

  // The texts of the panel in the language shown.
  static std::string title_of(const std::string& result, bool freeplay);
  std::string summary() const;
  std::string kills() const;
  std::string damage() const;
  std::string talents() const;

 private:
  void wire();
  void fill();
  bool wired_ = false;
  bool shown_english_ = false;
};
