#pragma once
#include "platform/component.hpp"
#include "platform/math.hpp"

#include <vector>

namespace platform {

class rect_transform;

// Lays out the active children (with a rect_transform) in a row, a column or a grid, in sibling order.
class layout_group : public component {
 public:
  enum kind_t { horizontal, vertical, grid } kind = horizontal;
  float spacing = 20;
  vec2 cell_size{300, 400};  // grid cells; rows and columns use each child's own size
  int columns = 3;           // grid only
  const char* type_name() const override { return "layout_group"; }
  void reflect(reflector& r) override;
  void arrange();  // called by the ui system each frame before hit-tests and drawing

 private:
  std::vector<rect_transform*> items_;  // scratch of arrange
};

}  // namespace platform
