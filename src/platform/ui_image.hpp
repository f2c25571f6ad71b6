#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace platform {

enum class image_shape { rect, rounded, circle, icon };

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
