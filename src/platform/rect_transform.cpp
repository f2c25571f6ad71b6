/*
 * Works out a widget's canvas rectangle on demand, recursing through the nearest ancestors that
 * have a rect_transform; nothing is cached here, so a parent's change shows in the next call.
 */
#include "platform/rect_transform.hpp"

#include "platform/reflector.hpp"

#include <cmath>
#include <vector>

#include "platform/camera.hpp"
#include "platform/game_object.hpp"

namespace platform {

rect parent_rect_of(const game_object& o) {
  for (const game_object* p = o.parent(); p; p = p->parent()) {
    if (auto* rt = p->get_component<rect_transform>()) return rt->screen_rect();
  }
  return {0, 0, canvas_width, canvas_height};
}

rect rect_transform::screen_rect() const {
  rect pr = parent_rect_of(owner());
  float ax0 = pr.x + pr.w * anchor_min.x, ay0 = pr.y + pr.h * anchor_min.y;
  float ax1 = pr.x + pr.w * anchor_max.x, ay1 = pr.y + pr.h * anchor_max.y;
  vec3 s = owner().local_scale();
  // Scale changes the size only, around the pivot; fabs keeps a mirrored object's width positive,
  // which rect::contains needs.
  float w = (ax1 - ax0 + size_delta.x) * std::fabs(s.x);
  float h = (ay1 - ay0 + size_delta.y) * std::fabs(s.y);
  float px = ax0 + (ax1 - ax0) * pivot.x + anchored_position.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + anchored_position.y;
  // With default anchors and pivot in a 1920-wide parent at x 0, px is 960 and a 100-wide widget
  // starts at 910.
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

void rect_transform::set_center_size(vec2 center, vec2 size) {
  // The centre is an offset from the parent's middle, not a canvas position: {0, 0} centres the
  // widget.
  anchor_min = anchor_max = pivot = {0.5f, 0.5f};
  anchored_position = center;
  size_delta = size;
}

void rect_transform::reflect(reflector& r) {
  r.field("anchor_min", anchor_min);
  r.field("anchor_max", anchor_max);
  r.field("pivot", pivot);
  r.field("anchored_position", anchored_position);
  r.field("size_delta", size_delta);
  const rect s = screen_rect();
  r.shown("screen_rect", std::vector<float>{s.x, s.y, s.w, s.h});
}

}  // namespace platform
