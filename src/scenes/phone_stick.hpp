#pragma once
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/ui_joystick.hpp"

// A phone stick of a battle's HUD: a faint disc with a joystick.
class phone_stick {
 public:
  // pad_side: the gamepad stick that also drives it (0 left, 1 right).
  static platform::ui_joystick& build(platform::engine& e, platform::game_object& hud, const char* name,
                                      platform::vec2 centre, int pad_side);
};
