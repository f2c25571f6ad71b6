#pragma once
#include <cstdint>

#include "combat/ordinary_gun.hpp"

// A gun whose children are flames (each a flamethrower_flame that deals the damage). Triggered, it
// shows them and burns one bullet per five triggers; not triggered, it hides them, so the flames go
// out as soon as the target leaves range or the magazine is empty.
class flamethrower : public ordinary_gun {
 public:
  int32_t flame_timer = 0;  // triggers since the last bullet used

  using arm::to_attack;
  // The wielder's step triggers this instead of the gun attack.
  void to_attack();
  void stop_attack() override;  // hides every child

  const char* type_name() const override { return "flamethrower"; }
  void reflect(platform::reflector& r) override;
};
