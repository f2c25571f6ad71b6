#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace platform {

// Input of the current frame, filled by the frontend (or by tests and the console).
struct touch_point {
  int id = 0;
  vec2 position{};  // reference-canvas pixels, origin bottom-left
  enum phase_t { began, moved, ended } phase = began;
};

struct input_state {
  std::vector<touch_point> touches;  // this frame's touch events (phone controls)
  float horizontal = 0;              // raw -1, 0, 1 from A/D and the arrows
  float vertical = 0;                // raw -1, 0, 1 from S/W and the arrows
  std::set<std::string> keys_held;
  std::set<std::string> keys_down;  // pressed this frame
  vec2 mouse_position{};            // reference-canvas pixels, origin bottom-left
  bool mouse_held[3] = {false, false, false};
  bool mouse_down[3] = {false, false, false};
  bool mouse_up[3] = {false, false, false};
  bool android = false;  // phone controls: on-screen joysticks instead of mouse and keys
  // Gamepad: the sticks drive the on-screen joysticks of the matching side.
  bool pad_connected = false;
  vec2 pad_left{};
  vec2 pad_right{};
  bool pad_fire = false;  // right trigger

  float get_axis_raw(const std::string& axis) const {
    if (axis == "Horizontal") return horizontal;
    if (axis == "Vertical") return vertical;
    return 0;
  }
  bool get_key(const std::string& k) const { return keys_held.count(k) > 0; }
  bool get_key_down(const std::string& k) const { return keys_down.count(k) > 0; }
  bool get_mouse_button(int b) const { return b >= 0 && b < 3 && mouse_held[b]; }
  bool get_mouse_button_down(int b) const { return b >= 0 && b < 3 && mouse_down[b]; }
  bool is_android() const { return android; }
  void end_frame() {
    keys_down.clear();
    touches.clear();
    for (int i = 0; i < 3; ++i) mouse_down[i] = mouse_up[i] = false;
  }
};

}  // namespace platform
