/*
 * Turns pointer positions or a gamepad stick into a direction no longer than 1. press grabs the
 * stick, drag follows while it is held, and release centres it.
 */
#include "platform/ui_joystick.hpp"

#include "platform/reflector.hpp"

#include <algorithm>

#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"

namespace platform {

void ui_joystick::aim_at(vec2 p) {
  auto* rt = owner().get_component<rect_transform>();
  if (!rt) return;
  rect r = rt->screen_rect();
  // The floor of 1 avoids dividing by zero on an empty rect. On a 200 by 120 rect the radius is
  // 60, so 30 to the right gives 0.5.
  float radius = std::max(1.0f, std::min(r.w, r.h) / 2);
  vec2 d = (p - r.center()) / radius;
  float m = d.magnitude();
  direction = m > 1 ? d / m : d;
}

void ui_joystick::press(vec2 p) {
  is_use_handel = true;
  aim_at(p);
}

void ui_joystick::drag(vec2 p) {
  if (is_use_handel) aim_at(p);
}

void ui_joystick::release() {
  is_use_handel = false;
  direction = {};
}

void ui_joystick::set_from_stick(vec2 v, bool held) {
  float m = v.magnitude();
  direction = m > 1 ? v / m : v;
  is_use_handel = held;
}

void ui_joystick::reflect(reflector& r) {
  r.field("direction", direction);
  r.field("is_use_handel", is_use_handel);
  r.field("pad_side", pad_side, {-1, 1});
}

}  // namespace platform
