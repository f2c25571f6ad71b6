#pragma once
#include "platform/component.hpp"

namespace platform {

// Root of a widget tree. Screen canvases draw over the world; a world-space canvas places its
// widgets at world positions (units instead of pixels) and draws with the scene.
class ui_canvas : public component {
 public:
  int sort_order = 0;
  bool world_space = false;
  const char* type_name() const override { return "ui_canvas"; }
  void reflect(reflector& r) override;
};

}  // namespace platform
