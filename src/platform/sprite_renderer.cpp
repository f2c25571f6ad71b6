#include "platform/sprite_renderer.hpp"

#include "platform/reflector.hpp"

namespace platform {

void sprite_renderer::reflect(reflector& r) {
  r.shown("enabled", enabled(), [this](bool e) { set_enabled(e); });
  r.field("icon", icon);
  r.field("shape", shape);
  r.field("tint", tint);
  r.field("outline", outline);
  r.field("size", size);
  r.field("sorting_order", sorting_order);
  r.field("flip_icon", flip_icon);
  r.field("along_motion", along_motion);
  r.field("flash_until", flash_until);
}

}  // namespace platform
