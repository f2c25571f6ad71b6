/*
 * Drives the player's weapon through its final values, firing, reloading, aiming and talents. Most
 * tests set the weapon's fields and the fire input, then step frames and watch the magazine, where
 * a lost round marks a shot; some call the weapon's methods directly. SetUp turns auto-aim on
 * before the run starts, so holding fire shoots once there is a target in reach. An empty magazine
 * clears can_change_bullet on the next frame, and the flag returns together with the full
 * magazine.
 */
#include <functional>

#include "data/talent.hpp"
#include "platform/animator.hpp"
#include "survivor/survivor_mode_change_bullet.hpp"
#include "survivor_fixture.hpp"

using platform::vec2;
using platform::vec3;
namespace talent = game_library::talent;

class weapon_test : public survivor_fixture {
 protected:
  void SetUp() override {
    survivor_fixture::SetUp();
    hud->is_auto_attack = true;  // these tests aim on auto from the first frame
    start_run();
  }
  int shots_made() { return ordinary_bullet_object_pool_survivor_mode::instance->created(); }
  // Frames until the magazine loses a round (at most `limit`); returns false if it never does.
  bool until_shot(int limit = 100) {
    // A refill changes the count too, so a caller that begins during a reload would get true
    // without a shot.
    const int32_t before = arm().now_bullet_num;
    for (int i = 0; i < limit; ++i) {
      frames(1);
      if (arm().now_bullet_num != before) return true;
    }
    return false;
  }
};

