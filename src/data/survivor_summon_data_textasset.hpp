#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace game_library {

// A survivor summon kind; row 0 is the spider, row 1 the drone.
struct survivor_summon_data_textasset {
  std::string name;        // display name
  float attack = 0;        // damage per attack
  float attack_speed = 0;  // interval between attacks, seconds
  float during = 0;        // seconds the summon stays

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("name", s.name);
    f("attack", s.attack);
    f("attack_speed", s.attack_speed);
    f("during", s.during);
  }

  // Ranges of the fields that feed a summon's arithmetic: f(key, value, lowest, highest).
  template <class F>
  static void limits(const survivor_summon_data_textasset& s, F&& f) {
    f("attack", s.attack, 0, 1e6);
    f("attack_speed", s.attack_speed, 0.01, 60);
    f("during", s.during, 0.01, 1e5);
  }
  bool operator==(const survivor_summon_data_textasset&) const = default;
};

void from_json(const nlohmann::json& j, survivor_summon_data_textasset& r);
void from_json(const nlohmann::ordered_json& j, survivor_summon_data_textasset& r);
void to_json(nlohmann::json& j, const survivor_summon_data_textasset& r);
void to_json(nlohmann::ordered_json& j, const survivor_summon_data_textasset& r);

}  // namespace game_library
