#pragma once

#include "combat/ordinary_gun.hpp"

// One bomb falling from 8 units above the wielder's target for 0.5 s. Uses no bullets; without a
// target it does not fire.
class directional_missile : public ordinary_gun {
 public:
  void gun_to_attack(platform::vec2 t, creature& this_creature) override;

  // Ours: the timer after an attack.
  static constexpr float timer_after_attack = -0.5f;

  const char* type_name() const override { return "directional_missile"; }
};
