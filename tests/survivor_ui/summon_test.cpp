/*
 * Checks drones and spiders inside a real run: their attack interval, number, lifetime, movement
 * and damage. A test starts a run, creates summons through the helpers, sets timers, targets or
 * bonuses directly, and steps frames of 0.02 s so that times can be counted in steps. The spider
 * count and cap are static members shared by all summons, so they would outlive a run if nothing
 * reset them.
 */
#include <cmath>
#include <vector>

#include "data/talent.hpp"
#include "run_fixture.hpp"
#include "survivor/launcher_survivor_mode.hpp"
#include "survivor/survivor_summon.hpp"
namespace talent = game_library::talent;

namespace {

class summon_test : public run_fixture {
 protected:
  // Takes the newest summon to be the last in the list. The frame run here makes the drone active
  // and already takes one step off its lifetime.
  survivor_summon& drone() {
    hud()->use_deskill(talent::extra_drone);
    frames(1);
    auto all = world->find_objects_of_type<survivor_summon>();
    EXPECT_FALSE(all.empty());
    return *all.back();
  }
  // Null when the spider cap is reached. No frame is run, so the caller has to step one before the
  // spider is counted.
  survivor_summon* spider_at(platform::vec3 p) {
    platform::game_object* g = survivor_summon::call_spider(*run(), p);
    return g ? g->get_component<survivor_summon>() : nullptr;
  }
  // Puts ids straight into the held list without use_deskill, so the immediate effects of choosing
  // a talent, such as a new drone, do not happen.
  void hold(std::initializer_list<int32_t> talents) {
    for (int32_t t : talents) player()->player_deskill.push_back(t);
  }
  // Leaves out shots that have ended but can still be found.
  std::vector<launcher_survivor_mode*> shots() const {
    std::vector<launcher_survivor_mode*> out;
    for (auto* l : world->find_objects_of_type<launcher_survivor_mode>())
      if (!l->ended()) out.push_back(l);
    return out;
  }
};

// The factor is 1 minus the summon bonus, 0.05 for talent 28 and 0.3 for talent 32, with 0.2 as
// the floor. A bonus of 0.3 with both gives 0.35; 0.6 with both would give 0.05 and becomes 0.2.
TEST_F(summon_test, the_attack_interval_factor_never_falls_below_a_fifth) {
  struct interval_case {
    float summoner_attack_speed;
    std::vector<int32_t> talents;
    float factor;
  };
  const std::vector<interval_case> cases{
      {0, {}, 1},       {0, {28}, 0.95f}, {0, {32}, 0.7f}, {0.3f, {28, 32}, 0.35f}, {0.6f, {28, 32}, 0.2f},
      {0.6f, {}, 0.4f}, {1.2f, {}, 0.2f},
  };
  start_run();
  survivor_summon& d = drone();
  for (const auto& c : cases) {
    // Replaces the whole list, so talents of the previous case do not add up on the one drone used
    // for all cases.
    player()->player_deskill = c.talents;
    run()->summoner_zengyi.attack_speed = c.summoner_attack_speed;
    EXPECT_NEAR(d.final_attack_speed(), d.attack_speed * c.factor, 1e-5)
        << "bonus " << c.summoner_attack_speed << ", " << c.talents.size() << " talents";
  }
}

TEST_F(summon_test, spiders_are_capped_at_6_or_10_with_talent_46_and_counted_per_run) {
  for (bool talent_46 : {false, true}) {
    new_world();
    start_run();
    if (talent_46) hud()->use_deskill(talent::more_spiders);
    const int cap = talent_46 ? 10 : 6;
    for (int i = 0; i < cap; ++i) {
      EXPECT_NE(spider_at({0, 0, 0}), nullptr) << "spider " << i;
      frames(1);  // a spider counts once it is active
    }
    EXPECT_EQ(survivor_summon::spider_num, cap);
    EXPECT_EQ(spider_at({0, 0, 0}), nullptr);
    // The next run starts with no spiders and the cap of 6.
    player()->hp = 0;
    // The frame lets the zero hp end the run and bring up the reward button, which leads back to
    // the selection where start_run can begin again.
    frames(1);
    click("Canvas/reward_plane/reward_button");
    frames(1);
    start_run();
    EXPECT_EQ(survivor_summon::spider_num, 0);
    EXPECT_EQ(survivor_summon::spider_max_num, 6);
    EXPECT_NE(spider_at({0, 0, 0}), nullptr);
  }
}

TEST_F(summon_test, a_spider_whose_time_runs_out_leaves_the_count_once) {
  start_run();
  survivor_summon* s = spider_at({30, 30, 0});
  ASSERT_NE(s, nullptr);
  frames(1);
  ASSERT_EQ(survivor_summon::spider_num, 1);
  // Less than two steps of life: 0.03 falls to 0.01, then to -0.01. The third and fourth steps
  // still meet the expired spider and must not lower the count again.
  s->during = 0.03f;
  world->frame(0.08f);  // four steps in one frame: the destroy only takes effect at its end
  EXPECT_EQ(survivor_summon::spider_num, 0);
  frames(1);
  EXPECT_EQ(survivor_summon::spider_num, 0);
  EXPECT_TRUE(world->find_objects_of_type<survivor_summon>().empty());
}

TEST_F(summon_test, the_summon_bonus_lengthens_only_summons_made_after_it) {
  start_run();
  survivor_summon& before = drone();
  const float table_life = before.during;
  hud()->use_deskill(talent::long_lived_summons);
  survivor_summon& after = drone();
  EXPECT_NEAR(after.during - before.during, 15.0f + 0.02f, 1e-3);  // the first lived one step more
  EXPECT_GT(table_life, 0);
  survivor_summon* spider = spider_at({30, 30, 0});
  frames(1);
  ASSERT_NE(spider, nullptr);
  // The table's 12 s plus the bonus of 15 s, less the one step it has lived: 26.98 s.
  EXPECT_NEAR(spider->during, 12.0f + 15.0f - 0.02f, 1e-3);
}

TEST_F(summon_test, a_drone_circles_the_player_one_degree_a_step) {
  start_run();
  survivor_summon& d = drone();
  const float a0 = d._angle;
  frames(90);
  EXPECT_NEAR(d._angle - a0, 90, 1e-3);
  const platform::vec2 off = d.owner().position().xy() - player()->owner().position().xy();
  EXPECT_NEAR(off.magnitude(), 2.5f, 0.1f);
  // Talent 32 also turns the drone faster: ten steps of 1.3 degrees add 13 to the 90 already made.
  hold({32});
  frames(10);
  EXPECT_NEAR(d._angle - a0, 103, 1e-3);
}

TEST_F(summon_test, a_burst_shoots_at_the_monsters_still_in_play) {
  start_run();
  auto& pool = *survivor_mode_enemy_object_pool::instance;
  auto& first = pool.creat_enemy(0, {5, 0, 0});
  survivor_summon& d = drone();
  frames(1);
  ASSERT_EQ(d.auto_target.get(), &first);
  hold({27});  // three shots 0.1 s apart
  // Far beyond the attack interval, so the burst starts in the next frame.
  d.attack_timer = 100;
  frames(1);
  ASSERT_EQ(shots().size(), 1u);
  EXPECT_GT(shots()[0]->director.x, 0.5f);
  // The target dies before the second shot; another monster stands on the other side.
  pool.creat_enemy(0, {-7, 0, 0});
  first.get_component<survivor_enemy>()->hp = -1;
  // 12 frames are 0.24 s, enough for the shots due 0.1 s and 0.2 s after the first.
  frames(12);
  auto fired = shots();
  ASSERT_EQ(fired.size(), 3u);
  int aimed_left = 0;
  for (auto* l : fired) aimed_left += l->director.x < -0.5f ? 1 : 0;
  EXPECT_EQ(aimed_left, 2);
}

TEST_F(summon_test, every_shot_of_a_burst_checks_its_target_first) {
  struct target_case {
    bool another_monster;  // a second monster is in play when the aimed one leaves
    size_t shots;
  };
  for (const target_case c : {target_case{true, 1}, target_case{false, 0}}) {
    new_world();
    start_run();
    auto& pool = *survivor_mode_enemy_object_pool::instance;
    auto& aimed = pool.creat_enemy(0, {5, 0, 0});
    if (c.another_monster) pool.creat_enemy(0, {-7, 0, 0});
    survivor_summon& d = drone();
    frames(1);
    // Set by hand because the frame before may have picked the other monster.
    d.auto_target = &aimed;
    pool.return_enemy(0, aimed);  // parked: it still exists but is out of play
    // No frame runs before the shots are counted, so the sequence has to reach its first shot
    // within this call.
    d.start_sequence(d.wurenji_attack(1, 0));
    auto fired = shots();
    ASSERT_EQ(fired.size(), c.shots);
    if (c.shots) { EXPECT_LT(fired[0]->director.x, -0.5f) << "aimed at the monster in play"; }
  }
}

TEST_F(summon_test, a_spider_bites_a_monster_within_reach_with_the_summon_bonus) {
  start_run();
  auto& monster = survivor_mode_enemy_object_pool::instance->creat_enemy(3, {8, 8, 0});
  auto* e = monster.get_component<survivor_enemy>();
  survivor_summon* s = spider_at({8.5f, 8, 0});
  ASSERT_NE(s, nullptr);
  // Set after the spider was made and still expected to count, so the bite reads the bonus when it
  // lands: 12 * 1.5 = 18.
  run()->summoner_zengyi.attack = 0.5f;
  const float hp = e->hp;
  const int32_t numbers = hud()->pain_num_count;
  frames(20);
  EXPECT_EQ(e->hp, hp) << "the first bite waits for the attack interval of 0.6 s";
  // 33 frames in all are 0.66 s: past the first bite at 0.6 s and well before a second at 1.2 s.
  frames(13);
  EXPECT_NEAR(hp - e->hp, 12 * 1.5f, 1e-3);
  EXPECT_EQ(hud()->pain_num_count, numbers + 1);
  EXPECT_EQ(hud()->last_pain_nums.back().pain, 18);
}

}  // namespace
