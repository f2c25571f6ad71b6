/*
 * Checks what the run's clock drives: the monster cap, batch size, kinds, bosses, multipliers and
 * the end of the run. The fixture leaves the manager's clock and spawning off, so the clock tests
 * call timer_add by hand, 50 steps to a second, and reach late seconds without simulating the
 * field. The spawn tests call enemy_creat directly or switch the real loop on. The clock runs
 * forward, so the rows of a table must stand in rising order of seconds.
 */
#include <cmath>

#include "platform/light2d.hpp"
#include "survivor_fixture.hpp"

using platform::vec2;

namespace {
int count_kind(const std::vector<survivor_enemy*>& monsters, int32_t kind) {
  int n = 0;
  for (auto* e : monsters) n += e->id == kind;
  return n;
}
}  // namespace

class schedule_test : public survivor_fixture {
 protected:
  // Runs the clock until `second` has just been reached.
  void clock_to(int32_t second) {
    while (manager->game_time < second) manager->timer_add();
  }
};

TEST_F(schedule_test, caps_batches_pools_and_bosses_follow_the_clock) {
  start_run();
  struct row {
    int32_t second, cap, batch, pool;
  };
  // Pairs such as 89 and 90 or 239 and 240 stand on both sides of a change, so a step that comes a
  // second early or late is caught.
  const row rows[] = {{0, 15, 3, 1},     {89, 15, 3, 1},    {90, 30, 6, 1},    {119, 30, 6, 1},   {120, 40, 6, 2},
                      {150, 50, 7, 2},   {239, 50, 7, 2},   {240, 75, 9, 2},   {299, 75, 9, 2},   {300, 90, 10, 4},
                      {360, 90, 10, 4},  {390, 120, 12, 4}, {480, 135, 13, 4}, {540, 150, 14, 4}, {600, 180, 16, 4},
                      {660, 210, 20, 4}, {719, 210, 20, 4}};
  for (const row& r : rows) {
    // Bosses come even with the field far over the cap, and count as monsters.
    if (r.second == 240 || r.second == 480 || r.second == 660) manager->enemy_count = 500;
    clock_to(r.second);
    SCOPED_TRACE("second " + std::to_string(r.second));
    EXPECT_EQ(manager->enemy_max_num, r.cap);
    EXPECT_EQ(manager->creat_enemy_num, r.batch);
    ASSERT_EQ(manager->monster_pool.size(), static_cast<size_t>(r.pool));
    // The pool lists kinds from 0 upwards without gaps. It ends at kind 3, so the bosses, kinds 4
    // to 6, stay out of the ordinary batches.
    for (int32_t k = 0; k < r.pool; ++k) EXPECT_EQ(manager->monster_pool[static_cast<size_t>(k)], k);
    if (r.second == 240 || r.second == 480 || r.second == 660) { EXPECT_EQ(manager->enemy_count, 501); }
  }
  auto monsters = all<survivor_enemy>();
  EXPECT_EQ(count_kind(monsters, 4), 1);
  EXPECT_EQ(count_kind(monsters, 5), 1);
  EXPECT_EQ(count_kind(monsters, 6), 1);
  EXPECT_EQ(monsters.size(), 3u) << "the clock itself spawns nothing but the bosses";
  for (auto* e : monsters) EXPECT_NEAR(platform::distance(e->owner().position().xy(), {}), 20.0f, 1e-3f);
}

TEST_F(schedule_test, the_run_ends_at_exactly_36000_steps) {
  start_run();
  while (manager->game_timer < 35999) manager->timer_add();
  // 35999 steps are 719 whole seconds and 49 steps, so the very next step completes second 720 and
  // ends the run.
  EXPECT_EQ(manager->game_time, 719);
  EXPECT_EQ(hud->reward_count, 0);
  manager->timer_add();
  EXPECT_EQ(manager->game_time, 720);
  EXPECT_EQ(hud->reward_count, 1);
  EXPECT_EQ(world.time().time_scale, 0.0f) << "the result screen stops the game";
}

// The parameter is the map, 0 or 1; it also serves as the index into the expected pairs.
class multiplier_test : public schedule_test, public ::testing::WithParamInterface<int32_t> {};

