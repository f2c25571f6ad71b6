#pragma once

#include "combat/ordinary_gun.hpp"

// A gun whose shots are the weapon's own projectiles; they explode when they end (by the weapon's
// family: a large blast for rockets, the template's size for shells).
class rocket : public ordinary_gun {
 public:
  const char* type_name() const override { return "rocket"; }
};
