// The defense mode's progression tables: a price for every hero level of both hero tables, and
// battle maps that grow harder one after the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/defense_map_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/hero_upgrade_textasset.hpp"
#include "data/table_error.hpp"
#include "data/table_files.hpp"
#include "data/table_lookup.hpp"

namespace {

using namespace game_library;

TEST(progress_tables, every_level_of_every_hero_has_a_price_that_grows_with_the_level) {
  const auto prices = hero_upgrade_textasset::load();
  for (size_t i = 0; i < prices.size(); ++i) EXPECT_EQ(prices[i].id, static_cast<int32_t>(i));
  ASSERT_FALSE(prices.empty());
  EXPECT_EQ(prices[0].price, 0) << "level 0 is where every hero starts";
  EXPECT_EQ(prices[0].population, 0);
  for (size_t i = 1; i < prices.size(); ++i) {
    EXPECT_GT(prices[i].price, 0) << "level " << i;
    EXPECT_GE(prices[i].price, prices[i - 1].price) << "level " << i;
    // A level never takes back what the one before it gave.
    EXPECT_GE(prices[i].hp, prices[i - 1].hp) << "level " << i;
    EXPECT_GE(prices[i].attack, prices[i - 1].attack) << "level " << i;
    EXPECT_GE(prices[i].population, prices[i - 1].population) << "level " << i;
    EXPECT_GE(prices[i].base_hp, prices[i - 1].base_hp) << "level " << i;
  }
  for (int32_t language : {0, 1}) {
    const auto heroes = hero_textasset::get_hero_list(table_files::defense_table(language, "hero"));
    for (const auto& h : heroes) {
      ASSERT_FALSE(h.update_item.empty()) << h.name;
      EXPECT_EQ(h.update_item.size(), h.update_item_name.size()) << h.name;
      EXPECT_LT(h.update_item.size() - 1, prices.size()) << h.name << ": a price for the top level";
    }
  }
  EXPECT_THROW(hero_upgrade_textasset::price_of(prices, static_cast<int32_t>(prices.size())), table_error);
  EXPECT_THROW(hero_upgrade_textasset::price_of(prices, -1), table_error);
}

TEST(progress_tables, later_maps_ask_more_of_the_player_and_pay_more) {
  const auto maps = defense_map_textasset::load();
  ASSERT_GE(maps.size(), 3u);
  for (size_t i = 0; i < maps.size(); ++i) {
    const auto& m = maps[i];
    EXPECT_EQ(m.id, static_cast<int32_t>(i));
    EXPECT_FALSE(m.name.empty());
    EXPECT_FALSE(m.name_en.empty());
    EXPECT_EQ(m.scene, i == 0 ? std::string("classical_scene") : "classical_scene_" + std::to_string(i));
    EXPECT_GT(m.victory_bonus, 0) << m.name_en;
    if (i == 0) {
      // The open field is the battle as it always was: nothing on top of the waves' own step.
      EXPECT_EQ(m.max_position, 0);
      EXPECT_EQ(m.enemy_hp + m.enemy_attack + m.enemy_attack_speed + m.enemy_move_speed, 0.0f);
      continue;
    }
    const auto& before = maps[i - 1];
    EXPECT_GE(m.max_position, before.max_position) << m.name_en << ": as many spawn sides at least";
    EXPECT_GE(m.enemy_hp, before.enemy_hp) << m.name_en;
    EXPECT_GE(m.enemy_attack, before.enemy_attack) << m.name_en;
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
  const row prices[] = {{R"([{"id":0,"price":-1}])", "price"},
                        {R"([{"id":0,"price":"10"}])", "price"},
                        {R"([{"id":0,"population":-1}])", "population"},
                        {R"([{"id":0,"base_hp":-0.5}])", "base_hp"}};
  for (const auto& r : prices) {
    try {
      parse_table_uncached<hero_upgrade_textasset>(r.text, "hero_upgrade");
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
