#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "data/enums.hpp"

namespace game_library {

// One enemy kind of the defense mode; row N of the enemy table is enemy N.
struct enemy_textasset {
  int32_t id = 0;        // enemy id = position
  std::string name;      // display name; the slime boss skips kinds whose name contains "小"
  float max_hp = 0;      // base maximum health
  float move_speed = 0;  // base movement value
  game_library::enemy_type enemy_type = game_library::enemy_type::ordinary;  // ordinary or boss
  int32_t reward_money = 0;                                                  // gold paid when it dies
  int32_t arm_id = 0;                                                        // its weapon in the weapon table
  int32_t quanzhi = 0;                                                       // wave weight class 1 to 4
  game_library::race race = game_library::race::none;                        // slime marks the slime family

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("name", s.name);
    f("max_hp", s.max_hp);
    f("move_speed", s.move_speed);
    f("enemy_type", s.enemy_type);
    f("reward_money", s.reward_money);
    f("arm_id", s.arm_id);
    f("quanzhi", s.quanzhi);
    f("race", s.race);
  }

  // Ranges of the values the battle computes with (a table outside them is refused at start).
  template <class F>
  static void limits(const enemy_textasset& s, F&& f) {
    f("max_hp", s.max_hp, 1, 1e7);
    f("move_speed", s.move_speed, 0, 1000);
    f("reward_money", s.reward_money, 0, 1000000);
    f("quanzhi", s.quanzhi, 1, 1000);
  }
  bool operator==(const enemy_textasset&) const = default;
};

void from_json(const nlohmann::json& j, enemy_textasset& r);
void from_json(const nlohmann::ordered_json& j, enemy_textasset& r);
void to_json(nlohmann::json& j, const enemy_textasset& r);
void to_json(nlohmann::ordered_json& j, const enemy_textasset& r);

}  // namespace game_library
