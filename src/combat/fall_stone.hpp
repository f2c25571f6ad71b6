#pragma once

#include "combat/arm.hpp"

// A barrage of five stones from the sky around the wielder's target: one near its centre and one in
// each diagonal quarter. Each stone starts 34 units up and to the left of its landing point, flies
// down to the right and can hit nothing for its first 2.3 s.
class fall_stone : public arm {
 public:
  void to_attack(platform::vec2 t, creature& this_creature) override;

  // Ours: the (dx, dy) ranges of the five stones, in firing order: centre, right-up, right-down,
  // left-down, left-up ({dx min, dx max, dy min, dy max}).
  struct stone_range {
    float dx_min, dx_max, dy_min, dy_max;
  };
  static constexpr stone_range stone_ranges[5] = {
      {-1, 1, -1, 1},    // centre
      {1, 4, 1, 4},      // right-up
      {1, 4, -4, -1},    // right-down
      {-4, -1, -4, -1},  // left-down
      {-4, -1, 1, 4},    // left-up
  };
  static constexpr float stone_offset = 34;       // start: this far left of and above the landing point
  static constexpr float stone_safe_time = 2.3f;  // seconds a stone cannot hit

  const char* type_name() const override { return "fall_stone"; }
};
