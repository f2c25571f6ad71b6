/*
 * Turns a weapon record and the wielder's bonuses into shots. install copies the base numbers, and
 * the final_ methods combine them on demand with the shared bonuses (public_zengyi) and the
 * creature's own (private_zengyi), so a changed bonus counts at once and the base values stay
 * untouched. A shot runs from gun_to_attack through use_bullet, which may refuse it, to fire,
 * which gets a projectile, aims it and plays its clip. The flash is only timed there; fixed_update
 * shows and hides it.
 */
#include "combat/ordinary_gun.hpp"

#include <algorithm>

#include "combat/creature.hpp"
#include "combat/launcher.hpp"
#include "combat/ordinary_bullet_object_pool.hpp"
#include "combat/rocket.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"

using namespace platform;
using game_library::zengyi;

void ordinary_gun::install(const game_library::arm_textasset& r) {
  arm::install(r);
  max_bullet_num = r.max_bullet_num;
  change_bullet_time = r.change_bullet_time;
  stability = r.stability;
  // The first magazine holds the base count, since no wielder is known here to take bonuses from.
  now_bullet_num = r.max_bullet_num;
}

float ordinary_gun::final_stability(const creature& c) const {
  // Bonuses narrow the spread. The floor keeps the range -s to s in gun_to_attack from turning
  // over: 5 - 2 - 4 gives 0, not -1.
  return std::max(stability - c.public_zengyi->stability - c.private_zengyi.stability, 0.0f);
}

// The weight class picks the bonus: heavy and special weapons have their own, everything else
// counts as light.
int32_t ordinary_gun::final_max_bullet_num(const creature& c) const {
  const zengyi &p = *c.public_zengyi, &q = c.private_zengyi;
  float share;
  int32_t flat;
  switch (small_arm_type) {
    case ::small_arm_type::heavy_weapons:
      share = p.heavy_weapons_bullet_add + q.heavy_weapons_bullet_add;
      flat = p.heavy_weapons_bullet_add_value + q.heavy_weapons_bullet_add_value;
      break;
    case ::small_arm_type::special_weapons:
      share = p.special_weapons_bullet_add + q.special_weapons_bullet_add;
      flat = p.special_weapons_bullet_add_value + q.special_weapons_bullet_add_value;
      break;
    default:
      share = p.light_weapons_bullet_add + q.light_weapons_bullet_add;
      flat = p.light_weapons_bullet_add_value + q.light_weapons_bullet_add_value;
      break;
  }
  // The share is applied and cut to a whole number before the flat part is added: base 30, share
  // 0.25 and flat 3 give 37.5, then 37, then 40.
  return static_cast<int32_t>((1 + share) * static_cast<float>(max_bullet_num)) + flat;
}

float ordinary_gun::final_change_bullet_speed(const creature& c) const {
  const zengyi &p = *c.public_zengyi, &q = c.private_zengyi;
  // Flat seconds come off first and the share is taken from what remains: base 4, flat 1 and share
  // 0.25 give 3 - 0.75 = 2.25 seconds.
  const float x = change_bullet_time - p.change_bullet_speed_value - q.change_bullet_speed_value;
  return std::max(x - x * (p.change_bullet_speed + q.change_bullet_speed), 0.0f);
}

bool ordinary_gun::use_bullet() {
  if (now_bullet_num <= 0) {
    stop_attack();
    return false;
  }
  now_bullet_num -= 1;
  if (gun_attack_effect) gun_attack_effect_timer = 0.1f;
  return true;
}

launcher& ordinary_gun::fire(vec2 d, float offset, creature& c, bool pooled) {
  launcher* l;
  if (pooled) {
    game_object& g = ordinary_bullet_object_pool::use_object(muzzle().position(), c);
    l = g.get_component<launcher>();
  } else {
    l = &creat_launcher(c);
  }
  aim(*l, d, offset, c);
  play_attack_clip(*l);
  return *l;
}

// Rockets and the plasma cannon (weapon 20) fire their own projectiles; every other gun a pooled
// bullet.
void ordinary_gun::gun_to_attack(vec2 t, creature& this_creature) {
  // An empty magazine leaves before arm_timer is reset, so only a real shot restarts the timer.
  if (!use_bullet()) return;
  const bool pooled = !(dynamic_cast<rocket*>(this) || id == 20);
  const vec2 d = t.normalized();
  const float s = final_stability(this_creature);
  const float spread = world().random().range_float(-s, s);
  fire(d, spread, this_creature, pooled);
  arm_timer = 0;
}

// Each shot shows the flash for about 0.1 s.
void ordinary_gun::fixed_update() {
  game_object* fx = gun_attack_effect.get();
  if (!fx) return;
  gun_attack_effect_timer -= 0.02f;
  const bool show = gun_attack_effect_timer >= 0;
  if (fx->active_self() != show) fx->set_active(show);
}

void ordinary_gun::reflect(reflector& r) {
  arm::reflect(r);
  r.field("gun_attack_effect", gun_attack_effect);
  r.field("gun_attack_effect_timer", gun_attack_effect_timer);
  r.field("now_bullet_num", now_bullet_num, {0, 1000});
  r.field("max_bullet_num", max_bullet_num, {0, 1000});
  r.field("change_bullet_time", change_bullet_time);
  r.field("stability", stability);
}
