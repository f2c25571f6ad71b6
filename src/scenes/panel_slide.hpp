#pragma once
#include "platform/behaviour.hpp"
#include "platform/math.hpp"

// Slides a panel between its place on screen and a place off it by the animation flag "enter" of
// the panel's animator, as the panel's slide animation would.
class panel_slide : public platform::behaviour {
 public:
  platform::vec2 in_position;   // centre while "enter" is set (canvas pixels)
  platform::vec2 out_position;  // centre while it is clear
  float seconds = 0.25f;        // time of one slide (real time)

  const char* type_name() const override { return "panel_slide"; }
  void update() override;
  void reflect(platform::reflector& r) override;
};
