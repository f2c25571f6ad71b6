#pragma once

#include "combat/arm.hpp"

// A healing spell: each cast heals the most wounded ally of the wielder's side by the weapon's
// damage (critical heals too). The choice starts with the first creature of the side's list, so
// when that one has less hp than every wounded ally, nobody is healed.
class recovery_magic : public arm {
 public:
  const platform::object_template* heal_effect = nullptr;  // shown on the healed ally for a moment; optional

  void to_attack(platform::vec2 t, creature& this_creature) override;

  // Ours: the ally the next cast would heal (null when nobody needs it).
  static creature* choose(creature& this_creature);

  const char* type_name() const override { return "recovery_magic"; }
  void reflect(platform::reflector& r) override;

  static constexpr float heal_effect_seconds = 0.6f;  // how long the heal's effect stays on the ally
};
