#include <gtest/gtest.h>

#include <cmath>

#include "creature_fixture.hpp"
#include "data/talent.hpp"

using game_library::creature_team;
using platform::vec2;
namespace soldier_talent = game_library::soldier_talent;

namespace {

struct pierce_case {
  const char* what;
  int32_t through_num;
  bool sniper;
  bool flame;
  float given_attack;
  float expected;
};

class creature_pain : public creature_fixture {};

// A shot's damage before critical hits: 0.7 per creature already passed through, a sniper rifle
// keeps it, a flame deals a tenth, a given amount takes no pierce loss.
TEST_F(creature_pain, pierce_flame_and_given_damage) {
  const pierce_case cases[] = {
      {"first", 0, false, false, 0, 100},
      {"second", 1, false, false, 0, 70},
      {"third", 2, false, false, 0, 49},
      {"sniper third", 2, true, false, 0, 100},
      {"flame", 0, false, true, 0, 10},
      {"flame pierced", 1, false, true, 0, 7},
      {"given, pierced", 2, false, false, 30, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    enemy& e = spawn_enemy(3, {5, 0});
    e.max_hp = e.hp = 1000;
    hit_source s = weapon_hit(creature_team::player, 100);
    s.keeps_pierce_damage = c.sniper;
    s.is_flamethrower = c.flame;
    creature::pain(s, e, c.through_num, c.given_attack);
    EXPECT_NEAR(1000 - e.hp, c.expected, 1e-3f);
  }
}

// A critical hit multiplies given damage too; a hit with no weapon behind it is never critical.
TEST_F(creature_pain, critical_hits_need_a_weapon) {
  enemy& e = spawn_enemy(3, {5, 0});
  e.max_hp = e.hp = 1000;
  hit_source armed = weapon_hit(creature_team::player, 100, 1, 2);
  creature::pain(armed, e, 0, 30);
  EXPECT_NEAR(1000 - e.hp, 60, 1e-3f);
  hit_source bare = armed;
  bare.has_arm = false;
  creature::pain(bare, e, 0, 30);
  EXPECT_NEAR(1000 - e.hp, 90, 1e-3f);
  creature::pain(bare, e, 0, 0);  // no weapon and nothing given: no damage
  EXPECT_NEAR(1000 - e.hp, 90, 1e-3f);
}

// A hit the shield takes whole changes nothing but the shield: no knock-back, flash, life steal or
// talent effect. One that breaks through loses only what the shield could not hold.
TEST_F(creature_pain, shield_takes_a_hit_whole) {
  choose_talents({soldier_talent::freezing_rounds});
  player& shooter = spawn_soldier(0, {-3, 0});
  shooter.private_zengyi.get_blood = 0.5f;
  shooter.hp = 10;
  enemy& e = spawn_enemy(0, {0, 0});
  const float full = e.hp;
  e.shield = 50;
  hit_source s = weapon_hit(creature_team::player, 30);
  s.attacker = &shooter;
  s.is_ordinary_gun = true;
  // The live attacker's values count; it has no weapon, so the damage is given.
  creature::pain(s, e, 0, 30);
  EXPECT_FLOAT_EQ(e.shield, 20);
  EXPECT_FLOAT_EQ(e.hp, full);
  EXPECT_FALSE(e.is_repel);
  EXPECT_FALSE(e.is_attack_effect);
  EXPECT_FLOAT_EQ(shooter.hp, 10);
  EXPECT_FALSE(e.is_17_freezing_bullet);

  creature::pain(s, e, 0, 30);
  EXPECT_FLOAT_EQ(e.shield, 0);
  EXPECT_FLOAT_EQ(e.hp, full - 10);
  EXPECT_TRUE(e.is_repel);
  EXPECT_TRUE(e.is_attack_effect);
  EXPECT_FLOAT_EQ(shooter.hp, 15);  // half of the 10 hp taken
}

// The freezing talent slows an enemy once, and only for hits of the gun family.
TEST_F(creature_pain, freezing_talent_slows_once) {
  choose_talents({soldier_talent::freezing_rounds});
  enemy& e = spawn_enemy(0, {0, 0});
  hit_source flame = weapon_hit(creature_team::player, 10);
  creature::pain(flame, e, 0, 0);
  EXPECT_FALSE(e.is_17_freezing_bullet);
  hit_source gun = flame;
  gun.is_ordinary_gun = true;
  creature::pain(gun, e, 0, 0);
  creature::pain(gun, e, 0, 0);
  EXPECT_TRUE(e.is_17_freezing_bullet);
  EXPECT_FLOAT_EQ(e.private_zengyi.move_speed, -0.1f);
}

// A shot or blast whose attacker is gone still lands with the values it was given.
TEST_F(creature_pain, hit_after_the_attacker_is_gone) {
  choose_talents({soldier_talent::bloodthirst, soldier_talent::freezing_rounds, soldier_talent::berserk_rounds,
                  soldier_talent::explosive_rounds, soldier_talent::energy_conversion});
  player& shooter = spawn_soldier(0, {-3, 0});
  hit_source s = weapon_hit(creature_team::player, 40);
  s.attacker = &shooter;
  s.is_ordinary_gun = true;
  world.destroy(shooter.owner());
  frames(1);
  ASSERT_FALSE(s.attacker);
  enemy& e = spawn_enemy(3, {0, 0});
  const float full = e.hp;
  creature::pain(s, e, 0, 0);
  EXPECT_FLOAT_EQ(e.hp, full - 40);
  EXPECT_TRUE(e.is_17_freezing_bullet);
  EXPECT_FALSE(e.is_repel);  // no attacker, no direction
  e.hp = -1;
  creature::pain(s, e, 0, 0);  // the kill rewards find no one to reward
  EXPECT_FALSE(e.is_19_baolie_bullet);
}

// An enemy that damages the base becomes the defenders' first choice; one the base's shield
// stops does not.
TEST_F(creature_pain, hurting_the_base_raises_find_rank) {
  mainbase& base = spawn_base();
  enemy& a = spawn_enemy(0, {4, 0});
  enemy& b = spawn_enemy(0, {5, 0});
  base.shield = 5;
  creature::pain(a, base, 0, 5);
  EXPECT_EQ(a.find_rank, 0);
  creature::pain(b, base, 0, 5);
  EXPECT_EQ(b.find_rank, 3);
  EXPECT_FLOAT_EQ(base.hp, base.final_maxhp() - 5);
}

// Knock-back: the agent stops, the body slides at hp lost x 0.01 along the hit for 0.2 s, then the
// agent walks again. Bosses and creatures without a path agent stand firm.
TEST_F(creature_pain, knock_back) {
  player& shooter = spawn_soldier(0, {-4, 0});
  enemy& e = spawn_enemy(0, {0, 0});
  e.max_hp = e.hp = 1000;
  e.target = &shooter;
  creature::pain(shooter, e, 0, 100);
  ASSERT_TRUE(e.is_repel);
  EXPECT_FALSE(e.this_n->can_move);
  frames(5);
  EXPECT_NEAR(e.this_r->velocity().x, 1, 1e-4f);
  EXPECT_NEAR(e.this_r->velocity().y, 0, 1e-4f);
  EXPECT_FALSE(e.this_n->can_move);  // move() leaves the agent alone meanwhile
  frames(5);
  EXPECT_NEAR(e.owner().position().x, 0.2f, 0.03f);
  frames(1);
  EXPECT_FALSE(e.is_repel);
  EXPECT_TRUE(e.this_n->can_move);
  frames(20);
  EXPECT_LT(e.owner().position().x, 0.2f);  // walking back towards its target

  enemy& boss = spawn_enemy(4, {3, 3});
  creature::pain(shooter, boss, 0, 100);
  EXPECT_FALSE(boss.is_repel);
  EXPECT_TRUE(boss.is_attack_effect);  // bosses flash all the same
  mainbase& base = spawn_base();
  creature::pain(e, base, 0, 100);
  EXPECT_FALSE(base.is_repel);
}

// The hit flash: red, white, red, white, red, white every 0.1 s; hits meanwhile do not restart it.
TEST_F(creature_pain, hit_flash) {
  enemy& e = spawn_enemy(3, {0, 0});
  auto* sprite = e.owner().get_component<platform::sprite_renderer>();
  const platform::color red{1, 0.3529412f, 0.3529412f, 1};
  const platform::color white{1, 1, 1, 1};
  e.start_attack_effect();
  std::vector<platform::color> seen;
  for (int i = 0; i < 35; ++i) {
    frames(1);
    if (i == 12) e.start_attack_effect();
    if (seen.empty() || !(seen.back() == sprite->tint)) seen.push_back(sprite->tint);
  }
  EXPECT_EQ(seen, (std::vector<platform::color>{white, red, white, red, white, red, white}));
  EXPECT_FALSE(e.is_attack_effect);
}

// Kill rewards come on every hit that leaves the target below 0 hp, even one the shield takes
// whole; a hit that leaves exactly 0 kills without them.
TEST_F(creature_pain, kill_rewards_below_zero_only) {
  choose_talents({soldier_talent::bloodthirst, soldier_talent::berserk_rounds, soldier_talent::explosive_rounds});
  player& shooter = spawn_soldier(0, {-5, 0});
  auto rewarded = [&](float left_hp, float shield) {
    int n = 0;
    for (int i = 0; i < 30; ++i) {
      enemy& e = spawn_enemy(0, {static_cast<float>(i % 6), static_cast<float>(i / 6)});
      shooter.hp = 1;
      shooter.buff_list.clear();
      e.shield = shield;
      creature::pain(shooter, e, 0, e.hp - left_hp + shield);
      if (shooter.hp > 1 || !shooter.buff_list.empty() || e.is_19_baolie_bullet) ++n;
    }
    return n;
  };
  EXPECT_EQ(rewarded(0, 0), 0);
  EXPECT_GT(rewarded(-1, 0), 0);
  // Below 0 already, the shield taking the next hit whole.
  enemy& e = spawn_enemy(0, {8, 8});
  e.hp = -1;
  e.shield = 1000;
  int n = 0;
  for (int i = 0; i < 30; ++i) {
    shooter.hp = 1;
    shooter.buff_list.clear();
    creature::pain(shooter, e, 0, 1);
    if (shooter.hp > 1 || !shooter.buff_list.empty()) ++n;
  }
  EXPECT_GT(n, 0);
  EXPECT_FLOAT_EQ(e.hp, -1);
}

// An enemy left at exactly 0 hp dies in the next frame and pays its reward.
TEST_F(creature_pain, zero_hp_dies_next_frame) {
  enemy& e = spawn_enemy(0, {0, 0});
  const int32_t gold = gm->glod_coin;
  const int32_t reward = e.reward_money;
  ASSERT_GT(reward, 0);
  creature::pain(weapon_hit(creature_team::player, 0), e, 0, e.hp);
  ASSERT_FLOAT_EQ(e.hp, 0);
  platform::object_ref<enemy> ref = &e;
  EXPECT_TRUE(in_list(gm->enemys, &e));
  frames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(gm->enemys.empty());
  EXPECT_EQ(gm->glod_coin, gold + reward);
}

}  // namespace
