/*
 * Checks the player's rules for damage, death, levels, experience, healing and movement by driving
 * the live survival scene. A test starts a run, writes talents, timers or health straight into the
 * player's fields, steps the world in 0.02 s frames and reads the outcome from the player, the HUD
 * or the physics body. Fields are written after start_run(), because that call sets up the run and
 * already steps one frame. Tests that loop over cases reload the scene for each one, which also
 * replaces the manager and HUD pointers.
 */
#include "data/talent.hpp"
#include "platform/collider2d.hpp"
#include "platform/light2d.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_slider.hpp"
#include "survivor_fixture.hpp"

using platform::vec2;
namespace talent = game_library::talent;

class player_test : public survivor_fixture {};

// Flat reductions come off before the percentage: multiplying first would give 30 x 0.9 - 15 = 12
// instead of 13.5. Health falls inside pain_player(), while the number waits for read_hits() and
// shows the raw 30.
TEST_F(player_test, hits_taken_are_reduced_by_character_and_talents_but_shown_in_full) {
  struct hit_case {
    int32_t player_id;
    std::vector<int32_t> talents;
    int32_t kind;
    float hp_lost;
  };
  const hit_case cases[] = {
      {2, {13, 21}, 0, 13.5f},                                         // (30 - 5 - 10) x 0.9
      {0, {}, 0, 30},          {0, {13}, 1, 20}, {2, {45}, 1, 12.5f},  // (30 - 5) x 0.5
      {2, {45}, 0, 25},                                                // kind 1 only
      {0, {13, 13}, 3, 20},                                            // held once or twice is the same
      {0, {13}, 2, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("character " + std::to_string(c.player_id) + " kind " + std::to_string(c.kind));
    reload();
    start_run(c.player_id);
    player().player_deskill = c.talents;
    auto& m = spawn(c.kind, {9, 9});
    m.attack = 30;
    player().hp = 100;
    const int before = hud->pain_num_count;
    m.pain_player(player());
    manager->read_hits();  // the number comes after the step
    EXPECT_FLOAT_EQ(player().hp, 100 - c.hp_lost);
    // Ends the test here if no number came, because back() on an empty list is undefined.
    ASSERT_EQ(hud->pain_num_count, before + 1);
    EXPECT_EQ(hud->last_pain_nums.back().pain, 30);
    EXPECT_EQ(hud->last_pain_nums.back().target.get(), &player().owner());
  }
}

// The hit sets wudi_timer to 0 and the timer counts up from there; 75 steps are 1.5 s. A second
// hit after 74 steps changes nothing, and the same hit one step later lands. The sprite's alpha of
// 0.75 lasts exactly as long as the protection.
TEST_F(player_test, a_hit_makes_the_player_invulnerable_for_75_steps) {
  start_run();
  auto& m = spawn(0, {9, 9});
  auto* sprite = player().owner().get_component<platform::sprite_renderer>();
  m.pain_player(player());
  const float after_first = player().hp;
  EXPECT_EQ(player().wudi_timer, 0);
  EXPECT_FLOAT_EQ(sprite->tint.a, 0.75f);
  frames(74);
  m.pain_player(player());
  EXPECT_EQ(player().hp, after_first);
  EXPECT_FLOAT_EQ(sprite->tint.a, 0.75f);
  frames(1);
  EXPECT_FLOAT_EQ(sprite->tint.a, 1.0f);
  m.pain_player(player());
  EXPECT_LT(player().hp, after_first);
}

TEST_F(player_test, a_monster_touching_the_player_hurts_it_through_the_contact) {
  start_run();
  const float full = player().hp;
  auto& m = spawn(0, {3, 0}, false);
  // Caps the chase at 200 frames (4 s), so a monster that never arrives fails the checks below
  // instead of hanging the test.
  int guard = 0;
  while (player().hp == full && guard++ < 200) frames(1);
  EXPECT_FLOAT_EQ(player().hp, full - m.attack);
  EXPECT_TRUE(m.is_bis) << "the bump pauses the monster too";
}

TEST_F(player_test, talent_35_keeps_one_hp_and_ten_seconds_below_ten_kill) {
  start_run();
  player().player_deskill = {talent::unyielding};
  auto& m = spawn(0, {9, 9});
  m.attack = 500;
  m.pain_player(player());
  EXPECT_EQ(player().hp, 1);
  // Nine full seconds below 10 hp are survived; the tenth kills.
  int steps = 0;
  // At 50 steps a second, death in the tenth second means more than 450 and at most 500 steps. The
  // cap of 2000 only ends the loop if the player never dies.
  while (!player().is_dead && steps < 2000) {
    frames(1);
    ++steps;
  }
  EXPECT_TRUE(player().is_dead);
  EXPECT_GT(steps, 450);
  EXPECT_LE(steps, 500);
  EXPECT_EQ(hud->reward_count, 1);
}

// Nine seconds low, one second at 50 hp, then eight seconds low. If the time added up, 9 + 8 = 17
// s would kill; the second above ten sets d_35_timer back to 0, so the last eight count alone.
TEST_F(player_test, talent_35_forgets_time_spent_above_ten) {
  start_run();
  player().player_deskill = {talent::unyielding};
  player().hp = 5;
  frames(450);
  player().hp = 50;
  frames(50);
  EXPECT_EQ(player().d_35_timer, 0);
  player().hp = 5;
  frames(400);
  EXPECT_FALSE(player().is_dead);
}

TEST_F(player_test, talent_37_gives_one_second_life) {
  start_run();
  player().player_deskill = {talent::second_life};
  // The timer holds the seconds left in which the second life can be used, so it must be above 0
  // when the health runs out.
  player().d_37_timer = 300;
  player().hp = 0;
  frames(1);
  EXPECT_FALSE(player().is_dead);
  EXPECT_FLOAT_EQ(player().hp, 40) << "100 x (1 - 0.6)";
  EXPECT_FLOAT_EQ(manager->summoner_zengyi.attack, 0.5f);
  EXPECT_FLOAT_EQ(player().this_zengyi.move_speed, 0.05f);
  // The life is spent by now, so the next fall to zero or below ends the run, and the HUD hears of
  // the end once.
  player().hp = -3;
  frames(1);
  EXPECT_TRUE(player().is_dead);
  EXPECT_EQ(hud->reward_count, 1);
}

TEST_F(player_test, talent_37_runs_out_after_300_seconds) {
  start_run();
  player().player_deskill = {talent::second_life};
  // Two seconds left are used up by the 100 frames below, before the health reaches 0.
  player().d_37_timer = 2;
  frames(100);
  player().hp = 0;
  frames(1);
  EXPECT_TRUE(player().is_dead);
}

// The cost follows the current level: 7 x 0 + 5 = 5 points, then 12, then 19. Reaching it sets exp
// back to 0, so the single point added after the first level-up needs 11 more for the second.
// Calling add_exp() directly works even though the level-up has stopped the clock.
TEST_F(player_test, levels_need_seven_times_level_plus_five_points) {
  start_run(0);
  const float crit0 = player().this_zengyi.crit_pro;
  for (int i = 0; i < 4; ++i) player().add_exp();
  EXPECT_EQ(player().level, 0);
  player().add_exp();
  EXPECT_EQ(player().level, 1);
  EXPECT_EQ(player().exp, 0);
  EXPECT_EQ(hud->exp_slider->max_value, 12);
  EXPECT_EQ(hud->deskill_plane_open_count, 1);
  EXPECT_EQ(world.time().time_scale, 0) << "the talent choice stops the game";
  EXPECT_FLOAT_EQ(player().this_zengyi.crit_pro, crit0 + 0.01f);
  player().add_exp();
  EXPECT_EQ(player().exp, 1);
  for (int i = 0; i < 11; ++i) player().add_exp();
  EXPECT_EQ(player().level, 2);
  EXPECT_EQ(hud->exp_slider->max_value, 19);
}

TEST_F(player_test, level_ups_give_each_character_its_bonus) {
  start_run(2);
  const float max0 = player().final_max_hp();
  player().add_level();
  EXPECT_FLOAT_EQ(player().final_max_hp(), max0 + 2);
  EXPECT_EQ(manager->summoner_zengyi.attack, 0);
}

TEST_F(player_test, an_experience_point_counts_once) {
  start_run();
  auto* point = world.instantiate(*manager->exp_point, player().owner().position(), 0);
  world.frame(0.1f);  // five fixed steps before its destroy takes effect
  EXPECT_EQ(player().exp, 1);
  // The static count of live points has to fall with the destroyed point.
  EXPECT_EQ(exp_point::num, 0);
  EXPECT_TRUE(all<exp_point>().empty());

  // Even a second touch in the same frame counts nothing.
  point = world.instantiate(*manager->exp_point, {0, 6, 0}, 0);
  auto* e = point->get_component<exp_point>();
  // Passing the player's own collider to the handler by hand gives two touches with no frame
  // between them, so the point still exists at the second one; exp goes from 1 to 2, not 3.
  auto* body = player().owner().get_component<platform::circle_collider2d>();
  e->on_trigger_enter(*body);
  e->on_trigger_enter(*body);
  EXPECT_EQ(player().exp, 2);
}

TEST_F(player_test, experience_flies_to_the_player_once_it_touches_the_circle) {
  start_run();
  auto* point = world.instantiate(*manager->exp_point, {1.5f, 0, 0}, 0);  // inside the pickup circle
  auto* far_point = world.instantiate(*manager->exp_point, {6, 0, 0}, 0);
  frames(2);
  EXPECT_TRUE(point->get_component<exp_point>()->is_run);
  EXPECT_FALSE(far_point->get_component<exp_point>()->is_run);
  frames(10);
  EXPECT_EQ(player().exp, 1);
}

// The two points lie on either side of the distance limit, so exactly one goes. 249 frames stop
// just short of 5 s, and three more carry the points past their check.
TEST_F(player_test, a_lost_point_vanishes_after_its_five_second_check) {
  start_run();
  world.instantiate(*manager->exp_point, {26, 0, 0}, 0);
  world.instantiate(*manager->exp_point, {0, 24, 0}, 0);
  frames(249);
  EXPECT_EQ(exp_point::num, 2);
  frames(3);
  EXPECT_EQ(exp_point::num, 1);
}

TEST_F(player_test, regeneration_stops_at_the_maximum_and_negative_does_nothing) {
  start_run();
  player().recovery_hp = 5;
  // Starts 2 below the maximum with 5 to regain, so an unclamped heal would overshoot by 3.
  player().hp = player().final_max_hp() - 2;
  frames(50);
  EXPECT_EQ(player().hp, player().final_max_hp());
  player().recovery_hp = 0;
  player().this_zengyi.recovery_value = -5;
  player().hp = 50;
  frames(100);
  EXPECT_EQ(player().hp, 50);
}

TEST_F(player_test, talent_36_bonus_depends_on_the_final_maximum_hp) {
  start_run(0);  // 100 hp
  player().player_deskill = {talent::low_hp_speed};
  frames(100);
  EXPECT_EQ(player().this_zengyi.move_speed, 0) << "exactly 100 neither gains nor loses";
  // Brings the final maximum down to 90, below the threshold of 100.
  player().this_zengyi.hp_value = -10;
  frames(50);
  EXPECT_FLOAT_EQ(player().this_zengyi.move_speed, 0.05f);
  frames(100);
  EXPECT_FLOAT_EQ(player().this_zengyi.move_speed, 0.05f) << "applied once";
  player().this_zengyi.hp_value = 10;
  frames(50);
  EXPECT_FLOAT_EQ(player().this_zengyi.move_speed, 0);
}

TEST_F(player_test, talent_40_blasts_the_monsters_near_the_player) {
  for (bool strong : {false, true}) {
    reload();
    start_run();
    no_crit();
    player().player_deskill = strong ? std::vector<int32_t>{40, 39} : std::vector<int32_t>{40};
    auto& near = spawn(0, {2, 0});
    auto& far = spawn(0, {0, 4});
    // Lets 0.6 s pass, so the 0.5 s wait between blasts is over before the first point.
    frames(30);
    player().add_exp();
    const float full = static_cast<float>(monster_row(0).max_hp);
    EXPECT_FLOAT_EQ(near.hp, full - (strong ? 15 : 10));
    EXPECT_FLOAT_EQ(far.hp, full);
    player().add_exp();  // within 0.5 s: no second blast
    EXPECT_FLOAT_EQ(near.hp, full - (strong ? 15 : 10));
  }
}

// Without normalising, the diagonal would run at 5 x 1.41 = 7.07. The bonus is a fraction of the
// base speed: 5 x 1.2 = 6.
TEST_F(player_test, movement_is_normalised_and_follows_the_bonus) {
  start_run();
  input().horizontal = 1;
  input().vertical = 1;
  frames(1);
  auto* body = player().owner().get_component<platform::rigidbody2d>();
  EXPECT_NEAR(body->velocity().magnitude(), 5, 1e-4f);
  EXPECT_NEAR(body->velocity().x, body->velocity().y, 1e-5f);
  player().this_zengyi.move_speed = 0.2f;
  frames(1);
  EXPECT_NEAR(body->velocity().magnitude(), 6, 1e-4f);
}

// Mirroring is a negative x scale, so growth has to move away from zero: adding 0.5 plainly would
// shrink the width from -1 to -0.5.
TEST_F(player_test, the_pickup_circle_grows_while_mirrored) {
  start_run();
  auto* circle = player().exp_circle.get();
  circle->set_local_scale({-1, 1, 1});
  player().change_exp_circle_size(0.5f);
  EXPECT_EQ(circle->local_scale(), platform::vec3(-1.5f, 1.5f, 1));
}

TEST_F(player_test, only_the_dark_map_keeps_the_player_light_and_it_follows_the_circle) {
  for (int32_t map : {0, 1}) {
    SCOPED_TRACE(map);
    reload();
    start_run(0, game_library::survivor_mode_arm_type::Pistol, map);
    auto* light = player().exp_circle->get_component_in_children<platform::light2d>();
    if (map == 0) {
      frames(1);
      EXPECT_EQ(player().exp_circle->get_component_in_children<platform::light2d>(), nullptr);
      continue;
    }
    ASSERT_NE(light, nullptr);
    player().change_exp_circle_size(0.5f);
    // The light takes up the circle's new size during a frame, not inside the call above.
    frames(1);
    EXPECT_FLOAT_EQ(light->point_light_outer_radius, 9);
  }
}
