#pragma once
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace platform {

// 2D lights: one global light sets the ambient level; point lights brighten a radius around them.
class light2d : public component {
 public:
  enum kind_t { global, point } kind = point;
  float intensity = 1.0f;
  float point_light_outer_radius = 6.0f;  // world units
  color tint{1, 1, 0.9f, 1};
  const char* type_name() const override { return "light2d"; }
  void reflect(reflector& r) override;
};

}  // namespace platform
