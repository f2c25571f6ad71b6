#pragma once
#include <cstdint>
#include <vector>

#include "combat/beam_cast.hpp"
#include "combat/ordinary_gun.hpp"

namespace platform {
class line_renderer;
class collider2d;
}  // namespace platform

// A beam: while it fires, a ray from the muzzle along the aim passes through as many creatures as
// its pierce allows (or all of them) and stops at the first obstacle. Everything in it takes a
// fiftieth of the weapon's own damage a step, so a creature in the beam loses `attack` a second.
// The beam is a line among the weapon's children; child 0 of the line shows while it fires, child 1
// at the beam's end when it hits something. One bullet every 5 steps of fire.
class ray_gun : public ordinary_gun {
 public:
  float ray_timer = 0;       // steps of fire since the last bullet was used
  bool max_through = false;  // the beam passes through everything but obstacles

  void gun_to_attack(platform::vec2 t, creature& this_creature) override;
  void stop_attack() override;  // the line goes out, both of its children hidden
  void install(const game_library::arm_textasset& r) override;

  const char* type_name() const override { return "ray_gun"; }
  void reflect(platform::reflector& r) override;

  // Ours: the layer where the beam parks what it already passed (left out of every beam mask).
  static constexpr int passed_layer = 4;
  // Ours: obstacles, which stop the beam.
  static constexpr int obstacle_layer = 8;
  // Ours: the beam's line, found among the weapon's children (null when the template has none).
  platform::line_renderer* beam() const;
  // Ours: where the last beam ended.
  platform::vec3 end_point() const { return end_point_; }

 private:
  beam_cast cast_;               // kept between steps: firing allocates nothing once warm
  std::vector<creature*> hurt_;  // creatures the beam hits this step
  platform::vec3 end_point_{};
};
