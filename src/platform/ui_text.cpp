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
  r.field("shrink_to_fit", shrink_to_fit);
}

}  // namespace platform
