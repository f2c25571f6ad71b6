#pragma once

#include "combat/creature.hpp"
#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"

namespace platform {
class collider2d;
}

// The hit area of a melee weapon, shown only during swings: every opposing body that enters it
// takes one hit of the weapon. The colossus hammer (weapon 38) swings twice as wide.
class near_attack_object : public platform::behaviour {
 public:
  platform::object_ref<creature> this_creature;  // owner, set by the wielder's start

  const char* type_name() const override { return "near_attack_object"; }
  void start() override;
  void update() override;
  void on_trigger_enter(platform::collider2d& other) override;
  void reflect(platform::reflector& r) override;

  // Ours: what a hit needs of the owner, taken when the owner is set (kept while it is gone).
  const hit_source& hit_values() const { return source; }
  // Ours: sets the owner and takes its hit values.
  void set_owner(creature& c);

 private:
  hit_source source;
};
