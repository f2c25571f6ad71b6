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
  auto* r = owner().get_component<rect_transform>();
  if (!a || !r) return;
  vec2 goal = a->get_bool("enter") ? in_position : out_position;
  vec2 d = goal - r->anchored_position;
  float span = std::max(1.0f, std::hypot(in_position.x - out_position.x, in_position.y - out_position.y));
  float step = span * world().time().unscaled_delta_time / std::max(seconds, 0.01f);
  float len = std::hypot(d.x, d.y);
  r->anchored_position = len <= step ? goal : r->anchored_position + d * (step / len);
}

void panel_slide::reflect(reflector& r) {
  r.field("in_position", in_position);
  r.field("out_position", out_position);
  r.field("seconds", seconds);
}
