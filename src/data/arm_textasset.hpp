#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "data/enums.hpp"

namespace game_library {

// One weapon of the defense mode; row N of the weapon table is weapon N.
struct arm_textasset {
  int32_t id = 0;                                            // weapon id = position
  std::string name;                                          // display name
  ::arm_type arm_type = ::arm_type::none;                    // weapon family
  ::small_arm_type small_arm_type = ::small_arm_type::none;  // weight class (magazine bonus)
  float arm_timer = 999;         // seconds since the last shot; 999 so a fresh weapon fires at once
  float attack = 0;              // damage per hit
  float attack_speed = 0;        // interval between shots, seconds
  float speed = 0;               // projectile speed, units per second
  float attack_range = 0;        // engage distance; 0 never fires
  int32_t through_num = 0;       // targets a projectile passes through
  float during_time = 0;         // projectile or effect lifetime, seconds
  float crit = 1.5f;             // critical-hit multiplier
  float crit_pro = 0;            // critical-hit probability
  int32_t price = 0;             // summoning price of a soldier carrying it
  int32_t now_bullet_num = 0;    // rounds at start (not used when installed)
  int32_t max_bullet_num = 0;    // magazine size (guns)
  float change_bullet_time = 0;  // reload time, seconds (guns)
  float stability = 0;           // spread, +- degrees (guns)
  bool max_through = false;      // beams: pierce without limit
  float fire_angle = 0;          // fan angle of a multi-projectile shot, degrees
  int32_t fire_num = 0;          // projectiles per shot (shotgun)
  int32_t summon_id = 0;         // summoning weapons: row in the summon table
  int32_t max_summon_num = 0;    // summoning weapons: most summons alive at once

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("name", s.name);
    f("arm_type", s.arm_type);
    f("small_arm_type", s.small_arm_type);
    f("arm_timer", s.arm_timer);
    f("attack", s.attack);
    f("attack_speed", s.attack_speed);
    f("speed", s.speed);
    f("attack_range", s.attack_range);
    f("through_num", s.through_num);
    f("during_time", s.during_time);
    f("crit", s.crit);
    f("crit_pro", s.crit_pro);
    f("price", s.price);
    f("now_bullet_num", s.now_bullet_num);
    f("max_bullet_num", s.max_bullet_num);
    f("change_bullet_time", s.change_bullet_time);
    f("stability", s.stability);
    f("max_through", s.max_through);
    f("fire_angle", s.fire_angle);
    f("fire_num", s.fire_num);
    f("summon_id", s.summon_id);
    f("max_summon_num", s.max_summon_num);
  }

  // Ranges of the values the battle computes with (a table outside them is refused at start).
  template <class F>
  static void limits(const arm_textasset& s, F&& f) {
    f("attack", s.attack, 0, 1e6);
    f("attack_speed", s.attack_speed, 0.01, 60);
    f("speed", s.speed, 0, 1000);
    f("attack_range", s.attack_range, 0, 1000);
    f("through_num", s.through_num, 0, 1000);
    f("during_time", s.during_time, 0, 60);
    f("crit", s.crit, 1, 100);
    f("crit_pro", s.crit_pro, 0, 1);
    f("price", s.price, 0, 1000000);
    f("now_bullet_num", s.now_bullet_num, 0, 10000);
    f("max_bullet_num", s.max_bullet_num, 0, 10000);
    f("change_bullet_time", s.change_bullet_time, 0, 60);
    f("stability", s.stability, 0, 180);
    f("fire_angle", s.fire_angle, 0, 360);
    f("fire_num", s.fire_num, 0, 100);
    f("summon_id", s.summon_id, 0, 1000);
    f("max_summon_num", s.max_summon_num, 0, 100);
  }
  bool operator==(const arm_textasset&) const = default;
};

void from_json(const nlohmann::json& j, arm_textasset& r);
void from_json(const nlohmann::ordered_json& j, arm_textasset& r);
void to_json(nlohmann::json& j, const arm_textasset& r);
void to_json(nlohmann::ordered_json& j, const arm_textasset& r);

}  // namespace game_library
