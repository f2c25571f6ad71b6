#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace game_library {

// A survivor monster kind; row N of the monster table is monster kind N.
struct survivor_enemy_data_textasset {
  std::string name;        // display name
  int32_t max_hp = 0;      // health before the run's multiplier
  int32_t attack = 0;      // damage per hit on the player before the run's multiplier
  float movespeed = 0;     // chase value; velocity is movespeed x 0.1 units per second
  float attack_speed = 0;  // seconds between attack-timer expiries (bosses fire at each)

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("name", s.name);
    f("max_hp", s.max_hp);
    f("attack", s.attack);
    f("movespeed", s.movespeed);
    f("attack_speed", s.attack_speed);
  }

  // Ranges of the fields that feed a monster's arithmetic: f(key, value, lowest, highest).
  template <class F>
  static void limits(const survivor_enemy_data_textasset& s, F&& f) {
    f("max_hp", s.max_hp, 1, 1e8);
    f("attack", s.attack, 0, 1e6);
    f("movespeed", s.movespeed, 0, 1000);
    f("attack_speed", s.attack_speed, 0.01, 3600);
  }
  bool operator==(const survivor_enemy_data_textasset&) const = default;
};

void from_json(const nlohmann::json& j, survivor_enemy_data_textasset& r);
void from_json(const nlohmann::ordered_json& j, survivor_enemy_data_textasset& r);
void to_json(nlohmann::json& j, const survivor_enemy_data_textasset& r);
void to_json(nlohmann::ordered_json& j, const survivor_enemy_data_textasset& r);

}  // namespace game_library
