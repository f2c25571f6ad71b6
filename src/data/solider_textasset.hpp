#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "data/enums.hpp"

namespace game_library {

// One soldier kind the player can summon; row N of the soldier table is soldier N.
struct solider_textasset {
  int32_t id = 0;                                                                 // soldier id = position
  std::string name;                                                               // display name (summon button)
  float max_hp = 0;                                                               // base maximum health
  float move_speed = 0;                                                           // base movement value
  game_library::soldier_type soldier_type = game_library::soldier_type::soldier;  // soldier class
  game_library::world_type world_type = game_library::world_type::science;        // science or magic
  std::vector<int32_t> use_arm;                                                   // weapon ids this kind can carry
  std::vector<std::string> update_item;                                           // description per upgrade level

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("name", s.name);
    f("max_hp", s.max_hp);
    f("move_speed", s.move_speed);
    f("soldier_type", s.soldier_type);
    f("world_type", s.world_type);
    f("use_arm", s.use_arm);
    f("update_item", s.update_item);
  }

  // Ranges of the values the battle computes with (a table outside them is refused at start).
  template <class F>
  static void limits(const solider_textasset& s, F&& f) {
    f("max_hp", s.max_hp, 1, 1e7);
    f("move_speed", s.move_speed, 0, 1000);
  }
  bool operator==(const solider_textasset&) const = default;
};

void from_json(const nlohmann::json& j, solider_textasset& r);
void from_json(const nlohmann::ordered_json& j, solider_textasset& r);
void to_json(nlohmann::json& j, const solider_textasset& r);
void to_json(nlohmann::ordered_json& j, const solider_textasset& r);

}  // namespace game_library
