#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

namespace game_library {

// Run-wide monster multipliers of a survivor run, each used as (1 + value).
struct survivor_enemy_zengyi {
  float attack = 0;  // monster attack fraction
  float hp = 0;      // monster health fraction

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("attack", s.attack);
    f("hp", s.hp);
  }

  bool operator==(const survivor_enemy_zengyi&) const = default;
};

void from_json(const nlohmann::json& j, survivor_enemy_zengyi& r);
void from_json(const nlohmann::ordered_json& j, survivor_enemy_zengyi& r);
void to_json(nlohmann::json& j, const survivor_enemy_zengyi& r);
void to_json(nlohmann::ordered_json& j, const survivor_enemy_zengyi& r);

}  // namespace game_library
