/*
 * Moves a panel a bounded step each update towards the place its animator flag selects. The
 * present position is read back from the object every time, so a flag that flips midway turns the
 * panel round from where it is, without a jump.
 */
#include "scenes/panel_slide.hpp"

#include <algorithm>
#include <cmath>

#include "platform/animator.hpp"
#include "platform/engine.hpp"
#include "platform/rect_transform.hpp"
#include "platform/reflector.hpp"

using namespace platform;

void panel_slide::update() {
  auto* a = owner().get_component<animator>();
  game_object* t = target.get() ? target.get() : &owner();
  if (!a) return;
  const bool in = a->get_bool(flag);
  const bool can_hide = hide_when_out && t != &owner();
  if (in && can_hide && !t->active_self()) t->set_active(true);
  auto* r = t->get_component<rect_transform>();
  vec2 at = r ? r->anchored_position : t->local_position().xy();
  vec2 goal = in ? in_position : out_position;
  vec2 d = goal - at;
  // Speed comes from the full distance between the two places, not from what is left: 300 pixels
  // in 0.25 s make a step of 60 in a 0.05 s frame.
  float span = std::hypot(in_position.x - out_position.x, in_position.y - out_position.y);
  span = std::max(r ? 1.0f : 0.01f, span);
  float step = span * world().time().unscaled_delta_time / std::max(seconds, 0.01f);
  float len = std::hypot(d.x, d.y);
  // Taking the goal when len <= step prevents overshoot and also keeps a len of 0 out of the
  // division.
  vec2 next = len <= step ? goal : at + d * (step / len);
  if (r) {
    r->anchored_position = next;
  } else if (next.x != at.x || next.y != at.y) {
    const vec3 p = t->local_position();
    t->set_local_position({next.x, next.y, p.z});
  }
  if (!in && can_hide && len <= step && t->active_self()) t->set_active(false);
}

void panel_slide::reflect(reflector& r) {
  r.field("flag", flag);
  r.field("target", target);
  r.field("in_position", in_position);
  r.field("out_position", out_position);
  r.field("seconds", seconds);
  r.field("hide_when_out", hide_when_out);
}
