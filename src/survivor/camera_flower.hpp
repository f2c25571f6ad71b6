#pragma once
#include <functional>

#include "platform/camera_follow.hpp"
#include "platform/object_ref.hpp"

// Makes the camera trail a target with a smoothed follow: every step it closes `speed` x 0.02 of
// the remaining distance (10 % with the default speed), so it never overshoots.
class camera_flower : public platform::camera_follow {
 public:
  platform::object_ref<platform::game_object> trage_transform;  // followed target; empty = not following
  float speed = 5;                                              // follow rate per second
  float x = 0;                                                  // offsets added after each follow step
  float y = 0;
  // Tells the defense battle whether the camera is busy following (its screen cannot be dragged
  // then). Empty where no battle runs, as in the survival run.
  std::function<void(bool)> have_flower;

  static constexpr float camera_height = -10.0f;

  const char* type_name() const override { return "camera_flower"; }
  void fixed_update() override;
  void reflect(platform::reflector& r) override;

  // The defense battle hands its hero copy over and takes it back through these.
  platform::game_object* follow_target() const override { return trage_transform.get(); }
  void set_follow_target(platform::game_object* t) override { trage_transform = t; }

 private:
  void tell_battle(bool following);
  void follow(const platform::game_object& target);
};
