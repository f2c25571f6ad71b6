#include "platform/sprite_renderer.hpp"

#include "platform/engine.hpp"
#include "platform/reflector.hpp"

namespace platform {

// A growing sprite (a blast) starts small whenever it comes into view, a pooled one included.
void sprite_renderer::activated() { shown_at = world().time().time; }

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
  r.field("grow_seconds", grow_seconds);
  r.field("shown_at", shown_at);
}

}  // namespace platform
