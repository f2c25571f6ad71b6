// The tables never make a creature that target search would leave without a target: a creature
// with id 1 wielding weapon 15 keeps whatever target it has and is never given one.
#include <string>
#include <vector>

#include "creature_fixture.hpp"
#include "data/enemy_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/summon_textasset.hpp"
#include "data/table_lookup.hpp"

namespace {

class special_tables_test : public creature_fixture {
 protected:
  struct made {
    std::string what;
    int32_t id;
    int32_t arm_id;
  };
  // Every (creature id, weapon) pair the tables of the current language can put on the field.
  std::vector<made> everything() {
    std::vector<made> out;
    for (const auto& e :
         game_library::parse_table<game_library::enemy_textasset>(tables->enemys_data_textasset, "enemys_data"))
      out.push_back({"enemy", e.id, e.arm_id});
    // Split children: enemies 6 and 8 with weapons 34 and 36.
    out.push_back({"enemy child", 6, 34});
    out.push_back({"enemy child", 8, 36});
    for (const auto& h : game_library::parse_table<game_library::hero_textasset>(tables->hero_text_asset, "hero")) {
      out.push_back({"hero", h.id, h.arm_id});
      for (const auto& [weapon, soldier] : h.add_solider) out.push_back({"soldier", soldier, weapon});
    }
    for (const auto& s : game_library::parse_table<game_library::summon_textasset>(tables->summon_textasset, "summon"))
      out.push_back({"summon", s.id, s.arm_id});
    return out;
  }
};

TEST_F(special_tables_test, no_creature_of_either_language_is_id_1_with_weapon_15) {
  for (bool in_english : {false, true}) {
    SCOPED_TRACE(in_english ? "English tables" : "Chinese tables");
    if (in_english) english();
    const auto all = everything();
    EXPECT_GT(all.size(), 20u);
    for (const made& m : all) EXPECT_FALSE(m.id == 1 && m.arm_id == 15) << m.what << " " << m.id;
  }
}

TEST_F(special_tables_test, the_war_wolf_bites_with_a_melee_weapon_in_both_languages) {
  for (bool in_english : {false, true}) {
    SCOPED_TRACE(in_english ? "English tables" : "Chinese tables");
    if (in_english) english();
    const auto wolf = game_library::table_record<game_library::summon_textasset>(tables->summon_textasset, 1, "summon");
    const auto weapon = arm::set_base_value(wolf.arm_id);
    EXPECT_EQ(weapon.arm_type, ::arm_type::none) << weapon.name;
    EXPECT_LT(weapon.attack_range, 2) << "hand to hand";
    EXPECT_GT(weapon.attack, 0);
  }
}

}  // namespace
