#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "data/ordered_int_map.hpp"
#include "data/skill.hpp"

namespace game_library {

// One hero of the defense mode; row N of the hero table is hero N.
struct hero_textasset {
  int32_t id = 0;                             // hero id = position
  std::string name;                           // display name; becomes the hero creature's name
  std::string info;                           // description on the battle-preparation screen
  std::string skill1_name;                    // title of skill 1 on the preparation screen
  std::string skill1_info;                    // description of skill 1
  std::string skill2_name;                    // title of skill 2
  std::string skill2_info;                    // description of skill 2
  std::string skill3_name;                    // title of skill 3
  std::string skill3_info;                    // description of skill 3
  float max_hp = 0;                           // base maximum health of the hero creature
  float move_speed = 0;                       // base movement value (units per second x 20)
  int32_t arm_id = 0;                         // the hero's weapon in the weapon table
  int32_t remove_legend_fragment = 0;         // legend fragments that unlock the hero
  ordered_int_map add_solider;                // soldier kinds on sale: weapon id -> soldier id
  std::vector<std::string> update_item;       // description per upgrade level (entry 0 not shown)
  std::vector<std::string> update_item_name;  // title per upgrade level
  skill skill_1;                              // first skill
  skill skill_2;                              // second skill
  skill skill_3;                              // carried, not read by the battle
  skill skill_4;                              // carried, not read by the battle

  // Parses a hero table text (the current language's hero table).
  static std::vector<hero_textasset> get_hero_list(const std::string& text);

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("name", s.name);
    f("info", s.info);
    f("skill1_name", s.skill1_name);
    f("skill1_info", s.skill1_info);
    f("skill2_name", s.skill2_name);
    f("skill2_info", s.skill2_info);
    f("skill3_name", s.skill3_name);
    f("skill3_info", s.skill3_info);
    f("max_hp", s.max_hp);
    f("move_speed", s.move_speed);
    f("arm_id", s.arm_id);
    f("remove_legend_fragment", s.remove_legend_fragment);
    f("add_solider", s.add_solider);
    f("update_item", s.update_item);
    f("update_item_name", s.update_item_name);
    f("skill_1", s.skill_1);
    f("skill_2", s.skill_2);
    f("skill_3", s.skill_3);
    f("skill_4", s.skill_4);
  }

  // Ranges of the values the battle computes with (a table outside them is refused at start).
  template <class F>
  static void limits(const hero_textasset& s, F&& f) {
    f("max_hp", s.max_hp, 1, 1e7);
    f("move_speed", s.move_speed, 0, 1000);
    f("remove_legend_fragment", s.remove_legend_fragment, 0, 1000000);
  }
  bool operator==(const hero_textasset&) const = default;
};

void from_json(const nlohmann::json& j, hero_textasset& r);
void from_json(const nlohmann::ordered_json& j, hero_textasset& r);
void to_json(nlohmann::json& j, const hero_textasset& r);
void to_json(nlohmann::ordered_json& j, const hero_textasset& r);

}  // namespace game_library
