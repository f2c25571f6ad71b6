#pragma once

#include "combat/ordinary_gun.hpp"
#include "platform/object_ref.hpp"

class bomb_collision;

// Bombs from the sky on the wielder's target: a large one falls from 8 units above it for 0.5 s,
// and 0.8333333 s after the attack five small ones burst outwards from where the target is then
// (where it was last seen, when it is gone). Uses no bullets; without a target it does not fire.
class cluster_bomb : public ordinary_gun {
 public:
  void gun_to_attack(platform::vec2 t, creature& this_creature) override;

  const char* type_name() const override { return "cluster_bomb"; }
  void fixed_update() override;  // the muzzle flash; follows the target of a pending volley

  // Ours: the timer after an attack (the next one comes this much later than the interval alone).
  static constexpr float timer_after_attack = -1.1666666f;
  static constexpr float volley_delay = 0.8333333f;
  static constexpr int small_bombs = 5;
  // Ours: one bomb of the battle's explosion template at `at`, owned by c, flying along `dir` at
  // `speed` for `time` seconds before it explodes. Its damage stays the template's.
  static bomb_collision& drop_bomb(creature& c, platform::vec3 at, float time, platform::vec2 dir, float speed);
  // Ours: the large falling bomb over `target` (the missile's one bomb too).
  static bomb_collision& drop_large_bomb(creature& c, const creature& target);

 private:
  platform::sequence small_bomb_volley(platform::object_ref<creature> wielder);
  platform::object_ref<creature> volley_target_;  // the target of the pending volley
  platform::vec3 volley_last_seen_{};             // where it was at the last step it existed
};
