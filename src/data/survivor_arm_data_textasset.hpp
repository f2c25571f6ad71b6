#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace game_library {

// A survivor weapon; row N is the weapon of survivor_mode_arm_type N.
struct survivor_arm_data_textasset {
  int32_t id = 0;                // weapon id = position; only 0 to 4 fire
  std::string name;              // display name
  float attack = 0;              // damage per shot
  float attack_speed = 0;        // shot interval, seconds
  float speed = 0;               // projectile speed, units per second
  int32_t through_num = 0;       // extra monsters a projectile passes through
  float during_time = 0;         // projectile lifetime, seconds
  float crit = 0;                // critical multiplier
  float crit_pro = 0;            // critical probability
  float change_bullet_time = 0;  // reload time, seconds
  float stability = 0;           // spread, +- degrees
  int32_t max_bullet_num = 0;    // magazine size

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("name", s.name);
    f("attack", s.attack);
    f("attack_speed", s.attack_speed);
    f("speed", s.speed);
    f("through_num", s.through_num);
    f("during_time", s.during_time);
    f("crit", s.crit);
    f("crit_pro", s.crit_pro);
    f("change_bullet_time", s.change_bullet_time);
    f("stability", s.stability);
    f("max_bullet_num", s.max_bullet_num);
  }

  // Ranges of the fields that feed the weapon's arithmetic: f(key, value, lowest, highest).
  // A magazine of 1 to 10000 keeps the talents' multiples of it inside an int.
  template <class F>
  static void limits(const survivor_arm_data_textasset& s, F&& f) {
    f("attack", s.attack, 0, 1e6);
    f("attack_speed", s.attack_speed, 0.01, 60);
    f("speed", s.speed, 0.1, 1000);
    f("through_num", s.through_num, 0, 1000);
    f("during_time", s.during_time, 0.01, 60);
    f("crit", s.crit, 1, 100);
    f("crit_pro", s.crit_pro, 0, 1);
    f("change_bullet_time", s.change_bullet_time, 0, 60);
    f("stability", s.stability, 0, 180);
    f("max_bullet_num", s.max_bullet_num, 1, 10000);
  }
  bool operator==(const survivor_arm_data_textasset&) const = default;
};

void from_json(const nlohmann::json& j, survivor_arm_data_textasset& r);
void from_json(const nlohmann::ordered_json& j, survivor_arm_data_textasset& r);
void to_json(nlohmann::json& j, const survivor_arm_data_textasset& r);
void to_json(nlohmann::ordered_json& j, const survivor_arm_data_textasset& r);

}  // namespace game_library
