/*
 * Converts between world units and canvas pixels around the position of the camera's object; its
 * rotation plays no part.
 */
#include "platform/camera.hpp"

#include "platform/reflector.hpp"

#include "platform/game_object.hpp"

namespace platform {

// With size 5.4 the half width is 9.6, so a point 4.8 right of the camera gets x = 4.8 / 9.6 * 960
// + 960 = 1440.
vec2 camera::world_to_screen(vec3 world) const {
  vec3 c = owner().position();
  return {(world.x - c.x) / half_width() * (canvas_width / 2) + canvas_width / 2,
          (world.y - c.y) / orthographic_size * (canvas_height / 2) + canvas_height / 2};
}

// Inverse of world_to_screen() in x and y; the depth is lost, so z comes back as 0.
vec3 camera::screen_to_world(vec2 s) const {
  vec3 c = owner().position();
  return {c.x + (s.x - canvas_width / 2) / (canvas_width / 2) * half_width(),
          c.y + (s.y - canvas_height / 2) / (canvas_height / 2) * orthographic_size, 0};
}

void camera::reflect(reflector& r) {
  r.shown("enabled", enabled(), [this](bool e) { set_enabled(e); });
  r.field("orthographic_size", orthographic_size, {0.01, 1e4});  // the screen mapping divides by it
  r.field("background", background);
}

}  // namespace platform