TEST_P(multiplier_test, monster_multipliers_grow_every_120_seconds) {
  const int32_t map = GetParam();
  start_run(0, game_library::survivor_mode_arm_type::Pistol, map);
  struct row {
    int32_t second;
    float attack[2], hp[2];  // by map
  };
  // Each 120 s adds 0.2 to attack on both maps, but to health 0.2 on map 0 and 0.4 on map 1. At
  // second 240 map 1 has 1.2 + 2 * 0.4 = 2.0 for health.
  const row rows[] = {{0, {1.0f, 1.1f}, {1.0f, 1.2f}},   {119, {1.0f, 1.1f}, {1.0f, 1.2f}},
                      {120, {1.2f, 1.3f}, {1.2f, 1.6f}}, {240, {1.4f, 1.5f}, {1.4f, 2.0f}},
                      {360, {1.6f, 1.7f}, {1.6f, 2.4f}}, {479, {1.6f, 1.7f}, {1.6f, 2.4f}},
                      {480, {1.8f, 1.9f}, {1.8f, 2.8f}}, {600, {2.0f, 2.1f}, {2.0f, 3.2f}}};
  for (const row& r : rows) {
    clock_to(r.second);
    SCOPED_TRACE("second " + std::to_string(r.second));
    // The manager stores the bonus above 1, so 1 is added to get the multiplier.
    EXPECT_NEAR(1 + manager->enemy_zengyi.attack, r.attack[map], 1e-4f);
    EXPECT_NEAR(1 + manager->enemy_zengyi.hp, r.hp[map], 1e-4f);
  }
}

TEST_P(multiplier_test, a_monster_takes_the_multipliers_of_its_start_and_keeps_them) {
  const int32_t map = GetParam();
  start_run(0, game_library::survivor_mode_arm_type::Pistol, map);
  auto& zombie = spawn(0, {8, 0});
  const float hp0 = zombie.max_hp, attack0 = zombie.attack;
  EXPECT_NEAR(hp0, static_cast<float>(monster_row(0).max_hp) * (map == 1 ? 1.2f : 1.0f), 1e-4f);
  EXPECT_NEAR(attack0, static_cast<float>(monster_row(0).attack) * (map == 1 ? 1.1f : 1.0f), 1e-4f);
  clock_to(120);
  // Compared exactly, since a living monster's values must stay untouched while the manager's
  // multipliers rise.
  EXPECT_EQ(zombie.max_hp, hp0);
  EXPECT_EQ(zombie.attack, attack0);
  EXPECT_EQ(world.find("Global Light 2D")->get_component<platform::light2d>()->intensity, map == 1 ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(maps, multiplier_test, ::testing::Values(0, 1));

class spawn_test : public survivor_fixture {};

TEST_F(spawn_test, a_batch_may_overshoot_the_cap_on_a_ring_of_radius_20) {
  start_run();
  player().owner().set_position({5, -3, 0});
  // The cap is tested before a batch and not for each monster: 14 is below 15, so all 3 come and
  // the count ends at 17. The 14 are just a number, which is why the scene holds 3 monsters
  // afterwards.
  manager->enemy_count = 14;
  manager->enemy_creat_timer = 1.0f;
  manager->enemy_creat();
  EXPECT_EQ(manager->enemy_count, 17);
  EXPECT_EQ(manager->enemy_creat_timer, 0.0f);
  auto monsters = all<survivor_enemy>();
  ASSERT_EQ(monsters.size(), 3u);
  for (auto* e : monsters) {
    EXPECT_EQ(e->id, 0) << "before second 120 only kind 0 comes";
    // The ring is centred on the player, who was moved off the origin to show it.
    EXPECT_NEAR(platform::distance(e->owner().position().xy(), {5, -3}), 20.0f, 1e-3f);
  }
}

TEST_F(spawn_test, at_the_cap_the_timer_runs_on_and_a_batch_follows_the_first_free_place) {
  start_run();
  manager->enemy_count = 15;
  // 200 calls of 0.02 s make 4 s; the check against 3.9 leaves room for rounding. As the timer is
  // long overdue, the first call with a free place spawns at once.
  for (int i = 0; i < 200; ++i) manager->enemy_creat();
  EXPECT_EQ(manager->enemy_count, 15);
  EXPECT_GT(manager->enemy_creat_timer, 3.9f);
  manager->enemy_count = 14;
  manager->enemy_creat();
  EXPECT_EQ(manager->enemy_count, 17);
}

TEST_F(spawn_test, in_a_running_field_a_kill_at_the_cap_brings_a_whole_batch_next_step) {
  spawning = true;
  start_run();
  player().max_hp = player().hp = 1e6f;
  // Ends the loop after 600 frames if the field does not fill. Batches of 3 land exactly on 15.
  int guard = 0;
  while (manager->enemy_count < 15 && guard++ < 600) frames(1);
  ASSERT_EQ(manager->enemy_count, 15);
  frames(100);
  EXPECT_EQ(manager->enemy_count, 15) << "no batch while the cap is reached";
  all<survivor_enemy>().front()->hp = 0;
  // The frame that removes the dead monster ends with 14; the batch of 3 follows in the next one,
  // giving 17.
  frames(1);
  EXPECT_EQ(manager->enemy_count, 14);
  EXPECT_EQ(manager->kill_monster_num, 1);
  frames(1);
  EXPECT_EQ(manager->enemy_count, 17);
}
