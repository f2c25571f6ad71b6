// The settings tab's options inside a run: damage numbers off, the keys chosen for the controls,
// auto-fire, auto-aim kept from the last run and the health bar at the character.
#include <string>

#include "run_fixture.hpp"
#include "save/game_settings.hpp"
#include "session/game_options.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_hp_bar.hpp"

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

// Auto-fire: with auto-aim on, a monster in reach is shot at with no fire input; without the switch
// (the default), or with auto-aim off, nothing held fires nothing.
TEST_F(options_in_run_test, auto_fire_shoots_whenever_auto_aim_has_a_target) {
  struct fire_case {
    bool auto_fire, auto_aim, fires;
  };
  for (const fire_case& c :
       {fire_case{false, true, false}, fire_case{true, false, false}, fire_case{true, true, true}}) {
    SCOPED_TRACE(testing::Message() << "auto-fire " << c.auto_fire << ", auto-aim " << c.auto_aim);
    game_settings s;
    s.auto_fire = c.auto_fire;
    restart_with(s);
    start_run();
    run()->enemy_max_num = 0;  // only the monster put there
    EXPECT_EQ(hud()->auto_fire, c.auto_fire);
    if (c.auto_aim) click("Canvas/auto_attack_button");
    survivor_arm* arm = player()->this_arm.get();
    ASSERT_NE(arm, nullptr);
    const int32_t full = arm->now_bullet_num;
    frames(20);
    EXPECT_EQ(arm->now_bullet_num, full) << "no monster: nothing to fire at";
    auto& monster = survivor_mode_enemy_object_pool::instance->creat_enemy(0, {4, 0, 0});
    monster.get_component<survivor_enemy>()->can_move = false;
    frames(40);
    EXPECT_EQ(arm->now_bullet_num < full, c.fires);
  }
}

// Keep auto-aim: a run starts with auto-aim as the last run left it; without the switch every run
// starts with it off, as ever.
TEST_F(options_in_run_test, auto_aim_can_start_as_the_last_run_left_it) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "not kept");
    game_settings s;
    s.keep_auto_aim = keep;
    restart_with(s);
    start_run();
    EXPECT_FALSE(hud()->is_auto_attack) << "a first run starts with it off";
    click("Canvas/auto_attack_button");
    EXPECT_TRUE(game_settings::load().last_auto_aim) << "the run's last state is kept";
    new_world(true);
    start_run();
    EXPECT_EQ(hud()->is_auto_attack, keep);
    EXPECT_EQ(text_at("Canvas/auto_attack_button/label"), keep ? "已开启" : "已关闭") << "the button says so";
  }
}

// The health bar under the character follows its health and reads left to right whichever way the
// character faces; the switch off hides it.
TEST_F(options_in_run_test, the_health_bar_at_the_character_follows_its_health) {
  start_run();
  platform::game_object* bar = world->find("player_0/hp_bar");
  ASSERT_NE(bar, nullptr);
  player()->hp = player()->final_max_hp() / 4;
  frames(1);
  EXPECT_FLOAT_EQ(bar->get_component<survivor_hp_bar>()->shown_fill, 0.25f);
  EXPECT_FLOAT_EQ(bar->child(0)->local_scale().x, 0.25f);
  player()->owner().set_local_scale({-1, 1, 1});  // aiming left
  frames(1);
  EXPECT_GT(bar->lossy_scale().x, 0) << "the bar does not turn with the character";
  game_settings s;
  s.show_hp_bar = false;
  restart_with(s);
  start_run();
  EXPECT_EQ(world->find("player_0/hp_bar"), nullptr) << "hidden by the switch";
}

}  // namespace options_in_run_cases
