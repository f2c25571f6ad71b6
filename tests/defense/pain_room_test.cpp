// The damage-test room: its dummy, the dummy's report and its end at the first wave, and the
// room's gold and hidden base.
#include <gtest/gtest.h>

#include <string>

#include "../common/battle_fixture.hpp"
#include "combat/arm.hpp"
#include "combat/pain_model.hpp"
#include "scenes/pain_room_scene.hpp"

using namespace platform;

namespace {

class pain_room_test : public battle_fixture {
 protected:
  pain_model* dummy() const {
    auto all = world->find_objects_of_type<pain_model>(true);
    return all.empty() ? nullptr : all.front();
  }
  std::string report() const { return dummy()->pain_text->text; }
  // One hit of `h` on the dummy's hp from a soldier's side, no critical hit.
  void hit(float h) {
    hit_source s;
    s.team = game_library::creature_team::player;
    creature::pain(s, *dummy(), 0, h);
  }
};

TEST_F(pain_room_test, the_room_places_the_dummy_gives_gold_and_hides_the_base) {
  start_room();
  game_manager& m = manager();
  pain_model* d = dummy();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->owner().position(), (vec3{0, 4, 0}));
  EXPECT_EQ(d->id, -1);
  EXPECT_EQ(d->public_zengyi, &m.enemy_zengyi);
  EXPECT_FLOAT_EQ(d->hp, 1e9f);
  EXPECT_EQ(d->creature_name, "伤害测试傀儡");
  EXPECT_EQ(d->now_arm.get(), nullptr);
  ASSERT_EQ(m.enemys.size(), 1u);
  EXPECT_EQ(m.enemys[0].get(), d);
  EXPECT_EQ(m.glod_coin, 20 + 99999);
  EXPECT_FALSE(m.hero_mainbase->active_self()) << "the base is hidden";
  ASSERT_EQ(m.players.size(), 1u) << "and stays in players";
  EXPECT_EQ(m.players[0].get(), m.hero_mainbase->get_component<creature>());
  // The ordinary battle has no dummy.
  start_battle();
  EXPECT_EQ(dummy(), nullptr);
  EXPECT_EQ(manager().glod_coin, 20);
}

TEST_F(pain_room_test, the_report_counts_hits_and_starts_again_in_the_43rd_quiet_step) {
  start_room();
  pain_model* d = dummy();
  frames(50);
  ASSERT_EQ(d->all_pain, 0.0f);
  hit(120);
  EXPECT_FLOAT_EQ(d->hp, 1e9f - 120);
  EXPECT_EQ(d->check_timer, 0.0f);
  EXPECT_EQ(d->all_pain, 120.0f);
  // Idle before the hit, the statistics started again in the last step: no time yet, divided by 1.
  EXPECT_EQ(d->dps, 120.0f);
  frames(10);
  hit(80);
  EXPECT_EQ(d->all_pain, 200.0f);
  EXPECT_NEAR(d->dps, 1000.0f, 0.01f) << "200 in 0.2 s";
  frames(1);
  EXPECT_EQ(report(), "总伤害：200\n每秒伤害：1000");
  frames(41);  // 42 steps since the last hit
  EXPECT_EQ(d->all_pain, 200.0f) << "0.84 s without damage keeps the numbers";
  frames(1);
  EXPECT_EQ(d->all_pain, 0.0f) << "the 43rd step starts again";
  EXPECT_EQ(d->dps, 0.0f);
  EXPECT_EQ(d->pain_time, 0.0f);
  EXPECT_NE(report(), "总伤害：0\n每秒伤害：0") << "the text of that step was written before the reset";
  frames(1);
  EXPECT_EQ(report(), "总伤害：0\n每秒伤害：0");
}

TEST_F(pain_room_test, a_hit_the_shield_takes_whole_is_not_counted) {
  start_room();
  pain_model* d = dummy();
  d->shield = 50;
  hit(30);
  EXPECT_EQ(d->all_pain, 0.0f);
  hit(30);
  EXPECT_EQ(d->all_pain, 10.0f) << "only the part that reached the hp";
}

TEST_F(pain_room_test, the_dummy_falls_when_the_first_wave_starts) {
  start_room();
  game_manager& m = manager();
  m.enemy_pool.clear();  // a first wave without spawns
  click("battle_hud/wave_button");
  EXPECT_EQ(dummy()->hp, -1.0f);
  frames(2);
  EXPECT_EQ(dummy(), nullptr);
  EXPECT_TRUE(m.enemys.empty());
  EXPECT_EQ(world->find("battle_hud/pain_text"), nullptr) << "its report went with it";
  EXPECT_EQ(m.glod_coin, 20 + 99999) << "the dummy pays nothing";
  // A room whose dummy is gone already starts its first wave all the same.
  start_room();
  world->destroy(dummy()->owner());
  frames(1);
  ASSERT_TRUE(manager().enemys.empty());
  manager().enemy_pool.clear();
  manager().start_wave();
  EXPECT_EQ(manager().wave, 1);
}

}  // namespace
