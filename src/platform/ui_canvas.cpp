/*
 * Passes a canvas's draw order and world-space switch to the reflector.
 */
#include "platform/ui_canvas.hpp"

#include "platform/reflector.hpp"

namespace platform {

void ui_canvas::reflect(reflector& r) {
  r.field("sort_order", sort_order);
  r.field("world_space", world_space);
}

}  // namespace platform
