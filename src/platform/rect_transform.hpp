#pragma once
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace platform {

struct rect {
  float x = 0, y = 0, w = 0, h = 0;  // canvas pixels, origin bottom-left
  bool contains(vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  vec2 center() const { return {x + w / 2, y + h / 2}; }
};

// Screen placement of a widget inside its parent's rectangle (the 1920x1080 canvas at the root).
class rect_transform : public component {
 public:
  vec2 anchor_min{0.5f, 0.5f};
  vec2 anchor_max{0.5f, 0.5f};
  vec2 pivot{0.5f, 0.5f};
  vec2 anchored_position{};   // pivot offset from the anchor point, pixels
  vec2 size_delta{100, 100};  // size beyond the anchor span, pixels
  const char* type_name() const override { return "rect_transform"; }
  void reflect(reflector& r) override;
  // The widget's rectangle on the canvas, through its parents (scale of the objects applies).
  rect screen_rect() const;
  // Places the widget by centre and size with a centred anchor.
  void set_center_size(vec2 center, vec2 size);
};

rect parent_rect_of(const game_object& o);

}  // namespace platform
