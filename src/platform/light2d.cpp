/*
 * Hands the light's settings to a reflector; enabled comes with a setter, so a change goes through
 * set_enabled().
 */
#include "platform/light2d.hpp"

#include "platform/reflector.hpp"

namespace platform {

void light2d::reflect(reflector& r) {
  r.shown("enabled", enabled(), [this](bool e) { set_enabled(e); });
  r.field("kind", kind, {0, 1});
  r.field("intensity", intensity);
  r.field("point_light_outer_radius", point_light_outer_radius);
  r.field("tint", tint);
}

}  // namespace platform
