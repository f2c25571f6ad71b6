/*
 * Exercises a monster's whole life inside a started run: spawning, chasing, burning, shooting,
 * dying and being parked for reuse. Tests write fields such as hp and the timers directly, step
 * the world with frames, then read the manager's counters, the pool's queue, the experience points
 * and the recorded HUD calls. Fifty fixed steps make one second, so presetting a timer replaces
 * seconds of simulation. A death takes effect in a step and not at the write to hp, so a frame has
 * to run before a result is read.
 */
#include "data/talent.hpp"
#include "platform/rigidbody2d.hpp"
#include "survivor_fixture.hpp"

using platform::vec2;
using platform::vec3;
namespace talent = game_library::talent;

class enemy_test : public survivor_fixture {
 protected:
  void SetUp() override {
    survivor_fixture::SetUp();
    start_run();
  }
  // Hands out the pool's own queue by reference, so size and capacity read after more frames are
  // current. The kind is a plain index and must not be negative, since the cast would turn it into
  // a huge one.
  platform::ring_queue<platform::object_ref<platform::game_object>>& parked(int32_t kind) {
    return survivor_mode_enemy_object_pool::instance->enemys[static_cast<size_t>(kind)];
  }
};

TEST_F(enemy_test, a_dead_monster_drops_experience_and_comes_back_restarted) {
  auto& zombie = spawn(0, {6, 0});
  // Kept apart from the monster because parking only deactivates the object, so the same pointer
  // can show it inactive now and active again after the reuse.
  platform::game_object* body = &zombie.owner();
  EXPECT_EQ(manager->enemy_count, 1);
  zombie.hp = 0;  // exactly 0 is dead
  frames(1);
  EXPECT_FALSE(body->active_self());
  ASSERT_EQ(parked(0).size(), 1u);
  EXPECT_EQ(manager->enemy_count, 0);
  EXPECT_EQ(manager->kill_monster_num, 1);
  ASSERT_EQ(all<exp_point>().size(), 1u);
  EXPECT_NEAR(platform::distance(all<exp_point>()[0]->owner().position().xy(), {6, 0}), 0, 0.1f);

  // Leftovers from a former life. Unless the respawn clears them, the reused monster would start
  // slowed, hurt more by hits and already burning. The manager's bonuses are changed too, so the
  // respawn has to work out its numbers again: hp x (1 + 0.5) and attack x (1 + 0.25) of the table
  // row.
  zombie.movespeedzengyi = -0.2f;
  zombie.zengshang = 0.2f;
  zombie.is_burn = true;
  manager->enemy_zengyi.hp = 0.5f;
  manager->enemy_zengyi.attack = 0.25f;
  auto& again = spawn(0, {-7, 2}, false);
  EXPECT_EQ(&again, &zombie) << "the parked monster is reused";
  EXPECT_TRUE(body->active_self());
  EXPECT_TRUE(parked(0).empty());
  EXPECT_FLOAT_EQ(again.max_hp, 1.5f * static_cast<float>(monster_row(0).max_hp));
  EXPECT_FLOAT_EQ(again.hp, 1.5f * static_cast<float>(monster_row(0).max_hp));
  EXPECT_FLOAT_EQ(again.attack, 1.25f * static_cast<float>(monster_row(0).attack));
  EXPECT_EQ(again.movespeedzengyi, 0);
  EXPECT_EQ(again.zengshang, 0);
  EXPECT_FALSE(again.is_burn);
  EXPECT_TRUE(again.can_move);
  EXPECT_EQ(body->position().xy(), vec2(-7, 2));
  EXPECT_EQ(manager->enemy_count, 1);
}

