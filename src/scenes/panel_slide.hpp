#pragma once
#include <string>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"

namespace platform {
class game_object;
}

// Slides a panel between its place and a place off it by one animation flag of the animator on this
// object, as the panel's slide animation would. A screen panel moves in canvas pixels; a panel in
// the world (no rect_transform) moves its local position in world units.
class panel_slide : public platform::behaviour {
 public:
  std::string flag = "enter";                          // the animator flag that brings the panel in
  platform::object_ref<platform::game_object> target;  // the panel that moves; empty = this object
  platform::vec2 in_position;                          // centre while the flag is set
  platform::vec2 out_position;                         // centre while it is clear
  float seconds = 0.25f;                               // time of one slide (real time)
  bool hide_when_out = false;                          // a target other than this object is switched off once it is out

  const char* type_name() const override { return "panel_slide"; }
  void update() override;
  void reflect(platform::reflector& r) override;
};
