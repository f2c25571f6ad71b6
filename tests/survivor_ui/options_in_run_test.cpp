// The settings tab's options inside a run: damage numbers off, and the keys chosen for the controls.
#include <string>

#include "run_fixture.hpp"
#include "save/game_settings.hpp"
#include "session/game_options.hpp"
#include "survivor/survivor_arm.hpp"

namespace options_in_run_cases {

class options_in_run_test : public run_fixture {
 protected:
  // Saves the options and starts the application again, so the session reads them as a player's start does.
  void restart_with(const game_settings& s) {
    game_settings::save(s);
    new_world(true);
  }
  void press(const std::string& key) {
    world->input().keys_held.insert(key);
    world->input().keys_down.insert(key);
    frames(1);
    world->input().keys_held.erase(key);
  }
};

TEST_F(options_in_run_test, without_damage_numbers_hits_are_counted_but_no_number_floats_up) {
  game_settings s;
  s.show_pain_num = false;
  restart_with(s);
  start_run();
  auto& monster = survivor_mode_enemy_object_pool::instance->creat_enemy(0, {3, 2, 0});
  hud()->pain_num_creat(monster, 10, false);
  hud()->pain_num_creat(monster, 12, true);
  EXPECT_EQ(hud()->pain_num_count, 2);
  EXPECT_EQ(hud()->last_pain_nums.size(), 2u);
  EXPECT_TRUE(world->find_objects_of_type<survivor_pain_num>(true).empty());
  // With the default they float up as ever.
  restart_with(game_settings{});
  start_run();
  auto& other = survivor_mode_enemy_object_pool::instance->creat_enemy(0, {3, 2, 0});
  hud()->pain_num_creat(other, 10, false);
  EXPECT_EQ(world->find_objects_of_type<survivor_pain_num>(true).size(), 1u);
}

TEST_F(options_in_run_test, the_chosen_keys_work_the_run_and_the_old_ones_do_not) {
  game_settings s;
  s.controls[game_settings::reload] = "e";
  s.controls[game_settings::auto_aim] = "t";
  s.controls[game_settings::pause_run] = "k";
  s.controls[game_settings::fire] = "space";
  s.controls[game_settings::move_up] = "i";
  restart_with(s);
  start_run();
  EXPECT_EQ(world->input().axis_keys[0], "i") << "the window's axes use the chosen key";
  survivor_arm* arm = player()->this_arm.get();
  ASSERT_NE(arm, nullptr);
  arm->now_bullet_num = 1;  // a magazine with room for a reload
  press("r");
  EXPECT_TRUE(arm->can_change_bullet) << "the default key no longer reloads";
  press("e");
  EXPECT_FALSE(arm->can_change_bullet) << "a reload runs";
  press("q");
  EXPECT_FALSE(hud()->is_auto_attack);
  press("t");
  EXPECT_TRUE(hud()->is_auto_attack);
  press("k");
  EXPECT_EQ(speed(), 0);
  EXPECT_EQ(hud()->shown_panel(), survivor_ui_manager::panel::pause);
  press("e");  // the run's keys rest while it is paused
  press("t");
  EXPECT_TRUE(hud()->is_auto_attack);
  press("k");
  EXPECT_EQ(speed(), 1);
  press("escape");  // Escape pauses whatever key pause has
  EXPECT_EQ(speed(), 0);
  press("escape");
  EXPECT_EQ(speed(), 1);
}

TEST_F(options_in_run_test, a_fire_key_shoots_as_the_left_button_does) {
  game_settings s;
  s.controls[game_settings::fire] = "space";
  restart_with(s);
  start_run();
  survivor_arm* arm = player()->this_arm.get();
  ASSERT_NE(arm, nullptr);
  const int32_t full = arm->now_bullet_num;
  world->input().mouse_position = {1500, 540};  // aim to the right
  frames(10);
  EXPECT_EQ(arm->now_bullet_num, full) << "nothing held, nothing fired";
  world->input().keys_held.insert("space");
  frames(20);
  EXPECT_LT(arm->now_bullet_num, full);
  world->input().keys_held.erase("space");
}

}  // namespace options_in_run_cases
