#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "data/enums.hpp"

namespace game_library {

// A summoned helper of the defense mode; row N of the summon table is summon N.
struct summon_textasset {
  int32_t id = 0;                                                           // summon id = position
  std::string name;                                                         // display name
  float max_hp = 0;                                                         // base maximum health
  float move_speed = 0;                                                     // base movement value
  int32_t arm_id = 0;                                                       // its weapon in the weapon table
  game_library::summon_type summon_type = game_library::summon_type::none;  // only none exists
  game_library::world_type world_type = game_library::world_type::science;  // science or magic

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("name", s.name);
    f("max_hp", s.max_hp);
    f("move_speed", s.move_speed);
    f("arm_id", s.arm_id);
    f("summon_type", s.summon_type);
    f("world_type", s.world_type);
  }

  // Ranges of the values the battle computes with (a table outside them is refused at start).
  template <class F>
  static void limits(const summon_textasset& s, F&& f) {
    f("max_hp", s.max_hp, 1, 1e7);
    f("move_speed", s.move_speed, 0, 1000);
  }
  bool operator==(const summon_textasset&) const = default;
};

void from_json(const nlohmann::json& j, summon_textasset& r);
void from_json(const nlohmann::ordered_json& j, summon_textasset& r);
void to_json(nlohmann::json& j, const summon_textasset& r);
void to_json(nlohmann::ordered_json& j, const summon_textasset& r);

}  // namespace game_library
