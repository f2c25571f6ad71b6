#pragma once
#include <cstdint>

#include "combat/creature.hpp"
#include "data/enums.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"

namespace platform {
class rigidbody2d;
class collider2d;
}  // namespace platform

// A flying projectile: flies along its direction at its owner's projectile speed, hurts the
// opposing creatures it touches, passes through as many as its pierce allows and stops at
// obstacles (layer 8). Pooled bullets go back to the pool when they stop or their time runs out;
// the others are destroyed then, and a rocket's or a shell's end is a blast.
//
// What a hit needs of the owner is kept in `source`, so a shot of a soldier that died in flight
// still hits (no weapon any more: no critical hit).
class launcher : public platform::behaviour {
 public:
  platform::rigidbody2d* this_r = nullptr;                               // own body
  platform::vec2 director{};                                             // flight direction, unit length
  platform::object_ref<creature> this_creature;                          // owner: whose weapon fired it
  game_library::creature_team team = game_library::creature_team::none;  // the owner's side
  int32_t through_num = 0;                                               // creatures it may still pass through
  bool is_object_pool = false;                                           // it belongs to the bullet pool
  float collider_timer = 0;                                              // seconds before its collider switches on

  const char* type_name() const override { return "launcher"; }
  void start() override;
  void fixed_update() override;
  void on_trigger_enter(platform::collider2d& other) override;
  void on_destroy() override;
  void reflect(platform::reflector& r) override;

  // Stops the pending timed return and gives the bullet back to the pool.
  void object_pool_return();
  // The timed return: waits the owner's projectile lifetime, then back to the pool.
  platform::sequence object_pool_return_ie();

  // Ours: what a hit needs of the owner, taken when the owner is set (kept while it is gone).
  const hit_source& hit_values() const { return source; }
  // Ours: sets the owner and takes its hit values.
  void set_owner(creature& c);
  // Ours: the owner's current values while it exists, else the ones taken.
  float owner_speed() const;
  int32_t owner_throughnum() const;
  float owner_during_time() const;
  // Ours: starts the timed return (the pool does it when it hands the bullet out).
  void start_pool_return();
  // Ours: a body tagged "enemy" is opposing for the player's side and "player" for the enemy's.
  static bool is_opposing(game_library::creature_team team, const platform::game_object& other);

 protected:
  hit_source source;
  // The first-activation work (body, collider switch-off, pierce, lifetime), done once even when a
  // contact comes before the engine's start.
  void begin();
  void set_collider(bool on);
  // Back to the pool or destroyed.
  void end_flight();
  void impact_effect();
  void explode();

  bool begun_ = false;
  bool ended_ = false;  // this flight is over (back in the pool or being destroyed)
  platform::sequence_id return_id_{};
};
