#pragma once
#include "platform/behaviour.hpp"

namespace platform {

class engine;
class game_object;

// A behaviour that keeps the main camera on a target. Code that only hands the camera a target,
// takes it away or asks whether it has one sees the follow through this, whichever behaviour
// does the following. The defaults follow nothing.
class camera_follow : public behaviour {
 public:
  virtual game_object* follow_target() const { return nullptr; }  // null when not following
  virtual void set_follow_target(game_object* /*t*/) {}           // null stops the follow

  const char* type_name() const override { return "camera_follow"; }

  // The follow on the main camera's object, or null (no main camera, or none on it).
  static camera_follow* of_main_camera(const engine& e);
};

}  // namespace platform
