#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/field_range.hpp"
#include "platform/math.hpp"

namespace platform {

enum class text_align { left, center, right };
template <>
struct field_limits<text_align> {
  static constexpr field_range range{0, 2};
};

// A text with the markup <color=#rrggbb>...</color> and <size=N>...</size>.
class ui_text : public component {
 public:
  std::string text;
  float font_size = 36;  // canvas pixels
  color tint{1, 1, 1, 1};
  text_align align = text_align::center;
  bool raycast_target = false;
  bool outline = false;  // a dark rim round every glyph (texts over a busy field)
  // A text longer than its box takes a smaller font, down to min_font_size, so it stays inside.
  bool best_fit = false;
  float min_font_size = 14;  // canvas pixels
  const char* type_name() const override { return "ui_text"; }
  void reflect(reflector& r) override;
};

}  // namespace platform
