#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace game_library {

// Stat modifiers: fractions are used as (1 + value), `_value` fields and counts are flat additions.
struct zengyi {
  float attack = 0;                              // damage fraction
  float attack_value = 0;                        // flat damage
  float attack_speed = 0;                        // fraction that shortens the shot interval (capped at 0.8 where used)
  float hp = 0;                                  // maximum-health fraction
  float hp_value = 0;                            // flat maximum health
  float move_speed = 0;                          // movement fraction
  float crit = 0;                                // added critical multiplier
  float crit_pro = 0;                            // added critical probability
  int32_t through_num = 0;                       // extra pierce
  int32_t heavy_weapons_bullet_add_value = 0;    // flat magazine bonus, heavy weapons
  int32_t special_weapons_bullet_add_value = 0;  // flat magazine bonus, special weapons
  int32_t light_weapons_bullet_add_value = 0;    // flat magazine bonus, light weapons
  float heavy_weapons_bullet_add = 0;            // magazine fraction, heavy weapons
  float special_weapons_bullet_add = 0;          // magazine fraction, special weapons
  float light_weapons_bullet_add = 0;            // magazine fraction, light weapons
  float bullet_move_speed = 0;                   // projectile speed fraction
  float change_bullet_speed = 0;                 // reload speed fraction
  float change_bullet_speed_value = 0;           // seconds taken off the reload
  float stability = 0;                           // spread change, degrees
  float get_blood = 0;                           // life-steal share of damage dealt
  int32_t fire_num = 0;                          // extra projectiles per shot
  float recovery = 0;                            // regeneration fraction
  float recovery_value = 0;                      // flat regeneration per second
  float bullet_size = 0;                         // projectile size fraction

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("attack", s.attack);
    f("attack_value", s.attack_value);
    f("attack_speed", s.attack_speed);
    f("hp", s.hp);
    f("hp_value", s.hp_value);
    f("move_speed", s.move_speed);
    f("crit", s.crit);
    f("crit_pro", s.crit_pro);
    f("through_num", s.through_num);
    f("heavy_weapons_bullet_add_value", s.heavy_weapons_bullet_add_value);
    f("special_weapons_bullet_add_value", s.special_weapons_bullet_add_value);
    f("light_weapons_bullet_add_value", s.light_weapons_bullet_add_value);
    f("heavy_weapons_bullet_add", s.heavy_weapons_bullet_add);
    f("special_weapons_bullet_add", s.special_weapons_bullet_add);
    f("light_weapons_bullet_add", s.light_weapons_bullet_add);
    f("bullet_move_speed", s.bullet_move_speed);
    f("change_bullet_speed", s.change_bullet_speed);
    f("change_bullet_speed_value", s.change_bullet_speed_value);
    f("stability", s.stability);
    f("get_blood", s.get_blood);
    f("fire_num", s.fire_num);
    f("recovery", s.recovery);
    f("recovery_value", s.recovery_value);
    f("bullet_size", s.bullet_size);
  }

  bool operator==(const zengyi&) const = default;
};

void from_json(const nlohmann::json& j, zengyi& r);
void from_json(const nlohmann::ordered_json& j, zengyi& r);
void to_json(nlohmann::json& j, const zengyi& r);
void to_json(nlohmann::ordered_json& j, const zengyi& r);

}  // namespace game_library
