#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace game_library {

// Run-wide summon modifiers of a survivor run.
struct survivor_summon_zengyi {
  float attack_speed = 0;  // cuts the attack interval
  float attack = 0;        // damage fraction
  float during = 0;        // seconds added to new summons' lifetime

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("attack_speed", s.attack_speed);
    f("attack", s.attack);
    f("during", s.during);
  }

  bool operator==(const survivor_summon_zengyi&) const = default;
};

void from_json(const nlohmann::json& j, survivor_summon_zengyi& r);
void from_json(const nlohmann::ordered_json& j, survivor_summon_zengyi& r);
void to_json(nlohmann::json& j, const survivor_summon_zengyi& r);
void to_json(nlohmann::ordered_json& j, const survivor_summon_zengyi& r);

}  // namespace game_library
