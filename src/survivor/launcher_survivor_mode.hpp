#pragma once
#include <cstdint>

#include "data/enums.hpp"
#include "platform/behaviour.hpp"
#include "platform/collider2d.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "survivor/survivor_run_stats.hpp"

class survivor_enemy;
class survivor_mode_manager;
namespace platform {
class rigidbody2d;
class audio_source;
}  // namespace platform

// A projectile of a survival run: flies straight, lives for a set time, hurts the first body of the
// other side it touches, passes through a number of monsters and leaves a short hit effect where it
// stops. Player shots come from the pool and go back there; boss shots are destroyed.
class launcher_survivor_mode : public platform::behaviour {
 public:
  platform::rigidbody2d* this_r = nullptr;  // own body
  platform::vec2 director{};                // unit flight direction
  game_library::creature_team launcher_from = game_library::creature_team::player;
  float attack = 0;
  int32_t through_num = 0;                        // monsters it may still pass through
  float speed = 0;                                // units per second
  float collider_timer = 0;                       // seconds before the contact area is switched on (counts down once)
  float during = 0;                               // lifetime left, seconds
  bool is_fenlie = true;                          // a third-boss shot splits into fragments when destroyed
  platform::object_ref<survivor_enemy> attacker;  // the monster that fired it
  platform::object_ref<survivor_mode_manager> manager;
  platform::audio_source* this_audio = nullptr;  // own sound source
  bool is_player_audio = false;                  // play the firing sound when it becomes active
  bool is_object_pool = false;                   // belongs to the pool
  // Once stopped, wait for the pool with the body switched off instead of flying on at the parking
  // spot. Set after each firing; the plain guns and the drones leave it off, as their recorded
  // runs depend on the broad-phase order a flying parked shot gives.
  bool park_body_off = false;

  static constexpr float park_distance = 100.0f;

  const char* type_name() const override { return "launcher_survivor_mode"; }
  void awake() override;
  void on_enable() override;
  void fixed_update() override;
  void on_trigger_enter(platform::collider2d& other) override;
  void on_destroy() override;
  void reflect(platform::reflector& r) override;

  platform::sequence object_pool_return();
  // True once the projectile has stopped or run out; it takes no further hits.
  bool ended() const { return ended_; }
  // What the run's damage statistics count this shot's hits as (the gun until told otherwise).
  void set_stat_source(damage_source s) { stat_source_ = s; }

 private:
  void end_projectile();
  void park();
  void hit_effect(platform::game_object& hit_body);
  void split();
  void touch_exp_point(platform::collider2d& other);
  void set_contact_area(bool on);
  bool ended_ = false;
  bool parked_off_ = false;  // waiting for the pool with the body off
  damage_source stat_source_ = damage_source::weapon;
};
