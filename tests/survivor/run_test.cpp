#include <cmath>

#include "platform/log.hpp"
#include "survivor_fixture.hpp"

using platform::vec2;

class run_test : public survivor_fixture {};

// Two minutes of play with the fire input held and auto-aim on, the player walking a square.
TEST_F(run_test, two_minutes_of_play_spawn_kill_drop_and_level) {
  with_scenery = true;
  spawning = true;
  const int errors = platform::log::error_count();
  start_run();
  player().max_hp = player().hp = 1e5f;  // the run goes on whatever the monsters do
  hud->is_auto_attack = true;
  input().mouse_held[0] = true;
  const vec2 legs[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  int most_alive = 0, points_seen = 0, level_ups = 0;
  for (int f = 0; f < 5999; ++f) {  // with the first frame of the run: 6000 steps
    const vec2 leg = legs[(f / 400) % 4];
    input().horizontal = leg.x;
    input().vertical = leg.y;
    frames(1);
    if (world.time().time_scale == 0) {  // a level-up waits for its talent choice
      ++level_ups;
      world.time().time_scale = 1;
    }
    most_alive = std::max(most_alive, manager->enemy_count);
    points_seen = std::max(points_seen, exp_point::num);
    const auto p = player().owner().position();
    ASSERT_FALSE(std::isnan(p.x) || std::isnan(p.y)) << "frame " << f;
  }
  EXPECT_EQ(manager->game_time, 120);
  EXPECT_GE(most_alive, 15);
  EXPECT_GT(manager->kill_monster_num, 50);
  EXPECT_GT(points_seen, 0);
  EXPECT_GE(player().level, 2);
  EXPECT_EQ(level_ups, player().level);
  EXPECT_EQ(manager->monster_pool.size(), 2u) << "second 120 brings the second kind";
  EXPECT_EQ(platform::log::error_count(), errors) << "no exception reached the log";
  int alive = 0;
  for (auto* e : all<survivor_enemy>()) alive += !e->removed_by_distance();
  EXPECT_EQ(alive, manager->enemy_count) << "the live count matches the monsters in play";
}
