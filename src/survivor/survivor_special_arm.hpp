#pragma once
#include <cstdint>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"

class survivor_arm;

// The firing part of a weapon that does not shoot the gun's plain pooled bullets (a fan of pellets,
// flames, shells, beams, lightning). It sits on the weapon's object beside the gun: the gun keeps
// the aim, the magazine, the reload, the shot interval and the firing slow, and hands every shot
// here (the default fires nothing). Auto-aim, the mouse, the touch sticks and the gamepad all reach it through the
// gun's aim.
class survivor_special_arm : public platform::behaviour {
 public:
  // One shot along `direction` (aim point minus the weapon, not normalised; zero when there is no
  // aim) for `damage` a hit.
  virtual void special_attack(survivor_arm& /*gun*/, platform::vec2 /*direction*/, float /*damage*/) {}
  // Talent 0's fan after a critical hit: three more shots, 15 degrees apart around `direction`.
  // It comes in the middle of a hit, so a weapon may fire it on its next step.
  virtual void crit_fan(survivor_arm& /*gun*/, platform::vec2 /*direction*/, float /*damage*/) {}
  // Whether talent `id` can change anything on this weapon (a flame has no pierce).
  virtual bool talent_applies(int32_t /*id*/) const { return true; }

  const char* type_name() const override { return "survivor_special_arm"; }
};
