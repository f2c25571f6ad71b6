#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/ordinary_gun.hpp"
#include "combat/shotgun.hpp"
#include "platform/math.hpp"
#include "weapon_fixture.hpp"

using namespace platform;

namespace {

class weapon_gun : public weapon_fixture {};

// The wielder's step cycle fires at a target in range; the gun counts its magazine down and the
// wielder reloads it once it is empty.
TEST_F(weapon_gun, magazine_empties_then_one_reload_refills_it) {
  weapon_test_creature& c = soldier({0, 0});
  weapon_test_creature& e = foe({15, 0});
  c.target = &e;
  auto r = record(0, 1);
  r.max_bullet_num = 3;
  r.attack_speed = 0.1f;
  r.change_bullet_time = 0.5f;
  auto& g = give<ordinary_gun>(c, r);
  auto& reload_sound = g.owner().add_component<audio_source>();
  frames(1);  // start; the first shot goes at once
  EXPECT_EQ(g.now_bullet_num, 2);
  frames(12);  // two more shots, one interval (6 steps) apart
  EXPECT_EQ(g.now_bullet_num, 0);
  EXPECT_FALSE(c.can_change_bullet);
  EXPECT_EQ(reload_sound.play_count(), 1);
  frames(20);  // the reload runs: triggers only stop
  EXPECT_EQ(g.now_bullet_num, 0);
  EXPECT_EQ(reload_sound.play_count(), 1);
  frames(10);
  EXPECT_TRUE(c.can_change_bullet);
  EXPECT_GT(g.now_bullet_num, 0);
  EXPECT_EQ(reload_sound.play_count(), 1);
}

TEST_F(weapon_gun, an_empty_gun_triggers_one_reload_and_fires_nothing) {
  weapon_test_creature& c = soldier({0, 0});
  weapon_test_creature& e = foe({15, 0});
  c.target = &e;
  auto r = record(0, 1);
  r.max_bullet_num = 4;
  r.change_bullet_time = 0.5f;
  auto& g = give<ordinary_gun>(c, r);
  g.now_bullet_num = 0;
  auto& reload_sound = g.owner().add_component<audio_source>();
  frames(20);
  EXPECT_EQ(reload_sound.play_count(), 1);
  EXPECT_TRUE(flying().empty()) << "an empty gun fired";
  EXPECT_EQ(g.now_bullet_num, 0);
  frames(8);  // 0.5 s after the first trigger the magazine is full and the gun fires again
  EXPECT_TRUE(c.can_change_bullet);
  EXPECT_GE(g.now_bullet_num, 3);
  EXPECT_FALSE(flying().empty());
  EXPECT_EQ(reload_sound.play_count(), 1);
}

// Pellet i of the volley flies at the i-th offset of the fan from the aim, one bullet a volley.
TEST_F(weapon_gun, shotgun_volley_angles) {
  struct {
    int32_t fire_num;
    int32_t side_bonus;
    std::vector<float> angles;
  } cases[] = {
      {5, 0, {0, -10, 10, -20, 20}},
      {4, 0, {6.6667f, -6.6667f, 20, -20}},
      {4, 1, {0, -10, 10, -20, 20}},  // the side's extra pellet joins the fan
  };
  for (const auto& k : cases) {
    weapon_test_creature& c = soldier({0, 0});
    c.hold_fire = true;
    c.unshared_zengyi.fire_num = k.side_bonus;
    auto r = record(3, 1);
    r.fire_num = k.fire_num;
    r.fire_angle = 40;
    r.stability = 30;  // not used by the fan
    auto& s = give<shotgun>(c, r);
    frames(1);
    std::vector<game_object*> next(pool_object().children().begin(),
                                   pool_object().children().begin() + static_cast<long>(k.angles.size()));
    const int before = s.now_bullet_num;
    s.gun_to_attack({0, 3}, c);  // aim straight up: 90 degrees
    EXPECT_EQ(s.now_bullet_num, before - 1);
    for (size_t i = 0; i < k.angles.size(); ++i) {
      auto* l = next[i]->get_component<launcher>();
      ASSERT_TRUE(next[i]->active_self());
      EXPECT_NEAR(signed_angle(l->director), 90 + k.angles[i], 1e-3f) << k.fire_num << " pellet " << i;
      EXPECT_NEAR(next[i]->rotation(), 90 + k.angles[i], 1e-3f);
      EXPECT_EQ(l->team, game_library::creature_team::player);
    }
    EXPECT_EQ(flying().size(), k.angles.size());
    for (launcher* l : flying()) ordinary_bullet_object_pool::return_object(l->owner());
  }
}

TEST_F(weapon_gun, spread_stays_within_the_stability) {
  weapon_test_creature& c = soldier({0, 0});
  c.hold_fire = true;
  auto r = record(0, 1);
  r.stability = 5;
  auto& g = give<ordinary_gun>(c, r);
  frames(1);
  float low = 0, high = 0;
  for (int i = 0; i < 40; ++i) {
    g.gun_to_attack({1, 0}, c);
    launcher* l = flying().back();
    const float a = signed_angle(l->director);
    EXPECT_NEAR(l->owner().rotation(), a, 1e-3f);
    low = std::min(low, a), high = std::max(high, a);
    ordinary_bullet_object_pool::return_object(l->owner());
  }
  EXPECT_GE(low, -5.0001f);
  EXPECT_LE(high, 5.0001f);
  EXPECT_LT(low, -1) << "no spread to the right";
  EXPECT_GT(high, 1) << "no spread to the left";
}

// The pool makes bullets only when its stock is empty and takes every one back.
TEST_F(weapon_gun, bullet_pool_grows_and_never_destroys) {
  EXPECT_EQ(pool->created(), 20u);
  EXPECT_EQ(pool_object().child_count(), 20);
  weapon_test_creature& c = soldier({0, 0});
  c.hold_fire = true;
  auto r = record(0, 1);
  r.during_time = 0.5f;
  auto& g = give<ordinary_gun>(c, r);
  frames(1);
  const size_t objects = world.object_count();
  for (int i = 0; i < 25; ++i) g.gun_to_attack({0, -1}, c);
  EXPECT_EQ(pool->created(), 25u);
  EXPECT_EQ(pool_object().child_count(), 0);
  EXPECT_EQ(flying().size(), 25u);
  frames(30);  // their time runs out
  EXPECT_EQ(pool_object().child_count(), 25);
  EXPECT_TRUE(flying().empty());
  EXPECT_EQ(world.object_count(), objects + 5);
  for (int i = 0; i < 25; ++i) g.gun_to_attack({0, -1}, c);
  EXPECT_EQ(pool->created(), 25u) << "the stock was enough";
}

TEST_F(weapon_gun, muzzle_flash_shows_for_a_tenth_of_a_second) {
  weapon_test_creature& c = soldier({0, 0});
  c.hold_fire = true;
  auto& g = give<ordinary_gun>(c, record(0, 1));
  game_object& flash = world.create_object("flash", &g.owner());
  flash.set_active(false);
  g.gun_attack_effect = &flash;
  frames(1);
  g.gun_to_attack({1, 0}, c);
  int shown = 0;
  for (int i = 0; i < 10; ++i) {
    frames(1);
    shown += flash.active_self() ? 1 : 0;
  }
  EXPECT_EQ(shown, 5);
  EXPECT_FALSE(flash.active_self());
}

}  // namespace
