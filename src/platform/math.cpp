#include "platform/math.hpp"

#include <algorithm>

namespace platform {

float angle_between(vec2 a, vec2 b) {
  float denom = std::sqrt(a.sqr_magnitude() * b.sqr_magnitude());
  if (denom < 1e-15f) return 0.0f;
  float c = std::clamp(dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(c) / deg_to_rad;
}

float signed_angle(vec2 v) {
  float d = angle_between(v, {1, 0});
  return v.y < 0 ? -d : d;
}

vec2 rotate_degrees(vec2 v, float degrees) {
  float r = degrees * deg_to_rad;
  // Most objects are not turned: cos 0 is 1 and sin ±0 is ±0, exactly, so the sum below comes
  // out bit for bit the same without the call.
  float c = 1, s = r;
  if (r != 0) c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace platform
