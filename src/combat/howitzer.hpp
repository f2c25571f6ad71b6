#pragma once

#include "combat/launcher.hpp"

// An arcing shell: it flies from where it is fired to its target's position in the weapon's
// projectile time, rising and falling like a thrown stone (peak 1.225 x time^2 above the straight
// line at half time), then lies still until its time is up and it explodes. Contacts on the way
// hit as any projectile's.
//
// The target is the firing wielder's target when the shell starts; without one (a hero) the shell
// lands the weapon's range along its flight direction.
class howitzer : public launcher {
 public:
  float totalTime = 0;                    // flight time, seconds
  float volocityY = 0;                    // initial upward speed
  float volocityX = 0;                    // speed along the start-to-target line
  float accumulateTime = 0;               // seconds flown
  platform::vec3 targetPos{};             // where it lands
  bool couldFly = false;                  // still flying
  platform::vec3 dir{};                   // unit direction from start to target
  platform::vec3 iPos{};                  // start position
  platform::object_ref<creature> target;  // what it is thrown at (taken from the wielder when unset)

  const char* type_name() const override { return "howitzer"; }
  void start() override;
  void fixed_update() override;
  void reflect(platform::reflector& r) override;

  static constexpr float half_gravity = 4.9f;  // the throw's downward pull, halved

  // The throw's two speeds for a flight of `distance` units in `total_time` seconds: along the
  // line (x) and upwards (y), so it rises 1.225 x time^2 and lands at the end on time.
  static platform::vec2 throw_speeds(float distance, float total_time);
  // Height above the straight line `t` seconds into a throw of upward speed `vy`.
  static float arc_height(float vy, float t) { return vy * t - half_gravity * t * t; }

 private:
  bool flight_set_ = false;
  void begin_flight();
};
