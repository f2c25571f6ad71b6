#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include <nlohmann/json.hpp>

#include "creature_fixture.hpp"
#include "defense_ui/defense_hud.hpp"
#include "platform/ui_button.hpp"

using game_library::creature_team;
using platform::vec2;

namespace {

class creature_kinds : public creature_fixture {
 protected:
  std::vector<enemy*> enemies_but(const enemy* gone) {
    std::vector<enemy*> out;
    for (auto& r : gm->enemys)
      if (r.get() != gone) out.push_back(static_cast<enemy*>(r.get()));
    return out;
  }
};

// The slime king splits into slimes that are neither bosses nor small ones, in any language.
TEST_F(creature_kinds, slime_split_candidates) {
  EXPECT_EQ(enemy::slime_split_candidates(), (std::vector<int32_t>{5, 7}));
  english();
  EXPECT_EQ(enemy::slime_split_candidates(), (std::vector<int32_t>{5, 7}));
}

// Six children of the slime king next to the base, each with its own weapon.
TEST_F(creature_kinds, slime_king_children) {
  enemy& king = spawn_enemy(9, {10, 5});
  king.hp = -1;
  frames(2);
  const auto children = enemies_but(&king);
  ASSERT_EQ(children.size(), 6u);
  const vec2 places[] = {{1, -1}, {-1, -1}, {0, -1}, {1, 1}, {-1, 1}, {0, 1}};
  std::set<int32_t> kinds;
  for (size_t i = 0; i < children.size(); ++i) {
    EXPECT_TRUE(children[i]->id == 5 || children[i]->id == 7) << children[i]->id;
    EXPECT_NEAR(children[i]->owner().position().x, places[i].x, 0.05f);
    EXPECT_NEAR(children[i]->owner().position().y, places[i].y, 0.05f);
    kinds.insert(children[i]->id);
  }
  EXPECT_EQ(kinds.size(), 2u) << "with this seed both kinds are drawn";
}

// A table without splittable slimes leaves the king's death without children (and without a fault).
TEST_F(creature_kinds, slime_king_with_no_candidates) {
  nlohmann::json rows = nlohmann::json::parse(tables->enemys_data_textasset);
  for (auto& r : rows)
    if (r["enemy_type"] != 1) r["race"] = 0;
  tables->enemys_data_textasset = rows.dump();
  EXPECT_TRUE(enemy::slime_split_candidates().empty());
  enemy& king = spawn_enemy(9, {10, 5});
  king.hp = -1;
  frames(2);
  EXPECT_TRUE(gm->enemys.empty());
}

// The slime splits into three small slimes beside the base.
TEST_F(creature_kinds, slime_children) {
  enemy& slime = spawn_enemy(5, {10, 5});
  slime.hp = -1;
  frames(2);
  const auto children = enemies_but(&slime);
  ASSERT_EQ(children.size(), 3u);
  const vec2 places[] = {{1, -1}, {-1, -1}, {0, -1}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(children[i]->id, 6);
    EXPECT_EQ(children[i]->arm_id, 34);
    EXPECT_NEAR(children[i]->owner().position().x, places[i].x, 0.05f);
    EXPECT_NEAR(children[i]->owner().position().y, places[i].y, 0.05f);
  }
}

// The base's fall stops the battle and shows the way back; the base leaves the player's side.
TEST_F(creature_kinds, base_death_ends_the_battle) {
  platform::game_object& back = world.create_object("back_menu_button");
  // The manager shows it through the screen on its object.
  gm->owner().add_component<defense_hud>().back_menu_button = &back.add_component<platform::ui_button>();
  back.set_active(false);
  mainbase& base = spawn_base();
  EXPECT_FLOAT_EQ(base.hp, 200);
  EXPECT_EQ(base.public_zengyi, &base.unshared_zengyi);
  gm->player_zengyi.hp = 1;  // side bonuses never reach the base
  EXPECT_FLOAT_EQ(base.final_maxhp(), 200);
  base.hp = -5;
  frames(1);
  EXPECT_FLOAT_EQ(world.time().time_scale, 0);
  EXPECT_TRUE(back.active_self());
  EXPECT_TRUE(gm->game_over);
  EXPECT_TRUE(gm->players.empty());
  world.time().time_scale = 1;
}

struct hero3_case {
  int32_t soldier;
  int32_t level;
  float hp, recovery_value, attack;  // the side's shared bonus while it lives
};

// The third hero's soldiers 7, 5 and 2 raise the whole side while they live and take it back when
// they die; the elementalist's death also hardens the side's elemental soldiers.
TEST_F(creature_kinds, hero3_shared_bonuses) {
  const hero3_case cases[] = {
      {7, 0, 0.1f, 0, 0}, {5, 1, 0, 2, 0}, {5, 2, 0, 4, 0}, {2, 0, 0, 0, 0.05f}, {0, 5, 0, 0, 0},
  };
  gm->select_hero = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.soldier * 10 + c.level);
    gm->hero_level = c.level;
    gm->player_zengyi = {};
    player& elemental = spawn_soldier(14, {4, 4});
    player& s = spawn_soldier(c.soldier, {0, 0});
    EXPECT_FLOAT_EQ(gm->player_zengyi.hp, c.hp);
    EXPECT_FLOAT_EQ(gm->player_zengyi.recovery_value, c.recovery_value);
    EXPECT_FLOAT_EQ(gm->player_zengyi.attack, c.attack);
    s.hp = -1;
    frames(1);
    EXPECT_NEAR(gm->player_zengyi.hp, 0, 1e-6f);
    EXPECT_NEAR(gm->player_zengyi.recovery_value, 0, 1e-6f);
    EXPECT_NEAR(gm->player_zengyi.attack, 0, 1e-6f);
    EXPECT_FLOAT_EQ(elemental.private_zengyi.hp_value, c.soldier == 7 ? 5 : 0);
    world.destroy(elemental.owner());
    frames(1);
  }
}

