#pragma once
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace platform {

// On-screen stick: a press inside it grabs it; dragging sets the direction (length up to 1);
// releasing centres it. is_use_handel is set on touch-down and cleared on release.
class ui_joystick : public component {
 public:
  vec2 direction{};
  bool is_use_handel = false;
  int pad_side = -1;  // gamepad stick that drives it: 0 left, 1 right, -1 none
  const char* type_name() const override { return "ui_joystick"; }
  void reflect(reflector& r) override;
  void press(vec2 screen_point);
  void drag(vec2 screen_point);
  void release();
  // A gamepad stick drives it directly.
  void set_from_stick(vec2 v, bool held);

 private:
  void aim_at(vec2 screen_point);
};

}  // namespace platform
