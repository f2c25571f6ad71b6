// Waves: their growth, composition and spawning, and the wave end with its gold and healing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../common/battle_fixture.hpp"
#include "combat/enemy.hpp"
#include "data/enemy_textasset.hpp"
#include "data/table_lookup.hpp"

using namespace platform;
using game_library::creature_team;

namespace {

// Starts waves at chosen numbers or with a chosen pool, runs frames, and checks the enemies made
// and the manager's counters. Starting a wave raises its number, may extend the pool, the cap and
// the usable rectangles, and begins a sequence that places enemies over several frames. Once that
// sequence is done, a check made once a second closes the wave when nobody is left, then pays the
// gold and heals. Tests of the placing call creat_enemy directly with a budget, and tests of the
// end use a wave that places nobody.
class wave_test : public battle_fixture {
 protected:
  // Enemy objects made so far (started or not), in creation order.
  std::vector<enemy*> made_enemies() const { return world->find_objects_of_type<enemy>(true); }
  // The weight is what one enemy of this kind takes from a wave's budget.
  int weight_of(int kind) const {
    return game_library::table_record<game_library::enemy_textasset>(local_manager::instance->enemys_data_textasset,
                                                                     kind, "enemys_data")
        .quanzhi;
  }
  // Starts wave `number` as the wave button does, the waves before it taken as fought.
  void start_wave_number(int number) {
    // start_wave adds one to the counter itself, so it is set one short. Growth that the skipped
    // waves would have brought does not happen.
    manager().wave = number - 1;
    manager().start_wave();
  }
  // A wave that places nobody (its pool has no kind of weight 1 to 4).
  void start_empty_wave() {
    // Cleared twice because starting a wave can itself add kinds to the pool, as wave 2 adds kind
    // 1.
    manager().enemy_pool.clear();
    manager().start_wave();
    manager().enemy_pool.clear();
  }
};

TEST_F(wave_test, every_fifth_wave_strengthens_the_attackers_and_raises_the_cap) {
  start_battle();
  game_manager& m = manager();
  start_wave_number(4);
  EXPECT_EQ(m.enemy_zengyi, game_library::zengyi{});
  EXPECT_EQ(m.max_man_num, 2);
  start_wave_number(5);
  EXPECT_FLOAT_EQ(m.enemy_zengyi.attack, 0.1f);
  EXPECT_FLOAT_EQ(m.enemy_zengyi.attack_speed, 0.1f);
  EXPECT_FLOAT_EQ(m.enemy_zengyi.hp, 0.1f);
  EXPECT_FLOAT_EQ(m.enemy_zengyi.move_speed, 0.05f);
  EXPECT_EQ(m.max_man_num, 3);
  EXPECT_EQ(m.wave, 5);
  EXPECT_TRUE(m.is_start_wave);
  EXPECT_FALSE(hud().wave_button->owner().active_self()) << "the wave button hides while a wave runs";
}

TEST_F(wave_test, boss_waves_place_one_boss_and_no_ordinary_enemies) {
  struct row {
    int wave;
    int boss;
  };
  for (row r : {row{10, 4}, row{20, 9}, row{30, 9}}) {
    start_battle();
    const size_t before = made_enemies().size();
    start_wave_number(r.wave);
    // Three frames give a placing sequence the time to bring ordinary enemies, if there were any.
    frames(3);
    auto made = made_enemies();
    ASSERT_EQ(made.size(), before + 1) << "wave " << r.wave;
    EXPECT_EQ(made.back()->id, r.boss) << "wave " << r.wave;
    // A rectangle holds its x range in x and y, and its y range in z and w. The half unit of slack
    // allows for movement during the frames since the spawn.
    const spawn_rect& east = manager().creat_enemy_area[0];
    vec2 p = made.back()->owner().position().xy();
    EXPECT_TRUE(p.x >= east.x - 0.5f && p.x <= east.y + 0.5f && p.y >= east.z - 0.5f && p.y <= east.w + 0.5f)
        << "the boss comes from the first rectangle";
    // The cap starts at 2 and this single start on a multiple of five raises it once, whatever the
    // wave number.
    EXPECT_EQ(manager().max_man_num, 3);
  }
}

TEST_F(wave_test, the_pool_and_the_spawn_rectangles_grow_with_the_waves) {
  start_battle();
  game_manager& m = manager();
  std::vector<std::vector<int32_t>> pools;
  std::vector<int32_t> positions;
  // Wave w is stored at index w - 1, so pools[10] below belongs to wave 11.
  for (int w = 1; w <= 41; ++w) {
    m.start_wave();
    pools.push_back(m.enemy_pool);
    positions.push_back(m.max_position);
    // Only the growth counts here: the wave's enemies leave at once.
    m.stop_all_sequences();
    // The sequences are stopped first, or later batches would still arrive. made_enemies returns
    // its own list, so destroying objects does not disturb the loop.
    for (enemy* e : made_enemies()) world->destroy(e->owner());
    frames(1);
  }
  EXPECT_EQ(pools[0], (std::vector<int32_t>{0}));
  EXPECT_EQ(pools[1], (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(pools[4], (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(pools[10], (std::vector<int32_t>{0, 1, 2, 3, 5, 7}));
  EXPECT_EQ(pools[40], pools[10]);
  // max_position is the last usable index, not a count: 0 means one rectangle. It goes up at waves
  // 10, 20, 30 and 40.
  EXPECT_EQ(positions[8], 0);
  EXPECT_EQ(positions[9], 1);
  EXPECT_EQ(positions[19], 2);
  EXPECT_EQ(positions[29], 3);
  EXPECT_EQ(positions[39], 4);
  EXPECT_EQ(positions[40], 4) << "five rectangles at most";
}

TEST_F(wave_test, ordinary_spawns_cycle_through_the_rectangles_up_to_max_position) {
  for (int max_position : {0, 4}) {
    start_battle();
    game_manager& m = manager();
    m.max_position = max_position;
    m.enemy_pool = {0};  // weight 1: one enemy a point
    // The first batch is placed inside this call, and 12 fit into it, so no frame is needed and
    // the enemies still stand exactly where they were put.
    m.start_sequence(m.creat_enemy(12));
    auto made = made_enemies();
    ASSERT_EQ(made.size(), 12u);
    for (size_t i = 0; i < made.size(); ++i) {
      // With max_position 4, spawn 7 goes to rectangle 7 % 5 = 2. With 0 every spawn lands in
      // rectangle 0.
      const spawn_rect& r = m.creat_enemy_area[i % static_cast<size_t>(max_position + 1)];
      vec2 p = made[i]->owner().position().xy();
      EXPECT_TRUE(p.x >= r.x && p.x <= r.y && p.y >= r.z && p.y <= r.w)
          << "spawn " << i << " at (" << p.x << ", " << p.y << ") with max_position " << max_position;
    }
  }
}

TEST_F(wave_test, a_wave_is_placed_twenty_a_frame_after_a_first_batch_of_twenty_one) {
  start_battle();
  game_manager& m = manager();
  m.enemy_pool = {0};
  const size_t before = made_enemies().size();
  // At weight 1 a budget of 45 means 45 enemies: 21 at once, 20 on the next frame and the last 4
  // on the one after.
  m.start_sequence(m.creat_enemy(45));
  EXPECT_EQ(made_enemies().size() - before, 21u);
  frames(1);
  EXPECT_EQ(made_enemies().size() - before, 41u);
  EXPECT_FALSE(m.wave_end_check) << "the sequence still runs";
  frames(1);
  EXPECT_EQ(made_enemies().size() - before, 45u);
}

TEST_F(wave_test, a_waves_total_weight_lies_between_its_budget_and_three_more) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    for (int budget : {5, 23, 50}) {
      start_battle(0, 0, seed);
      game_manager& m = manager();
      m.enemy_pool = {0, 1, 2, 3, 5, 7};
      const size_t before = made_enemies().size();
      m.start_sequence(m.creat_enemy(budget));
      // Enough for the largest budget: even 50 enemies of weight 1 are placed after two frames.
      frames(3);
      auto made = made_enemies();
      int total = 0;
      std::vector<int> weights_seen(5, 0);
      for (size_t i = before; i < made.size(); ++i) {
        int q = weight_of(made[i]->id);
        total += q;
        ++weights_seen[static_cast<size_t>(q)];
      }
      EXPECT_GE(total, budget) << "seed " << seed;
      // Drawing goes on while the total is below the budget, and a kind weighs at most 4. With 22
      // of 23 spent, a last draw of 4 ends at 26, three over.
      EXPECT_LE(total, budget + 3) << "seed " << seed;
      if (budget == 50) {
        // The product is above zero only if each of the weights 1, 2 and 3 was drawn at least
        // once.
        EXPECT_GT(weights_seen[1] * weights_seen[2] * weights_seen[3], 0) << "weights drawn uniformly";
      }
    }
  }
}

TEST_F(wave_test, a_wave_ends_at_the_third_once_a_second_run_after_its_last_spawn) {
  // Started 1.5 s into the battle, before the check was first armed: the end of the spawning
  // starts the count again, so the wave cannot end before its third run.
  for (float start_after : {0.0f, 1.5f, 5.0f}) {
    start_battle();
    seconds(start_after);
    game_manager& m = manager();
    start_empty_wave();
    ASSERT_TRUE(m.is_start_wave);
    // The limit of 10 ends the loop for a wave that stays open past its third run, so the checks
    // below can report it.
    while (m.is_start_wave && m.wave_timer < 10) {
      EXPECT_LT(m.wave_timer, 3) << "still running after the third run (started after " << start_after << " s)";
      frames(1);
    }
    EXPECT_FALSE(m.is_start_wave);
    EXPECT_EQ(m.wave_timer, 3) << "started after " << start_after << " s";
    EXPECT_TRUE(hud().wave_button->owner().active_self());
  }
}

TEST_F(wave_test, a_wave_cleared_by_twenty_nine_seconds_earns_two_gold) {
  struct row {
    int timer_at_start;  // wave_timer once the (empty) wave starts; it ends three runs later
    int bonus;
  };
  // Both sides of the limit: 26 + 3 = 29 still earns the bonus, 27 + 3 = 30 does not.
  for (row r : {row{26, 2}, row{27, 0}}) {
    start_battle();
    game_manager& m = manager();
    start_empty_wave();
    m.wave_timer = r.timer_at_start;
    const int gold = m.glod_coin;
    while (m.is_start_wave) frames(1);
    EXPECT_EQ(m.wave_timer, r.timer_at_start + 3);
    EXPECT_EQ(m.glod_coin, gold + r.bonus) << "ended at wave_timer " << m.wave_timer;
  }
}

TEST_F(wave_test, the_wave_end_pays_interest_on_the_gold_after_the_bonus) {
  start_battle();
  game_manager& m = manager();
  m.get_gold_coin_wave_end = 0.2f;
  start_empty_wave();
  m.glod_coin = 103;  // 105 with the quick-clear bonus
  while (m.is_start_wave) frames(1);
  // The bonus comes first: (103 + 2) x 1.2 = 126. Interest before the bonus would give 123.6, cut
  // to 123, and then 125.
  EXPECT_EQ(m.glod_coin, 126);
}

TEST_F(wave_test, the_wave_end_heals_the_players_side_as_the_hero_allows) {
  struct row {
    int hero, level;
    float hp_after;  // of the base (200 hp), hurt down to 100
  };
  // Hero 0 heals the base fully, hero 2 not at all at level 0, and by 40 hp at level 5.
  for (row r : {row{0, 0, 200}, row{2, 0, 100}, row{2, 5, 140}}) {
    start_battle(r.hero, r.level);
    game_manager& m = manager();
    creature* base = m.hero_mainbase->get_component<creature>();
    ASSERT_NE(base, nullptr);
    start_empty_wave();
    // Hurt only after the start, so the healing seen comes from the end of this wave.
    base->hp = 100;
    while (m.is_start_wave) frames(1);
    EXPECT_FLOAT_EQ(base->hp, r.hp_after) << "hero " << r.hero << " level " << r.level;
  }
}

TEST_F(wave_test, a_wave_ends_only_when_its_enemies_are_gone) {
  start_battle();
  game_manager& m = manager();
  m.enemy_pool = {0};
  // The start makes this wave 1, whose budget is 5, and kind 0 has weight 1, hence five enemies.
  m.wave = 0;
  m.start_wave();  // five zombies
  // Five seconds go well past the third run, so only the living enemies can be holding the wave
  // open.
  seconds(5);
  EXPECT_TRUE(m.is_start_wave);
  EXPECT_EQ(m.enemys.size(), 5u);
  int32_t rewards = 0;
  for (auto& e : m.enemys) {
    // Rewards are summed before the kills take effect, as the fallen leave the list on the frames
    // that follow.
    rewards += static_cast<enemy*>(e.get())->reward_money;
    e->hp = -1;
  }
  EXPECT_EQ(rewards, 5 * 4) << "a zombie pays 4";
  const int gold = m.glod_coin;
  // A little over a second is sure to contain one of the once-a-second runs.
  seconds(1.1f);
  EXPECT_TRUE(m.enemys.empty());
  EXPECT_FALSE(m.is_start_wave);
  EXPECT_EQ(m.glod_coin, gold + rewards + 2) << "kill rewards and the quick-clear bonus";
}

}  // namespace
