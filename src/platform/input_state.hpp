#pragma once
#include <array>
#include <map>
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
  // The keys that drive the axes besides the arrows, in the order up, down, left, right.
  std::array<std::string, 4> axis_keys{"w", "s", "a", "d"};
  // Keys the game bound to actions of its own, by the action's name; the mouse buttons are named
  // "mouse left", "mouse right" and "mouse middle". An action without a key is never pressed.
  std::map<std::string, std::string> bindings;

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
  bool get_action(const std::string& action) const { return bound(action, false); }
  bool get_action_down(const std::string& action) const { return bound(action, true); }
  bool bound(const std::string& action, bool down) const {
    auto it = bindings.find(action);
    if (it == bindings.end() || it->second.empty()) return false;
    const std::string& k = it->second;
    const int b = k == "mouse left" ? 0 : k == "mouse right" ? 1 : k == "mouse middle" ? 2 : -1;
    if (b >= 0) return down ? mouse_down[b] : mouse_held[b];
    return down ? get_key_down(k) : get_key(k);
  }
  void end_frame() {
    keys_down.clear();
    touches.clear();
    for (int i = 0; i < 3; ++i) mouse_down[i] = mouse_up[i] = false;
  }
};

}  // namespace platform
