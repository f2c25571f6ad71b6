#pragma once

#include "combat/arm.hpp"
#include "platform/object_ref.hpp"
#include "platform/sequence.hpp"

// A melee weapon: its object (hidden between swings) carries the hit object near_attack_object,
// which deals the damage while shown. The shadow weapons 12 and 32 leap to the target for the swing.
class ordinary_near_arm : public arm {
 public:
  using arm::to_attack;
  // The swing, a timed sequence the wielder starts (it outlives the hidden weapon object): shown for
  // 0.25 s, then hidden and the timer reset. t is the wielder's target (none for a hero: without
  // one, a leaping weapon swings where it is).
  platform::sequence to_attack(creature* t, creature& this_creature);

  const char* type_name() const override { return "ordinary_near_arm"; }
  // A weapon left in the world by a leap whose wielder is gone (the swing ended with it) goes too.
  void fixed_update() override;

 private:
  // A leaping weapon's own body, made at its first leap.
  void take_own_body();
  platform::object_ref<creature> wielder_;  // the creature of the last swing
  bool swung_ = false;                      // a swing has started
};
