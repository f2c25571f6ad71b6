#include "platform/sprite_renderer.hpp"

#include "platform/engine.hpp"

namespace platform {

// A growing sprite (a blast) starts small whenever it comes into view, a pooled one included.
void sprite_renderer::activated() { shown_at = world().time().time; }

}  // namespace platform
