// The defense mode's progression tables: a price for every hero level of both hero tables, and
// battle maps that grow harder one after the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/defense_map_textasset.hpp"
#include "data/hero_strength_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/hero_upgrade_textasset.hpp"
#include "data/table_error.hpp"
#include "data/table_files.hpp"
#include "data/table_lookup.hpp"

namespace {

using namespace game_library;

// Row i of the price table must hold id i, since a hero's level is used directly as the index of
// its price. Prices may stay level from one row to the next but may not fall, and level 0 alone
// costs nothing.
TEST(progress_tables, every_level_of_every_hero_has_a_price_that_grows_with_the_level) {
  const auto prices = hero_upgrade_textasset::load();
  for (size_t i = 0; i < prices.size(); ++i) EXPECT_EQ(prices[i].id, static_cast<int32_t>(i));
  // Stops the test here on an empty table, because prices[0] is read next and the loop above
  // passes without a single check when there are no rows.
  ASSERT_FALSE(prices.empty());
  EXPECT_EQ(prices[0].price, 0) << "level 0 is where every hero starts";
  for (size_t i = 1; i < prices.size(); ++i) {
    EXPECT_GT(prices[i].price, 0) << "level " << i;
    EXPECT_GE(prices[i].price, prices[i - 1].price) << "level " << i;
  }
  for (int32_t language : {0, 1}) {
    const auto heroes = hero_textasset::get_hero_list(table_files::defense_table(language, "hero"));
    for (const auto& h : heroes) {
      // Has to come before the size() - 1 below: size() is unsigned, so on an empty list the
      // subtraction would wrap to a huge number instead of giving -1.
      ASSERT_FALSE(h.update_item.empty()) << h.name;
      EXPECT_EQ(h.update_item.size(), h.update_item_name.size()) << h.name;
      // A hero with 5 entries in update_item has levels 0 to 4, so the price table needs at least
      // 5 rows for that hero's top level to find its price.
      EXPECT_LT(h.update_item.size() - 1, prices.size()) << h.name << ": a price for the top level";
    }
  }
  // The first level past the end and a negative level both have to throw; neither may be clamped
  // to a neighbouring price.
  EXPECT_THROW(hero_upgrade_textasset::price_of(prices, static_cast<int32_t>(prices.size())), table_error);
  EXPECT_THROW(hero_upgrade_textasset::price_of(prices, -1), table_error);
}

TEST(progress_tables, every_hero_grows_with_its_levels_and_nothing_is_taken_back) {
  const auto strength = hero_strength_textasset::load();
  const auto heroes = hero_textasset::get_hero_list(table_files::defense_table(0, "hero"));
  // strength is indexed with the hero's number below, so a shorter table would be read past its
  // end. Extra strength rows are allowed.
  ASSERT_GE(strength.size(), heroes.size());
  for (size_t h = 0; h < heroes.size(); ++h) {
    const auto& s = strength[h];
    EXPECT_EQ(s.id, static_cast<int32_t>(h));
    // Level 0 takes up the first entry of update_item, so the highest level is one less than the
    // number of entries.
    const auto top = static_cast<int32_t>(heroes[h].update_item.size()) - 1;
    for (int32_t l : s.population_levels) {
      EXPECT_GE(l, 1) << "hero " << h << ": a place comes with a level bought";
      EXPECT_LE(l, top) << "hero " << h << ": a level the hero can reach";
    }
    // Compares neighbouring levels, which is enough to show that no strength falls anywhere
    // between level 0 and the top.
    for (int32_t l = 1; l <= top; ++l) {
      const auto a = s.at(l - 1), b = s.at(l);
      EXPECT_GE(b.base_hp, a.base_hp) << "hero " << h << " level " << l;
      EXPECT_GE(b.hp, a.hp) << "hero " << h << " level " << l;
      EXPECT_GE(b.attack, a.attack) << "hero " << h << " level " << l;
      EXPECT_GE(b.population, a.population) << "hero " << h << " level " << l;
      // The checks above also accept equal values, so this one demands that at least one strength
      // differs: a level that changes nothing would be sold for no gain.
      EXPECT_FALSE(a == b) << "hero " << h << ": level " << l << " adds something";
    }
    EXPECT_EQ(s.at(0).hp, 0.0f) << "level 0 is the army as the battle makes it";
    EXPECT_EQ(s.at(0).population, 0);
  }
}

TEST(progress_tables, a_level_adds_its_share_of_each_strength) {
  // The record is filled by hand, so the expected numbers below stay right when the shipped table
  // is tuned.
  hero_strength_textasset s;
  s.base_hp = 0.5f;
  s.base_hp_per_level = 0.25f;
  s.hp_per_level = 0.1f;
  s.attack_per_level = 0.05f;
  // A level listed twice gives two places at once: at level 4 the entries 2, 4 and 4 have all been
  // reached, which makes a population of 3.
  s.population_levels = {2, 4, 4};
  struct row {
    int32_t level;
    hero_strength_textasset::at_level at;
  };
  // Level 4 gives 0.5 + 4 x 0.25 = 1.5 base health, 4 x 0.1 = 0.4 health and 4 x 0.05 = 0.2
  // attack. Multiplying by 2 or 4 loses nothing in a binary float, so the results match their
  // literals. A level below 0 counts as level 0.
  for (const row& r : {row{0, {0.5f, 0, 0, 0}}, row{1, {0.75f, 0.1f, 0.05f, 0}}, row{2, {1.0f, 0.2f, 0.1f, 1}},
                       row{4, {1.5f, 0.4f, 0.2f, 3}}, row{-3, {0.5f, 0, 0, 0}}})
    EXPECT_EQ(s.at(r.level), r.at) << "level " << r.level;
}

TEST(progress_tables, later_maps_ask_more_of_the_player_and_pay_more) {
  const auto maps = defense_map_textasset::load();
  ASSERT_GE(maps.size(), 3u);
  for (size_t i = 0; i < maps.size(); ++i) {
    const auto& m = maps[i];
    EXPECT_EQ(m.id, static_cast<int32_t>(i));
    EXPECT_FALSE(m.name.empty());
    EXPECT_FALSE(m.name_en.empty());
    // The first map's scene carries no number; from the second on the id is appended, so map 2
    // plays in classical_scene_2.
    EXPECT_EQ(m.scene, i == 0 ? std::string("classical_scene") : "classical_scene_" + std::to_string(i));
    EXPECT_GT(m.victory_bonus, 0) << m.name_en;
    if (i == 0) {
      // The open field is the battle as it always was: nothing on top of the waves' own step.
      EXPECT_EQ(m.max_position, 0);
      EXPECT_EQ(m.enemy_hp + m.enemy_attack + m.enemy_attack_speed + m.enemy_move_speed, 0.0f);
      // Map 0 has no map before it, and i - 1 would wrap around for it.
      continue;
    }
    const auto& before = maps[i - 1];
    EXPECT_GE(m.max_position, before.max_position) << m.name_en << ": as many spawn sides at least";
    EXPECT_GE(m.enemy_hp, before.enemy_hp) << m.name_en;
    EXPECT_GE(m.enemy_attack, before.enemy_attack) << m.name_en;
    // Health and attack may each stay equal to the map before, but the sum of the four steps must
    // rise. The two speeds are compared through this sum alone, so one of them may drop if the
    // others make up for it.
    EXPECT_GT(m.enemy_hp + m.enemy_attack + m.enemy_attack_speed + m.enemy_move_speed,
              before.enemy_hp + before.enemy_attack + before.enemy_attack_speed + before.enemy_move_speed)
        << m.name_en << ": the attackers grow faster than on the map before";
    EXPECT_GT(m.victory_bonus, before.victory_bonus) << m.name_en;
  }
}

TEST(progress_tables, values_the_game_computes_with_are_refused_out_of_range) {
  struct row {
    const char* text;
    const char* says;
  };
  // One price below zero, one written as a string and one above the accepted range.
  const row prices[] = {{R"([{"id":0,"price":-1}])", "price"},
                        {R"([{"id":0,"price":"10"}])", "price"},
                        {R"([{"id":0,"price":2000000}])", "price"}};
  for (const auto& r : prices) {
    try {
      parse_table_uncached<hero_upgrade_textasset>(r.text, "hero_upgrade");
      // Reached only when the parser let the bad row through. An exception of another type is not
      // caught below and fails the test as well.
      ADD_FAILURE() << r.text;
    } catch (const table_error& e) { EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what(); }
  }
  // The first two are numbers out of range; the third gives a single number where a list of levels
  // belongs.
  const row strength[] = {{R"([{"id":0,"base_hp":-0.5}])", "base_hp"},
                          {R"([{"id":0,"hp_per_level":2}])", "hp_per_level"},
                          {R"([{"id":0,"population_levels":3}])", "population_levels"}};
  for (const auto& r : strength) {
    try {
      parse_table_uncached<hero_strength_textasset>(r.text, "hero_strength");
      ADD_FAILURE() << r.text;
    } catch (const table_error& e) { EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what(); }
  }
  const row maps[] = {{R"([{"id":0,"max_position":5}])", "max_position"},
                      {R"([{"id":0,"enemy_hp":-0.1}])", "enemy_hp"},
                      {R"([{"id":0,"victory_bonus":-5}])", "victory_bonus"}};
  for (const auto& r : maps) {
    try {
      parse_table_uncached<defense_map_textasset>(r.text, "defense_maps");
      ADD_FAILURE() << r.text;
    } catch (const table_error& e) { EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what(); }
  }
}

}  // namespace