TEST_F(enemy_test, the_distance_rule_removes_once_without_kill_experience_or_pool) {
  // The limit lies between 29 and 31 units, so one ordinary monster stands on each side of it, and
  // a boss stands beyond it to show the exemption.
  auto& far = spawn(0, {31, 0});
  auto& boss = spawn(4, {-31, 0});
  auto& near = spawn(0, {29, 0});
  for (auto* e : {&far, &boss, &near}) {
    // Makes the distance check due at once instead of after seconds of frames.
    e->distance_check_timer = 5.01f;
    e->attack_timer = e->attack_speed;  // expires on the next step
  }
  far.hp = 0;  // removal wins over death: no kill
  // The reference turns false when its object is destroyed. The plain C++ reference would dangle
  // by then, so this is taken before the frame.
  platform::object_ref<platform::game_object> far_ref = &far.owner();
  world.frame(0.06f);  // three fixed steps before the destroy takes effect
  // Three were spawned and one removed. A removal repeated in each of the three steps would have
  // brought the count down to 0.
  EXPECT_EQ(manager->enemy_count, 2);
  EXPECT_EQ(manager->kill_monster_num, 0);
  EXPECT_TRUE(all<exp_point>().empty());
  EXPECT_FALSE(far_ref) << "culled monsters are destroyed";
  EXPECT_TRUE(parked(0).empty());
  EXPECT_TRUE(boss.owner().active_self()) << "bosses are never culled";
  EXPECT_TRUE(near.owner().active_self());
}

TEST_F(enemy_test, the_252nd_experience_point_is_not_dropped_but_the_kill_counts) {
  ASSERT_EQ(exp_point::num, 0);
  // A grid of 40 per row from x = -14 and y = 9 upwards, clear of the player's circle so that none
  // is picked up. The last point, i = 250, lands at x = -7, y = 15.
  for (int i = 0; i < 251; ++i)
    world.instantiate(*manager->exp_point, {static_cast<float>(i % 40) * 0.7f - 14, 9 + static_cast<float>(i / 40), 0});
  EXPECT_EQ(exp_point::num, 251);
  spawn(0, {4, 0}).hp = -1;
  frames(1);
  EXPECT_EQ(manager->kill_monster_num, 1);
  EXPECT_EQ(exp_point::num, 251);
  // Brings the number out down to 250, the highest at which a kill still drops a point. That drop
  // makes 251, so the total can pass 250 by one.
  world.destroy(all<exp_point>().front()->owner());
  frames(1);
  EXPECT_EQ(exp_point::num, 250);
  spawn(0, {4, 0}).hp = -1;
  frames(1);
  EXPECT_EQ(manager->kill_monster_num, 2);
  EXPECT_EQ(exp_point::num, 251) << "with 250 points out one more is dropped";
}

TEST_F(enemy_test, burning_ticks_only_while_burning) {
  struct burn_case {
    std::vector<int32_t> talents;
    int steps, ticks, tick;
  };
  // A tick falls on each multiple of 50 steps, so 150 steps give 3 ticks and 300 give 6. Talent 14
  // raises a tick from 3 to 4 and talent 15 doubles the length; with both, 6 x 4 = 24 hp are lost.
  const burn_case cases[] = {{{}, 150, 3, 3}, {{14}, 150, 3, 4}, {{15}, 300, 6, 3}, {{14, 15}, 300, 6, 4}};
  for (const auto& c : cases) {
    player().player_deskill = c.talents;
    // The monster parked at the end of one case is handed out again in the next, so old numbers
    // would be counted against the same object.
    hud->last_pain_nums.clear();
    auto& m = spawn(0, {8, 0});
    m.hp = 1000;
    m.burn_timer = 49;  // not burning: the multiple of 50 does nothing
    frames(1);
    EXPECT_EQ(m.hp, 1000);
    m.is_burn = true;
    m.burn_timer = 0;
    // Stops one step short to pin the end exactly: the last step both deals the final tick and
    // clears the burn.
    frames(c.steps - 1);
    EXPECT_TRUE(m.is_burn);
    frames(1);
    EXPECT_FALSE(m.is_burn);
    EXPECT_FLOAT_EQ(m.hp, 1000.0f - static_cast<float>(c.ticks * c.tick));
    const auto shown = pain_numbers_on(m.owner());
    ASSERT_EQ(shown.size(), static_cast<size_t>(c.ticks));
    for (int32_t n : shown) EXPECT_EQ(n, c.tick);
    frames(60);
    EXPECT_FLOAT_EQ(m.hp, 1000.0f - static_cast<float>(c.ticks * c.tick)) << "the burn is over";
    m.hp = -1;
    frames(1);
  }
}

