/*
 * Spends one bullet and fires a volley of pellets around the aim direction, each turned by an
 * offset computed from its index, the pellet count and the fan angle.
 */
#include "combat/shotgun.hpp"

#include "combat/creature.hpp"
#include "platform/reflector.hpp"

using namespace platform;

void shotgun::install(const game_library::arm_textasset& r) {
  ordinary_gun::install(r);
  fire_angle = r.fire_angle;
  fire_num = r.fire_num;
}

int32_t shotgun::final_fire_num(const creature& c) const {
  return fire_num + c.private_zengyi.fire_num + c.public_zengyi->fire_num;
}

float shotgun::pellet_offset(int32_t i, int32_t n, float fire_angle) {
  // Also keeps the divisor n - 1 from being zero.
  if (n <= 1) return 0;
  const float step = fire_angle / static_cast<float>(n - 1);
  // Five pellets over 40 degrees: step 10, giving 0, -10, 10, -20, 20.
  if (n % 2 == 1) {
    const float k = static_cast<float>((i + 1) / 2);
    return i % 2 == 1 ? -k * step : k * step;
  }
  // Four pellets over 30 degrees: step 10, half steps 1, 1, 3, 3, giving 5, -5, 15, -15.
  const float half_steps = static_cast<float>(2 * (i / 2) + 1);
  return i % 2 == 0 ? half_steps * step / 2 : -half_steps * step / 2;
}

// One bullet a volley; the fan replaces the gun's spread.
void shotgun::gun_to_attack(vec2 t, creature& this_creature) {
  // Without a bullet the timer is left as it was.
  if (!use_bullet()) return;
  const int32_t n = final_fire_num(this_creature);
  const vec2 d = t.normalized();
  for (int32_t i = 0; i < n; ++i) fire(d, pellet_offset(i, n, fire_angle), this_creature, true);
  arm_timer = 0;
}

void shotgun::reflect(reflector& r) {
  ordinary_gun::reflect(r);
  r.field("fire_angle", fire_angle);
  r.field("fire_num", fire_num, {0, 100});
}
