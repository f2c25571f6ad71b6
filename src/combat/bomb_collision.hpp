#pragma once

#include "combat/creature.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"

namespace platform {
class rigidbody2d;
class collider2d;
}  // namespace platform

// A blast: it may first fly for bomb_time seconds (a falling bomb), then explodes and is gone
// 0.6666666 s later. Every opposing body that enters it is hit once per entry. Dead enemies and
// dying soldiers own blasts, so what a hit needs of the owner is kept in `source`.
class bomb_collision : public platform::behaviour {
 public:
  platform::object_ref<creature> this_creature;  // owner
  float attack = 0;                              // damage per hit; 0 takes the owner's weapon damage
  bool is_start_bomb = false;                    // bomb_time was 0 at start: it explodes where it appears
  float bomb_time = 0;                           // seconds of flight before it explodes
  bool is_bomb = false;                          // exploded
  platform::vec2 bomb_director{};                // flight direction
  float speed = 0;                               // flight speed, units per second
  platform::rigidbody2d* this_r = nullptr;       // own body

  const char* type_name() const override { return "bomb_collision"; }
  void start() override;
  void fixed_update() override;
  void on_trigger_enter(platform::collider2d& other) override;
  void reflect(platform::reflector& r) override;

  // Ours: what a hit needs of the owner, taken when the owner is set (kept while it is gone).
  const hit_source& hit_values() const { return source; }
  // Ours: sets the owner and takes its hit values.
  void set_owner(creature& c);
  void set_owner(const hit_source& s);

 private:
  hit_source source;
  void explode();
};