// Under the second hero each soldier starts with 5 shield per player creature started so far.
TEST_F(creature_kinds, hero1_shield_by_count) {
  gm->select_hero = 1;
  player& first = spawn_soldier(0, {0, 0});
  spawn_soldier(0, {1, 0});
  player& third = spawn_soldier(0, {2, 0});
  EXPECT_FLOAT_EQ(first.shield, 5);
  EXPECT_FLOAT_EQ(third.shield, 15);
  EXPECT_EQ(gm->summon_solider_num, 3);
  gm->summon_solider_num = 100;
  player& late = spawn_soldier(2, {3, 0});
  EXPECT_FLOAT_EQ(late.shield, late.final_maxhp());  // capped
}

struct hero_run_case {
  int32_t level;
  float hp_share;  // of the maximum
  bool bonus;      // the low-health attack bonus is on afterwards
};

// The first hero's soldiers hit harder below 20 % health (35 % from level 1); at the line itself
// nothing changes.
TEST_F(creature_kinds, hero0_low_health_bonus) {
  const hero_run_case cases[] = {
      {0, 0.19f, true}, {0, 0.2f, false}, {0, 0.3f, false}, {1, 0.34f, true}, {1, 0.35f, false}, {1, 0.5f, false},
  };
  gm->select_hero = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<float>(c.level * 100) + c.hp_share * 100);
    gm->hero_level = c.level;
    player& s = spawn_soldier(0, {0, 0});
    s.hp = c.hp_share * s.final_maxhp();
    frames(1);
    EXPECT_EQ(s.hero_bool[0], c.bonus);
    EXPECT_FLOAT_EQ(s.private_zengyi.attack, c.bonus ? 0.2f : 0);
    s.hp = s.final_maxhp();
    frames(1);
    EXPECT_FALSE(s.hero_bool[0]);
    EXPECT_NEAR(s.private_zengyi.attack, 0, 1e-6f);
    world.destroy(s.owner());
  }
}

// A dying soldier gives back its place only when it held one; the shield talent covers the rest.
TEST_F(creature_kinds, soldier_death) {
  choose_talents({22});
  gm->now_man_num = 2;
  player& counted = spawn_soldier(0, {0, 0});
  auto* free_one = static_cast<player*>(gm->creat_creature(0, creature_team::player, {1, 0}, -1, false));
  player& witness = spawn_soldier(0, {2, 0});
  EXPECT_FALSE(free_one->remove_maxmannum);
  counted.hp = -1;
  frames(1);
  EXPECT_EQ(gm->now_man_num, 1);
  EXPECT_FLOAT_EQ(witness.shield, 5);
  free_one->hp = -1;
  frames(1);
  EXPECT_EQ(gm->now_man_num, 1);
  EXPECT_FLOAT_EQ(witness.shield, 10);
}

// A dying soldier leaves its death effect, mirrored as it stood, for 0.6666667 s.
TEST_F(creature_kinds, soldier_death_effect) {
  platform::object_template effect{"soldier_dead_effect", [](platform::engine& e) -> platform::game_object& {
                                     return e.create_object("soldier_dead_effect");
                                   }};
  player& s = spawn_soldier(0, {3, 2});
  s.solider_dead_effect = &effect;
  s.owner().set_local_scale({-1, 1, 1});
  s.hp = -1;
  frames(1);
  platform::game_object* fx = world.find("soldier_dead_effect");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->local_scale(), platform::vec3(-1, 1, 1));
  EXPECT_NEAR(fx->position().x, 3, 1e-4f);
  platform::object_ref<platform::game_object> ref = fx;
  frames(32);
  EXPECT_TRUE(ref);
  frames(3);
  EXPECT_FALSE(ref);
}

// With the gold talent a dying enemy pays 2 more now and then (one in twenty).
TEST_F(creature_kinds, gold_talent) {
  choose_talents({4});
  std::vector<enemy*> dying;
  for (int i = 0; i < 60; ++i)
    dying.push_back(&spawn_enemy(0, {static_cast<float>(i % 10), static_cast<float>(i / 10)}));
  int32_t paid = 0;
  for (enemy* e : dying) {
    paid += e->reward_money;
    e->hp = -1;
  }
  const int32_t before = gm->glod_coin;
  frames(1);
  const int32_t extra = gm->glod_coin - before - paid;
  EXPECT_EQ(extra % 2, 0);
  EXPECT_GT(extra, 0);
  EXPECT_LT(extra, 30);
}

}  // namespace
