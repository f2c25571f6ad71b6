#pragma once
#include <vector>

#include "platform/ui_button.hpp"
#include "save/game_settings.hpp"
#include "shell/ui_sprite.hpp"

// What the menu's settings widgets share: saving a change, and showing a switch.
class menu_settings {
 public:
  // Saves the settings file; a refused write tells the player (and the log, when asked).
  static void save(const game_settings& s, bool log_refusal = false);
  // A switch: child 0 shows while on, child 1 while off; its image from sprites ([0] off, [1] on).
  static void show_switch(platform::ui_button& b, bool on, const std::vector<ui_sprite>& sprites);
};