TEST_F(enemy_test, a_burn_tick_below_zero_kills_at_the_next_step_with_experience) {
  auto& m = spawn(0, {8, 0});
  m.hp = 2;
  m.is_burn = true;
  // The next step reaches 50 and ticks for 3, leaving 2 - 3 = -1. The step that deals the tick
  // does not end the monster, hence the second frame below.
  m.burn_timer = 49;
  frames(1);
  EXPECT_FLOAT_EQ(m.hp, -1);
  EXPECT_TRUE(m.owner().active_self());
  frames(1);
  EXPECT_FALSE(m.owner().active_self());
  EXPECT_EQ(manager->kill_monster_num, 1);
  EXPECT_EQ(all<exp_point>().size(), 1u);
}

TEST_F(enemy_test, a_boss_kill_opens_the_talent_choice_without_stopping_the_game) {
  spawn(5, {8, 0}).hp = -5;
  frames(1);
  EXPECT_EQ(hud->deskill_plane_open_count, 1);
  // A level-up opens the same choice but sets the time scale to 0; a boss kill must leave it at 1.
  EXPECT_EQ(world.time().time_scale, 1.0f);
}

TEST_F(enemy_test, monsters_chase_face_their_way_and_pause_after_a_real_bump) {
  auto& right = spawn(0, {6, 0.0f}, false);
  auto& left = spawn(4, {-8, 0}, false);
  frames(3);
  EXPECT_LT(right.this_r->velocity().x, 0);
  EXPECT_NEAR(right.this_r->velocity().magnitude(), monster_row(0).movespeed * 0.1f, 1e-3f) << "movespeed x 0.1";
  EXPECT_EQ(right.owner().local_scale(), vec3(-1, 1, 1));
  // Turning flips only the sign of x. A boss is larger than 1, so a turn that wrote plain 1 or -1
  // would shrink it.
  EXPECT_EQ(left.owner().local_scale(), left.origon_size);
  EXPECT_GT(left.origon_size.x, 1.0f);

  // Two monsters dropped onto each other touch through the physics and stop chasing for 0.5 s.
  auto& a = spawn(1, {0, 8}, false);
  auto& b = spawn(1, {0.3f, 8}, false);
  frames(2);
  EXPECT_TRUE(a.is_bis);
  EXPECT_TRUE(b.is_bis);
  EXPECT_FALSE(a.can_move);
  // Holds the index of the first step at which the monster may move again. The pause is 25 steps;
  // with the bump in step 1 it ends in step 26, which is i = 23 after the two steps already run.
  // If it never ends, -1 fails the check.
  int resumed = -1;
  for (int i = 0; i < 40 && resumed < 0; ++i) {
    frames(1);
    if (a.can_move) resumed = i;
  }
  EXPECT_NEAR(resumed, 23, 2) << "the pause lasts 0.5 s of game time";
}

