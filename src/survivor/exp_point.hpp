#pragma once
#include <cstdint>

#include "platform/behaviour.hpp"
#include "platform/collider2d.hpp"

namespace platform {
class rigidbody2d;
}

// One experience point dropped by a monster. It flies to the player once it touches the pickup
// circle and counts when it reaches the player.
class exp_point : public platform::behaviour {
 public:
  static int32_t num;   // experience points in the scene (each counts itself from creation to destruction)
  bool is_run = false;  // flying to the player
  float timer = 0;      // seconds since the last distance check

  static constexpr float run_speed = 20.0f;
  static constexpr float lost_distance = 25.0f;

  const char* type_name() const override { return "exp_point"; }
  void awake() override;
  void fixed_update() override;
  void on_trigger_enter(platform::collider2d& other) override;
  void on_destroy() override;
  void reflect(platform::reflector& r) override;

  // True once the point has been collected or dropped (its destroy is pending).
  bool gone() const { return gone_; }

 private:
  void vanish();
  platform::rigidbody2d* body_ = nullptr;
  bool gone_ = false;
};
