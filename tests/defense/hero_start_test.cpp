// What the chosen hero brings to the battle at its start: the shared bonuses of its side, its
// numbers, the soldiers on sale, the starting gold and the base.
#include <gtest/gtest.h>

#include "../common/battle_fixture.hpp"

namespace {

class hero_start_test : public battle_fixture {};

TEST_F(hero_start_test, each_hero_and_level_sets_the_sides_bonuses) {
  struct row {
    int hero, level;
    float change_bullet_speed, special_add, hp, hp_value;
    int fire_num;
    float health_cost;
  };
  const row rows[] = {
      {0, 7, 0, 0, 0, 0, 0, 0},      // the first hero's discounts live in the soldier panel
      {1, 0, -0.2f, 0, 0, 0, 0, 0},  // slower reloads at level 0 only
      {1, 1, 0, 0, 0, 0, 0, 0},     {1, 7, 0, 1, 0, 0, 0, 0},     {2, 2, 0, 0, -0.7f, 0, 0, 0},
      {2, 3, 0, 0, -0.7f, 0, 2, 0}, {2, 7, 0, 0, -0.7f, 0, 3, 0},  // +3 in all at level 7, not +5
      {3, 2, 0, 0, 0, 0, 0, 2},     {3, 3, 0, 0, 0, 20, 0, 2},    {3, 4, 0, 0, 0, 20, 0, 1},
  };
  for (const row& r : rows) {
    start_battle(r.hero, r.level);
    const game_manager& m = manager();
    const auto& z = m.player_zengyi;
    EXPECT_EQ(m.select_hero, r.hero);
    EXPECT_EQ(m.hero_level, r.level);
    EXPECT_FLOAT_EQ(z.change_bullet_speed, r.change_bullet_speed) << "hero " << r.hero << " level " << r.level;
    EXPECT_FLOAT_EQ(z.special_weapons_bullet_add, r.special_add) << "hero " << r.hero << " level " << r.level;
    EXPECT_FLOAT_EQ(z.hp, r.hp) << "hero " << r.hero << " level " << r.level;
    EXPECT_FLOAT_EQ(z.hp_value, r.hp_value) << "hero " << r.hero << " level " << r.level;
    EXPECT_EQ(z.fire_num, r.fire_num) << "hero " << r.hero << " level " << r.level;
    EXPECT_FLOAT_EQ(m.hero_values[0], r.health_cost) << "hero " << r.hero << " level " << r.level;
    EXPECT_EQ(m.enemy_zengyi, game_library::zengyi{});
    EXPECT_EQ(m.glod_coin, 20);
    ASSERT_EQ(m.players.size(), 1u) << "the base";
    EXPECT_EQ(m.players[0].get(), m.hero_mainbase->get_component<creature>());
    EXPECT_EQ(m.hero_mainbase->name, "mainbase_" + std::to_string(r.hero));
    EXPECT_FALSE(m.can_summon_soldier_type.empty());
  }
}

}  // namespace
