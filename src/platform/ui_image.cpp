/*
 * Passes an image's look, fill and pointer blocking to the reflector under fixed names.
 */
#include "platform/ui_image.hpp"

#include "platform/reflector.hpp"

namespace platform {

void ui_image::reflect(reflector& r) {
  r.field("tint", tint);
  r.field("icon", icon);
  r.field("shape", shape);
  r.field("fill_amount", fill_amount);
  r.field("raycast_target", raycast_target);
}

}  // namespace platform
