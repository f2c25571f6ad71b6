#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/field_range.hpp"
#include "platform/math.hpp"

namespace platform {

enum class image_shape { rect, rounded, circle, icon };
template <>
struct field_limits<image_shape> {
  static constexpr field_range range{0, 3};
};

// A coloured panel, bar or icon. fill_amount < 1 draws a horizontal bar filled from the left.
class ui_image : public component {
 public:
  color tint{1, 1, 1, 1};
  std::string icon;  // atlas icon name when shape is icon
  image_shape shape = image_shape::rect;
  float fill_amount = 1.0f;
  bool raycast_target = true;  // takes pointer presses (blocks what lies below)
  const char* type_name() const override { return "ui_image"; }
  void reflect(reflector& r) override;
};

}  // namespace platform
