#include <gtest/gtest.h>

#include <optional>

#include "creature_fixture.hpp"
#include "platform/headless/json_reflector.hpp"

using game_library::creature_team;
using platform::vec2;
using platform::vec3;

namespace {

class creature_core : public creature_fixture {};

struct buff_case {
  int32_t id;
  int steps;  // steps it stays on
  float attack, crit, crit_pro;
};

// Each buff adds its bonus on its first step and takes it back once it has lived past its time.
TEST_F(creature_core, buffs_last_their_steps) {
  const buff_case cases[] = {{0, 151, 0.5f, 0, 0}, {1, 251, 0, 0.2f, 0.2f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    enemy& e = spawn_enemy(3, {0, 0});
    e.buff_list.emplace_back(c.id);
    frames(1);
    EXPECT_FLOAT_EQ(e.private_zengyi.attack, c.attack);
    EXPECT_FLOAT_EQ(e.private_zengyi.crit, c.crit);
    EXPECT_FLOAT_EQ(e.private_zengyi.crit_pro, c.crit_pro);
    frames(c.steps - 2);
    ASSERT_EQ(e.buff_list.size(), 1u);
    frames(1);
    EXPECT_TRUE(e.buff_list.empty());
    EXPECT_FLOAT_EQ(e.private_zengyi.attack, 0);
    EXPECT_FLOAT_EQ(e.private_zengyi.crit, 0);
    EXPECT_FLOAT_EQ(e.private_zengyi.crit_pro, 0);
  }
}

// Two explosive-bullet buffs stack and end one by one.
TEST_F(creature_core, buffs_stack_and_end_apart) {
  enemy& e = spawn_enemy(3, {0, 0});
  e.buff_list.emplace_back(1);
  frames(100);
  e.buff_list.emplace_back(1);
  frames(1);
  EXPECT_FLOAT_EQ(e.private_zengyi.crit, 0.4f);
  EXPECT_FLOAT_EQ(e.private_zengyi.crit_pro, 0.4f);
  frames(150);  // the first has lived 251 steps
  EXPECT_FLOAT_EQ(e.private_zengyi.crit, 0.2f);
  EXPECT_EQ(e.buff_list.size(), 1u);
  frames(100);
  EXPECT_NEAR(e.private_zengyi.crit, 0, 1e-6f);
  EXPECT_TRUE(e.buff_list.empty());
}

// The frame cuts hp back to the maximum and sizes the bars; the shield is never cut there.
TEST_F(creature_core, bars_and_the_hp_cap) {
  player& s = spawn_soldier(0, {0, 0});
  const float cap = s.final_maxhp();
  s.hp = cap + 50;
  s.shield = cap * 2;
  frames(1);
  EXPECT_FLOAT_EQ(s.hp, cap);
  EXPECT_FLOAT_EQ(s.shield, cap * 2);
  s.hp = cap / 4;
  s.shield = 0;
  enemy& e = spawn_enemy(3, {-5, 0});  // on its left: it turns round
  s.target = &e;
  frames(1);
  EXPECT_EQ(s.hp_slider->local_scale(), vec3(0.25f, 1, 1));
  EXPECT_EQ(s.hp_slider->local_position(), vec3(-0.375f, 0, 0));
  EXPECT_EQ(s.shield_slider->local_scale(), vec3(0, 1, 1));
  s.add_shield(cap * 3);  // adding caps it
  EXPECT_FLOAT_EQ(s.shield, cap);
  EXPECT_FLOAT_EQ(s.remove_shield(cap + 7), 7);
  EXPECT_FLOAT_EQ(s.shield, 0);
}

struct search_case {
  const char* what;
  std::vector<std::tuple<int32_t, bool, vec2>> enemies;  // find_rank, can_find, place
  std::optional<size_t> expected;                        // index into enemies
};

// The search takes the highest rank that has a findable creature, the nearest of that rank, the
// earlier in the list on equal distance; nothing findable clears the target.
TEST_F(creature_core, target_search) {
  const search_case cases[] = {
      {"rank before distance", {{0, true, {1, 0}}, {3, true, {6, 0}}, {3, true, {8, 0}}}, 1},
      {"nearest of the rank", {{1, true, {7, 0}}, {1, true, {-4, 0}}, {0, true, {1, 0}}}, 1},
      {"equal distance: earlier", {{0, true, {0, 5}}, {0, true, {5, 0}}, {0, true, {0, -5}}}, 0},
      {"unfindable top rank", {{3, false, {1, 0}}, {0, true, {9, 0}}}, 1},
      {"nothing findable", {{3, false, {1, 0}}, {0, false, {2, 0}}}, std::nullopt},
      {"only negative ranks", {{-1, true, {1, 0}}}, std::nullopt},
      {"empty list", {}, std::nullopt},
  };
  player& s = spawn_soldier(0, {0, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& r : gm->enemys) world.destroy(r->owner());
    frames(1);
    std::vector<enemy*> made;
    for (const auto& [rank, findable, at] : c.enemies) {
      enemy& e = spawn_enemy(3, at);
      e.find_rank = rank;
      e.can_find = findable;
      made.push_back(&e);
    }
    s.target = nullptr;
    if (!made.empty()) s.target = made[0];  // a stale choice must not survive
    game_manager::sort_creat_list_by_find_rank(gm->enemys);
    s.find_target();
    if (c.expected) EXPECT_EQ(s.target.get(), made[*c.expected]);
    else EXPECT_FALSE(s.target);
  }
}

// Enemies search the player's side; the stalker with fangs keeps the target it has.
TEST_F(creature_core, enemies_search_the_player_side) {
  player& near = spawn_soldier(0, {2, 0});
  player& far = spawn_soldier(0, {6, 0});
  enemy& e = spawn_enemy(0, {0, 0});
  e.find_target();
  EXPECT_EQ(e.target.get(), &near);
  enemy& stalker = spawn_enemy(1, {0, 1});
  stalker.arm_id = 15;
  stalker.target = &far;
  stalker.find_target();
  EXPECT_EQ(stalker.target.get(), &far);
}

// The stalker is invisible, untouchable and unfindable farther than 3 units from its target
// unless it touches it.
TEST_F(creature_core, stalker_stealth) {
  player& s = spawn_soldier(0, {0, 0});
  enemy& e = spawn_enemy(1, {6, 0});
  e.target = &s;
  auto* sprite = e.owner().get_component<platform::sprite_renderer>();
  auto* box = e.owner().get_component<platform::box_collider2d>();
  frames(1);
  EXPECT_FLOAT_EQ(sprite->tint.a, 0);
  EXPECT_FALSE(box->enabled());
  EXPECT_FALSE(e.can_find);
  s.find_target();
  EXPECT_FALSE(s.target);
  e.owner().set_position({2.5f, 0, 0});
  frames(1);
  EXPECT_FLOAT_EQ(sprite->tint.a, 1);
  EXPECT_TRUE(box->enabled());
  EXPECT_TRUE(e.can_find);
  e.owner().set_position({6, 0, 0});
  e.is_near_target = true;
  frames(1);
  EXPECT_TRUE(e.can_find);
  // Other enemies never hide.
  enemy& other = spawn_enemy(0, {9, 0});
  other.target = &s;
  frames(1);
  EXPECT_TRUE(other.can_find);
}

// A creature that cannot move leaves its agent and its "move" flag as they are.
TEST_F(creature_core, no_speed_no_movement) {
  player& s = spawn_soldier(0, {0, 0});
  enemy& e = spawn_enemy(0, {5, 0});
  e.move_speed = 0;
  e.target = &s;
  e.this_a->set_bool("move", true);
  e.this_n->can_move = true;
  frames(10);
  EXPECT_TRUE(e.this_a->get_bool("move"));
  EXPECT_FALSE(e.this_n->has_destination);
  EXPECT_FLOAT_EQ(e.owner().position().x, 5);
}

// Without a target a creature stands; with one it walks there at its speed / 20.
TEST_F(creature_core, walks_to_its_target) {
  player& s = spawn_soldier(0, {0, 0});
  enemy& e = spawn_enemy(0, {6, 0});
  frames(5);
  EXPECT_FALSE(e.this_n->can_move);
  EXPECT_FLOAT_EQ(e.owner().position().x, 6);
  e.target = &s;
  frames(50);
  EXPECT_FLOAT_EQ(e.this_n->max_speed, e.final_movespeed() / 20);
  EXPECT_TRUE(e.this_a->get_bool("move"));
  EXPECT_LT(e.owner().position().x, 6 - 0.5f * e.this_n->max_speed);
}

// Whatever ends a creature, it leaves its side's list.
TEST_F(creature_core, gone_creatures_leave_their_lists) {
  player& s = spawn_soldier(0, {0, 0});
  enemy& e = spawn_enemy(0, {5, 0});
  mainbase& b = spawn_base();
  ASSERT_TRUE(in_list(gm->players, &s));
  ASSERT_TRUE(in_list(gm->players, &b));
  ASSERT_TRUE(in_list(gm->enemys, &e));
  world.destroy(s.owner());  // dismissed, not killed
  e.hp = -1;                 // killed
  frames(1);
  EXPECT_FALSE(in_list(gm->players, &s));
  EXPECT_TRUE(gm->enemys.empty());
  b.hp = 0;
  frames(1);
  EXPECT_TRUE(gm->players.empty());
  world.time().time_scale = 1;
}

// The console shows a creature's fields under their names, in order, the references as paths and
// the records as JSON.
TEST_F(creature_core, console_fields) {
  player& s = spawn_soldier(0, {0, 0}, 0);
  enemy& e = spawn_enemy(5, {4, 0});
  s.target = &e;
  s.buff_list.emplace_back(1);
  platform::json_reflector dump;
  s.reflect(dump);
  std::vector<std::string> keys;
  for (auto it = dump.out.begin(); it != dump.out.end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected = {"id",
                                             "arm_id",
                                             "creature_name",
                                             "can_find",
                                             "public_zengyi",
                                             "private_zengyi",
                                             "now_arm",
                                             "find_rank",
                                             "team",
                                             "world_type",
                                             "race",
                                             "soldier_type",
                                             "hp",
                                             "max_hp",
                                             "move_speed",
                                             "shield",
                                             "recovery",
                                             "buff_list",
                                             "is_attack_effect",
                                             "attack_effect_audio",
                                             "target",
                                             "this_r",
                                             "this_a",
                                             "this_n",
                                             "hp_slider",
                                             "hp_slider_dir",
                                             "shield_slider",
                                             "change_bullet_ui_gameobject",
                                             "can_change_bullet",
                                             "is_near_target",
                                             "is_repel",
                                             "unshared_zengyi",
                                             "arm_keeps_pierce_damage",
                                             "aims_by_hand",
                                             "hand_aim_direction",
                                             "solider_dead_effect",
                                             "remove_maxmannum",
                                             "hero_bool"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(dump.out["target"], e.owner().path());
  EXPECT_EQ(dump.out["now_arm"], s.now_arm->owner().path());
  EXPECT_EQ(dump.out["team"], 1);
  EXPECT_EQ(dump.out["buff_list"][0]["name"], "爆烈子弹");
  EXPECT_EQ(dump.out["public_zengyi"].size(), 24u);
  EXPECT_EQ(dump.out["hero_bool"].size(), 5u);

  platform::json_reflector enemy_dump;
  e.reflect(enemy_dump);
  EXPECT_EQ(enemy_dump.out["race"], 1);
  EXPECT_EQ(enemy_dump.out["reward_money"], e.reward_money);
  EXPECT_TRUE(enemy_dump.out.contains("is_19_baolie_bullet"));
}

// An animation flag set for a while goes back to false after the given time.
TEST_F(creature_core, animation_flag_reset) {
  enemy& e = spawn_enemy(3, {0, 0});
  e.this_a->set_bool("attack", true);
  e.set_animation_bool_false("attack", 0.25f);
  frames(12);
  EXPECT_TRUE(e.this_a->get_bool("attack"));
  frames(2);
  EXPECT_FALSE(e.this_a->get_bool("attack"));
}

}  // namespace
