#pragma once
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace platform {

// A polyline in world space (beams, chain lightning); points may change every frame.
class line_renderer : public component {
 public:
  std::vector<vec3> points;
  float width = 0.1f;
  color tint{1, 1, 1, 1};
  int sorting_order = 10;
  const char* type_name() const override { return "line_renderer"; }
  void reflect(reflector& r) override;
  int position_count() const { return static_cast<int>(points.size()); }
  void set_position_count(int n) { points.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  void set_position(int i, vec3 p) {
    if (i >= 0 && i < position_count()) points[static_cast<size_t>(i)] = p;
  }
};

}  // namespace platform
