#include "platform/line_renderer.hpp"

#include "platform/reflector.hpp"

namespace platform {

// The points are a list: each can be set, their count cannot (set_position_count in code).
void line_renderer::reflect(reflector& r) {
  r.shown("enabled", enabled(), [this](bool e) { set_enabled(e); });
  r.field("points", points);
  r.field("width", width);
  r.field("tint", tint);
  r.field("sorting_order", sorting_order);
}

}  // namespace platform
