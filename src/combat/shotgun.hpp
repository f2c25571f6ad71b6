#pragma once
#include <cstdint>

#include "combat/ordinary_gun.hpp"

// A gun that fires a fan of pooled pellets for one bullet a volley; its spread is the fan, not the
// gun's stability.
class shotgun : public ordinary_gun {
 public:
  float fire_angle = 0;  // whole fan angle, degrees
  int32_t fire_num = 0;  // base pellets a volley

  void gun_to_attack(platform::vec2 t, creature& this_creature) override;

  // Ours: the angle of pellet i of n in a fan of `fire_angle` degrees: 0, -s, +s, -2s, ... for odd n,
  // +s/2, -s/2, +3s/2, ... for even n, with s = fire_angle / (n - 1); a single pellet flies straight.
  static float pellet_offset(int32_t i, int32_t n, float fire_angle);
  // Ours: pellets a volley with both bonus records.
  int32_t final_fire_num(const creature& c) const;

  void install(const game_library::arm_textasset& r) override;
  const char* type_name() const override { return "shotgun"; }
  void reflect(platform::reflector& r) override;
};
