#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"

class survivor_arm;
class survivor_enemy;
namespace platform {
class collider2d;
}

// A shot that bursts: the grenade launcher's shell, thrown along the howitzer's arc to the aim
// point (its ball, child 0, rises above its shadow, the object itself), or a fireball flying
// straight until it meets a monster or its time is up. The burst hurts every monster within its
// radius through the player's damage routine (a fireball also sets them burning) and shows child 1
// (a blast that grows as it is shown) for a moment; then the shell waits, inactive, for the weapon to throw it again.
class survivor_blast_shell : public platform::behaviour {
 public:
  platform::object_ref<survivor_arm> gun;  // whose damage routine the burst uses
  bool arcing = true;                      // a thrown shell; false: a fireball flying straight
  bool burns = false;                      // the burst sets monsters burning
  float attack = 0;                        // damage to each monster in the burst
  float radius = 1.5f;                     // burst radius, units
  float contact_radius = 0.4f;             // a fireball bursts when a monster is this close
  platform::vec3 from{};                   // where it was fired
  platform::vec3 dir{};                    // unit direction of its flight
  float speed = 0;                         // a fireball's speed, units per second
  float during = 0;                        // a fireball's lifetime, seconds
  float flight_time = 0;                   // a shell's time in the air, seconds
  platform::vec2 throw_speed{};            // a shell's speed along its line (x) and upwards (y)
  float timer = 0;                         // seconds since it was fired
  bool is_burst = false;                   // it has burst and shows its blast
  float burst_timer = 0;                   // seconds since the burst

  static constexpr float burst_show_time = 0.3f;
  // Room made for a burst's monsters when the shell is made: a burst in the thick of a late-run
  // crowd reaches a few dozen.
  static constexpr size_t burst_room = 64;

  // A shell thrown from `at` to `to` in `time` seconds.
  void throw_to(survivor_arm& g, platform::vec3 at, platform::vec3 to, float time, float damage, float burst_radius);
  // A fireball from `at` along the unit direction `d`.
  void fly(survivor_arm& g, platform::vec3 at, platform::vec2 d, float fly_speed, float life, float damage,
           float burst_radius);
  // Still in the air or still showing its blast.
  bool busy() const { return owner().active_self(); }

  const char* type_name() const override { return "survivor_blast_shell"; }
  void awake() override;
  void fixed_update() override;
  void reflect(platform::reflector& r) override;

 private:
  void launch(survivor_arm& g, platform::vec3 at, float damage, float burst_radius);
  void burst();
  void show_ball(bool show, float height);
  std::vector<platform::collider2d*> hits_;  // kept between bursts: no allocation per burst
  std::vector<survivor_enemy*> struck_;      // each monster of a burst once
};
