/*
 * Hands the text component's fields to a reflector by name; only the smallest font size passes an
 * explicit range here.
 */
#include "platform/ui_text.hpp"

#include "platform/reflector.hpp"

namespace platform {

void ui_text::reflect(reflector& r) {
  r.field("text", text);
  r.field("font_size", font_size);
  r.field("tint", tint);
  r.field("align", align);
  r.field("raycast_target", raycast_target);
  r.field("outline", outline);
  r.field("best_fit", best_fit);
  r.field("min_font_size", min_font_size, {1, 400});
}

}  // namespace platform