TEST_F(weapon_test, final_values_combine_the_table_with_bonuses_and_talents) {
  struct final_case {
    const char* name;
    std::function<void(game_library::zengyi&)> bonus;
    std::vector<int32_t> talents;
    float attack, interval;
    int32_t through;
    float speed, crit, crit_pro, stability, reload;
    int32_t magazine;
  };
  using Z = game_library::zengyi;
  const final_case cases[] = {
      {"table values", [](Z&) {}, {}, 10, 0.5f, 1, 16, 1.5f, 0.1f, 2, 2, 25},
      {"bonuses",
       [](Z& z) {
         // Percentages apply before flat values: attack is 10 * 1.2 + 2 = 14, and the magazine is
         // 25 * 1.5 + 3 = 40.5, cut to 40. The interval shrinks to 0.5 * (1 - 0.3) = 0.35, and
         // speed grows to 16 * 1.25 = 20.
         z.attack = 0.2f;
         z.attack_value = 2;
         z.attack_speed = 0.3f;
         z.through_num = 3;
         z.bullet_move_speed = 0.25f;
         z.crit = 0.5f;
         z.crit_pro = 0.05f;
         z.stability = 1;
         z.change_bullet_speed = 1;
         z.change_bullet_speed_value = 0.5f;
         z.light_weapons_bullet_add = 0.5f;
         z.light_weapons_bullet_add_value = 3;
       },
       {},
       14,
       0.35f,
       4,
       20,
       2.0f,
       0.15f,
       3,
       0.5f,
       40},
      {"attack speed capped at 0.8", [](Z& z) { z.attack_speed = 0.9f; }, {}, 10, 0.1f, 1, 16, 1.5f, 0.1f, 2, 2, 25},
      {"magazine +50%", [](Z& z) { z.light_weapons_bullet_add = 0.5f; }, {}, 10, 0.5f, 1, 16, 1.5f, 0.1f, 2, 2, 37},
      {"spread never below 0", [](Z& z) { z.stability = -5; }, {}, 10, 0.5f, 1, 16, 1.5f, 0.1f, 0, 2, 25},
      {"talent 4", [](Z& z) { z.crit = 9; }, {4}, 10, 0.5f, 1, 16, 2.5f, 0.1f, 2, 2, 25},
      {"talent 38 overrides",
       [](Z& z) {
         // Two large bonuses and talent 4 are present, so a crit of 3 and a chance of 0.15 show
         // that talent 38 sets them aside.
         z.crit = 9;
         z.crit_pro = 0.5f;
       },
       {4, 38},
       10,
       0.5f,
       1,
       16,
       3,
       0.15f,
       2,
       2,
       25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fixed base values keep the expected numbers apart from the weapon table. The same weapon and
    // player serve all cases, so bonuses and talents are replaced for each one.
    survivor_arm& a = arm();
    a.attack = 10;
    a.attack_speed = 0.5f;
    a.through_num = 1;
    a.speed = 16;
    a.crit = 1.5f;
    a.crit_pro = 0.1f;
    a.stability = 2;
    a.change_bullet_time = 2;
    a.max_bullet_num = 25;
    player().this_zengyi = {};
    c.bonus(player().this_zengyi);
    player().player_deskill = c.talents;
    EXPECT_FLOAT_EQ(a.final_attack(), c.attack);
    EXPECT_FLOAT_EQ(a.final_attack_speed(), c.interval);
    EXPECT_EQ(a.final_throughnum(), c.through);
    EXPECT_FLOAT_EQ(a.final_speed(), c.speed);
    EXPECT_FLOAT_EQ(a.final_crit(), c.crit);
    EXPECT_FLOAT_EQ(a.final_crit_pro(), c.crit_pro);
    EXPECT_FLOAT_EQ(a.final_stability(), c.stability);
    EXPECT_FLOAT_EQ(a.final_change_bullet_speed(), c.reload);
    EXPECT_EQ(a.final_bullet_num(), c.magazine);
  }
}

TEST_F(weapon_test, the_weapon_reads_its_table_row_and_starts_full) {
  EXPECT_EQ(arm().id, 0);
  EXPECT_GT(arm().attack, 0);
  // Full means the final magazine size, with bonuses counted, and not the bare table value.
  EXPECT_EQ(arm().now_bullet_num, arm().final_bullet_num());
  EXPECT_EQ(arm().owner().parent(), &player().owner());
  EXPECT_FLOAT_EQ(arm().owner().local_position().y, -0.17f);
}

TEST_F(weapon_test, fire_empty_reload_cycle) {
  no_crit();
  // Enough health to outlast the test, as auto-aim fires at nothing once its target is dead.
  spawn(0, {6, 0}).hp = 1e6f;
  arm().max_bullet_num = arm().now_bullet_num = 3;
  arm().attack_speed = 0.1f;
  arm().change_bullet_time = 0.3f;
  input().mouse_held[0] = true;
  ASSERT_TRUE(until_shot());
  ASSERT_TRUE(until_shot());
  ASSERT_TRUE(until_shot());
  EXPECT_EQ(arm().now_bullet_num, 0);
  EXPECT_EQ(shots_made(), 3);
  EXPECT_TRUE(arm().can_change_bullet) << "the last round fires normally";
  // Fire is released first, so the reload that follows comes from the empty magazine and not from
  // the input.
  input().mouse_held[0] = false;
  frames(1);
  EXPECT_FALSE(arm().can_change_bullet) << "the next frame starts the reload, fire held or not";
  auto* bar = player().change_bullet_ui_gameobject.get();
  EXPECT_TRUE(bar->active_self());
  auto* reload_bar = bar->get_component<survivor_mode_change_bullet>();
  // The frame that begins the reload does not yet count time off the bar.
  EXPECT_FLOAT_EQ(reload_bar->timer, 0.3f);
  input().mouse_held[0] = true;
  frames(7);
  // 7 frames are 0.14 s of 0.3 s, a share of about 0.47, which the tolerance covers.
  EXPECT_NEAR(reload_bar->fill(), 0.5f, 0.08f);
  EXPECT_NEAR(bar->child(0)->local_scale().x, reload_bar->fill(), 1e-5f);
  EXPECT_EQ(arm().now_bullet_num, 0) << "no shot during a reload";
  int waited = 7;  // frames since the one that began the reload
  // The limit of 30 ends the loop if the reload does not finish; 0.3 s at 0.02 s a frame is 15.
  while (!arm().can_change_bullet && waited < 30) {
    frames(1);
    ++waited;
  }
  EXPECT_EQ(waited, 15) << "0.3 s after the reload began";
  EXPECT_EQ(arm().now_bullet_num, 3);
  EXPECT_FALSE(bar->active_self());
  EXPECT_TRUE(until_shot());
}

TEST_F(weapon_test, a_reload_of_zero_or_less_refills_on_the_next_frame) {
  // The flat bonus is taken off a reload time of 1 s, which gives 0 and -4. Both must still pass
  // through the reload state for a frame and not hang there.
  for (float minus : {1.0f, 5.0f}) {
    SCOPED_TRACE(minus);
    arm().change_bullet_time = 1;
    player().this_zengyi.change_bullet_speed_value = minus;
    arm().now_bullet_num = 2;
    arm().to_change_bullet();
    EXPECT_FALSE(arm().can_change_bullet);
    frames(1);
    EXPECT_EQ(arm().now_bullet_num, arm().final_bullet_num());
    EXPECT_TRUE(arm().can_change_bullet);
  }
}

TEST_F(weapon_test, a_manual_reload_needs_a_partial_magazine_and_no_reload_running) {
  // A reload runs as a sequence in the world, so the number of sequences tells whether one began.
  // A full magazine adds none, one missing round adds one, and a second call during the reload
  // adds no other.
  const size_t idle = world.running_sequences();
  arm().to_change_bullet();
  EXPECT_TRUE(arm().can_change_bullet);
  EXPECT_EQ(world.running_sequences(), idle);
  arm().now_bullet_num -= 1;
  arm().to_change_bullet();
  EXPECT_EQ(world.running_sequences(), idle + 1);
  arm().to_change_bullet();
  EXPECT_EQ(world.running_sequences(), idle + 1);
}

TEST_F(weapon_test, firing_slows_the_player_until_0_2_s_after_the_last_shot) {
  spawn(0, {6, 0}).hp = 1e6f;
  arm().attack_speed = 0.1f;
  input().mouse_held[0] = true;
  ASSERT_TRUE(until_shot());
  EXPECT_TRUE(arm().is_attack_slow);
  EXPECT_FLOAT_EQ(player().this_zengyi.move_speed, -0.7f);
  // If the slowdown were added for each shot, the second would bring it to -1.4.
  ASSERT_TRUE(until_shot());
  EXPECT_FLOAT_EQ(player().this_zengyi.move_speed, -0.7f) << "applied once";
  input().mouse_held[0] = false;
  // 9 frames are 0.18 s, just short of the 0.2 s limit, and 2 more make 0.22 s, just past it. The
  // slowdown must then be taken back in full.
  frames(9);
  EXPECT_TRUE(arm().is_attack_slow);
  frames(2);
  EXPECT_FALSE(arm().is_attack_slow);
  EXPECT_FLOAT_EQ(player().this_zengyi.move_speed, 0);
}

TEST_F(weapon_test, auto_aim_takes_the_nearest_monster_within_100_units) {
  hud->is_auto_attack = true;
  input().mouse_held[0] = true;
  frames(30);
  EXPECT_FALSE(arm().auto_target) << "no monster: no target";
  EXPECT_EQ(shots_made(), 0) << "and no shot";
  EXPECT_EQ(arm().owner().local_rotation(), 0) << "the aim stays";

  // The earlier monsters stay in place, so each new one has to win against them. This one is 10
  // units out of reach.
  auto& beyond = spawn(0, {0, 110});
  beyond.hp = 1e6f;
  frames(30);
  EXPECT_FALSE(arm().auto_target);
  EXPECT_EQ(shots_made(), 0);

  auto& far = spawn(0, {-50, 0});
  far.hp = 1e6f;
  frames(30);
  EXPECT_EQ(arm().auto_target.get(), &far.owner());
  EXPECT_GT(shots_made(), 0);
  EXPECT_EQ(player().owner().local_scale().x, -1) << "aiming left mirrors the player";

  // Distances are 5 for this one and about 4.47 for the next, while the current target is 50 away.
  // A living target is thus given up for a closer one.
  auto& near = spawn(0, {3, 4});
  auto& nearer = spawn(0, {-2, -4});
  near.hp = nearer.hp = 1e6f;
  frames(30);
  EXPECT_EQ(arm().auto_target.get(), &nearer.owner());
  // A target that dies is dropped at once.
  nearer.hp = 0;
  // Two frames leave time for the death to be handled and a new target to be picked, the one at 5
  // units and not the one at 50.
  frames(2);
  EXPECT_EQ(arm().auto_target.get(), &near.owner());
}

TEST_F(weapon_test, manual_aim_turns_the_gun_and_mirrors_player_bar_and_circle) {
  hud->is_auto_attack = false;
  auto* circle = player().exp_circle.get();
  player().change_exp_circle_size(0.5f);
  // The screen centre is at 960, 540 and 100 pixels make a unit: (460 - 960) / 100 = -5.
  input().mouse_position = {460, 540};  // 5 units left of the camera
  frames(1);
  EXPECT_EQ(player().owner().local_scale(), vec3(-1, 1, 1));
  EXPECT_EQ(player().change_bullet_ui_gameobject->local_scale(), vec3(-1, 1, 1));
  // Size 0.5 gives a scale of 1.5. Mirroring flips the sign of x alone, so the size must survive
  // it.
  EXPECT_EQ(circle->local_scale(), vec3(-1.5f, 1.5f, 1));
  EXPECT_TRUE(circle->get_component<platform::animator>()->get_bool("dao"));
  const vec2 v = vec2{-5, 0} - arm().owner().position().xy();
  // Mirroring the player already turns the gun to the left, so half a turn comes off the angle.
  // Aiming almost straight left gives an angle near 180 and leaves a small rotation.
  EXPECT_NEAR(arm().owner().local_rotation(), platform::signed_angle(v) - 180, 1e-3f);
  input().mouse_position = {1460, 1040};
  frames(1);
  EXPECT_EQ(player().owner().local_scale(), vec3(1, 1, 1));
  EXPECT_EQ(circle->local_scale(), vec3(1.5f, 1.5f, 1));
  EXPECT_FALSE(circle->get_component<platform::animator>()->get_bool("dao"));
  const vec2 w = vec2{5, 5} - arm().owner().position().xy();
  EXPECT_NEAR(arm().owner().local_rotation(), platform::signed_angle(w), 1e-3f);
}

TEST_F(weapon_test, on_the_phone_the_right_stick_decides_the_fire_wish) {
  input().android = true;
  spawn(0, {6, 0}).hp = 1e6f;
  auto* stick = hud->right_handle.get();
  const int32_t full = arm().now_bullet_num;
  // Counts from the start of the test, so each phase compares with the sum so far. A reload in
  // between would refill the magazine and upset it.
  auto spent = [&] { return full - arm().now_bullet_num; };
  hud->is_auto_attack = true;
  frames(20);
  EXPECT_EQ(spent(), 0) << "auto mode with the stick untouched fires nothing";
  // In auto mode touching the stick is enough and its direction does not matter. Manual mode,
  // further down, has the stick still held but fires only once a direction is set.
  stick->is_use_handel = true;
  frames(20);
  const int auto_shots = spent();
  EXPECT_GT(auto_shots, 0);
  hud->is_auto_attack = false;
  frames(20);
  EXPECT_EQ(spent(), auto_shots) << "manual mode needs a direction";
  stick->direction = {0, 1};
  frames(20);
  EXPECT_GT(spent(), auto_shots);
}

TEST_F(weapon_test, reload_talent_3_and_last_round_talent_11) {
  player().player_deskill = {talent::reload_kills_monster, talent::last_round_bonus};
  auto& victim = spawn(0, {6, 0});
  victim.hp = 1e6f;
  // With one round left, the first shot is also the last of the magazine and takes the 1.5 bonus.
  // It is the one projectile in the scene, so front() finds it.
  arm().now_bullet_num = 1;
  arm().attack_speed = 0.1f;
  input().mouse_held[0] = true;
  ASSERT_TRUE(until_shot());
  launcher_survivor_mode* shot = all<launcher_survivor_mode>().front();
  EXPECT_FLOAT_EQ(shot->attack, arm().final_attack() * 1.5f);
  // The frame after the last round begins the reload, and the reload talent acts at its start,
  // without waiting for the refill.
  frames(1);
  EXPECT_FALSE(arm().can_change_bullet);
  EXPECT_EQ(victim.hp, -1) << "the only monster is slain by the reload";
}

// Stands apart from weapon_test, whose SetUp has already started a run with the pistol.
class special_weapon_test : public survivor_fixture {};

// The flamethrower spends its fuel as rounds and fires no pooled bullet: its flame does the work.
TEST_F(special_weapon_test, the_flamethrower_spends_rounds_but_fires_no_bullet) {
  hud->is_auto_attack = true;
  start_run(0, game_library::survivor_mode_arm_type::flamethrower);
  survivor_enemy& target = spawn(0, {2, 0});
  target.hp = 1e6f;
  input().mouse_held[0] = true;
  const int32_t full = arm().now_bullet_num;
  frames(40);
  EXPECT_EQ(arm().id, 6);
  EXPECT_LT(arm().now_bullet_num, full);
  // Health lost while the bullet pool has created nothing must come from the flame.
  EXPECT_LT(target.hp, 1e6f);
  EXPECT_EQ(ordinary_bullet_object_pool_survivor_mode::instance->created(), 0);
}
