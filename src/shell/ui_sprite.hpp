#pragma once
#include <string>

#include "platform/math.hpp"
#include "platform/ui_image.hpp"

// How an image widget looks in one state (a selected tab, a chosen map): shape, icon and tint.
struct ui_sprite {
  platform::image_shape shape = platform::image_shape::rounded;
  std::string icon;  // atlas icon name when shape is icon
  platform::color tint{1, 1, 1, 1};

  void apply_to(platform::ui_image& image) const {
    image.shape = shape;
    image.icon = icon;
    image.tint = tint;
  }
  bool operator==(const ui_sprite&) const = default;

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("shape", s.shape);
    f("icon", s.icon);
    f("tint", s.tint);
  }
};
