#pragma once
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace platform {

// The reference canvas every screen position is measured in (pixels, origin bottom-left).
constexpr float canvas_width = 1920.0f;
constexpr float canvas_height = 1080.0f;

// Orthographic camera; the object's position is the camera's position.
class camera : public component {
 public:
  float orthographic_size = 5.4f;  // half the visible height in world units
  color background{0.16f, 0.2f, 0.16f, 1};
  const char* type_name() const override { return "camera"; }
  void reflect(reflector& r) override;
  vec2 world_to_screen(vec3 world) const;
  vec3 screen_to_world(vec2 screen) const;
  float half_width() const { return orthographic_size * canvas_width / canvas_height; }
};

}  // namespace platform