TEST_F(enemy_test, bosses_fire_an_aimed_shot_or_a_fan_of_three) {
  auto& rock = spawn(4, {10, 0});
  auto& hydra = spawn(5, {-10, 0});
  rock.attack_timer = rock.attack_speed;
  hydra.attack_timer = hydra.attack_speed;
  frames(1);
  std::vector<launcher_survivor_mode*> aimed, fan;
  // Both bosses fire in the same step, so the attacker tells their shots apart.
  for (auto* l : all<launcher_survivor_mode>()) (l->attacker.get() == &rock ? aimed : fan).push_back(l);
  ASSERT_EQ(aimed.size(), 1u);
  ASSERT_EQ(fan.size(), 3u);
  const vec2 to_player_from_rock = platform::direction_towards({10, 0}, player().owner().position().xy());
  EXPECT_NEAR(aimed[0]->director.x, to_player_from_rock.x, 1e-4f);
  EXPECT_NEAR(aimed[0]->director.y, to_player_from_rock.y, 1e-4f);
  EXPECT_EQ(aimed[0]->attack, 40);
  EXPECT_EQ(aimed[0]->speed, 6);
  EXPECT_FLOAT_EQ(aimed[0]->during, 2.5f);
  EXPECT_EQ(aimed[0]->launcher_from, game_library::creature_team::enemy);
  const vec2 base = platform::direction_towards({-10, 0}, player().owner().position().xy());
  const float turns[3] = {-15, 0, 15};
  // Compared index by index, so the shots must also be created in the order -15, 0, 15 degrees.
  for (size_t i = 0; i < 3; ++i) {
    const vec2 want = platform::rotate_degrees(base, turns[i]);
    EXPECT_NEAR(fan[i]->director.x, want.x, 1e-4f);
    EXPECT_NEAR(fan[i]->director.y, want.y, 1e-4f);
    EXPECT_EQ(fan[i]->speed, 5);
    EXPECT_FLOAT_EQ(fan[i]->during, 4);
    EXPECT_NEAR(fan[i]->owner().rotation(), platform::signed_angle(want), 1e-3f);
  }
  EXPECT_EQ(rock.attack_timer, 0);
}

TEST_F(enemy_test, a_monster_on_top_of_the_player_gets_no_direction_and_no_nan) {
  // With no distance to the player the direction has zero length, and dividing by that length
  // would spread NaN into the velocity and the shot.
  auto& m = spawn(4, player().owner().position().xy(), false);
  m.attack_timer = m.attack_speed;
  frames(1);
  const vec2 v = m.this_r->velocity();
  EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y));
  for (auto* l : all<launcher_survivor_mode>()) EXPECT_FALSE(std::isnan(l->director.x));
}

TEST_F(enemy_test, the_circle_auras_apply_on_entry_and_undo_on_exit_for_talents_held_then) {
  auto& m = spawn(0, {6, 0});
  player().player_deskill = {talent::vulnerability_aura, talent::slowing_aura};
  m.owner().set_position({1.5f, 0, 0});
  frames(2);
  EXPECT_FLOAT_EQ(m.movespeedzengyi, -0.2f);
  EXPECT_FLOAT_EQ(m.zengshang, 0.2f);
  m.owner().set_position({6, 0, 0});
  frames(2);
  EXPECT_FLOAT_EQ(m.movespeedzengyi, 0);
  EXPECT_FLOAT_EQ(m.zengshang, 0);
  // Changed while the monster is outside, so the next entry reads the new list: the slowing
  // applies again and zengshang stays 0.
  player().player_deskill = {talent::slowing_aura};
  m.owner().set_position({1.5f, 0, 0});
  frames(2);
  EXPECT_FLOAT_EQ(m.movespeedzengyi, -0.2f);
  EXPECT_FLOAT_EQ(m.zengshang, 0);
}

// Every monster the pool makes has its parking slot from the start: a crowd that dies in one step
// (a grenade's blast, a shotgun volley) parks without growing the pool's queue.
TEST_F(enemy_test, a_crowd_dying_at_once_parks_without_growing_the_pool) {
  std::vector<survivor_enemy*> crowd;
  for (int i = 0; i < 40; ++i)
    crowd.push_back(&spawn(0, {6.0f + 0.1f * static_cast<float>(i % 8), 1.0f * static_cast<float>(i / 8)}));
  // Read before the first death, so growth during the mass parking shows up as a difference.
  const size_t capacity = parked(0).capacity();
  EXPECT_GE(capacity, crowd.size());
  for (survivor_enemy* e : crowd) e->hp = -1;
  frames(1);
  ASSERT_EQ(parked(0).size(), crowd.size());
  EXPECT_EQ(parked(0).capacity(), capacity) << "the queue grew while the crowd parked";
}
