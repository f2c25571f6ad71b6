/*
 * Checks the texts the player reads during a run and on the selection screen, first as plain
 * functions and then on a live HUD. The pure formatters turn a number into text or markup and are
 * tested at the values where the result changes. The live tests set fields of the player, the
 * weapon and the run, let a frame pass and read the widgets, as the HUD copies that state once per
 * frame. Damage numbers go the other way: a call creates them at once, as children of the HUD.
 */
#include <string>
#include <vector>

#include "run_fixture.hpp"
#include "survivor/survivor_arm.hpp"

namespace {

TEST(hud_text, time_left_and_magazine_formats) {
  struct time_case {
    int32_t seconds_left;
    const char* text;
  };
  // The argument is the time left, not the time played: 645 is 10 * 60 + 45, so "10:45". Both
  // parts are padded to two digits.
  for (const time_case c : {time_case{720, "12:00"}, time_case{0, "00:00"}, time_case{645, "10:45"},
                            time_case{9, "00:09"}, time_case{60, "01:00"}})
    EXPECT_EQ(survivor_ui_manager::time_text(c.seconds_left), c.text) << c.seconds_left;
  struct bullet_case {
    int32_t now, max;
    const char* text;
  };
  // Two digits is the least width, not the most: 8 becomes "08", while 120 is shown in full.
  for (const bullet_case c :
       {bullet_case{8, 30, "08  |  30"}, bullet_case{0, 6, "00  |  06"}, bullet_case{120, 120, "120  |  120"}})
    EXPECT_EQ(survivor_ui_manager::bullet_text(c.now, c.max), c.text);
}

TEST(hud_text, coins_show_five_digits_with_grey_leading_zeros) {
  struct coin_case {
    int32_t coins;
    const char* text;
  };
  // Only the padding is grey. 7 gets four zeros in front, 10 gets three, and 0 keeps its own digit
  // outside the tag. With five digits there is nothing to pad and the tag is left out.
  for (const coin_case c :
       {coin_case{7, "<color=#919191>0000</color>7"}, coin_case{0, "<color=#919191>0000</color>0"},
        coin_case{10, "<color=#919191>000</color>10"}, coin_case{999, "<color=#919191>00</color>999"},
        coin_case{9999, "<color=#919191>0</color>9999"}, coin_case{12345, "12345"}})
    EXPECT_EQ(survivor_select_character_ui::coin_markup(c.coins), c.text) << c.coins;
}

TEST(hud_text, accuracy_words_follow_the_spread) {
  struct word_case {
    float stability;
    const char* word;
  };
  // A value on a limit belongs to the more accurate word: 15.01 is still in the worst group, 15 is
  // not. The same holds at 5, 2.5 and 0, and negative spreads count as 0.
  for (const word_case c :
       {word_case{16, "难以驾驭"}, word_case{15.01f, "难以驾驭"}, word_case{15, "不太精准"},
        word_case{5.01f, "不太精准"}, word_case{5, "较精准"}, word_case{2.51f, "较精准"}, word_case{2.5f, "精准"},
        word_case{0.01f, "精准"}, word_case{0, "十分精准"}, word_case{-3, "十分精准"}})
    EXPECT_EQ(survivor_select_character_ui::stability_word(c.stability), c.word) << c.stability;
}

class hud_live_test : public run_fixture {};

TEST_F(hud_live_test, the_hud_shows_the_run_as_it_goes) {
  start_run();
  survivor_arm* arm = player()->this_arm.get();
  ASSERT_NE(arm, nullptr);
  arm->max_bullet_num = 30;
  arm->now_bullet_num = 8;
  player()->hp = 57.5f;
  player()->level = 4;
  // The timer counts down from 720, so at this second it reads "00:00".
  run()->game_time = 720;
  frames(1);
  EXPECT_EQ(text_at("Canvas/timer_ui"), "00:00");
  EXPECT_EQ(text_at("Canvas/bullet_num_text"), "08  |  30");
  EXPECT_EQ(text_at("Canvas/hp_text"), "58");
  EXPECT_EQ(text_at("Canvas/level_text"), "LV 4");
  // The text shows whole points, 58, while the slider keeps the exact 57.5.
  EXPECT_FLOAT_EQ(hud()->hp_slider->value(), 57.5f);
  EXPECT_FLOAT_EQ(hud()->hp_slider->max_value, player()->final_max_hp());
  player()->hp = -3;           // a hit below zero shows as 0
  world->frame(0.02f * 0.5f);  // no fixed step: the player does not react yet
  // The field itself is raised to 0, not just the text, so later readers of hp see no negative
  // value either.
  EXPECT_EQ(player()->hp, 0);
  EXPECT_EQ(text_at("Canvas/hp_text"), "0");
}

TEST_F(hud_live_test, the_auto_aim_button_switches_and_says_so) {
  start_run();
  EXPECT_FALSE(hud()->is_auto_attack);
  click("Canvas/auto_attack_button");
  EXPECT_TRUE(hud()->is_auto_attack);
  EXPECT_EQ(text_at("Canvas/auto_attack_button/label"), "已开启");
  click("Canvas/auto_attack_button");
  EXPECT_FALSE(hud()->is_auto_attack);
  EXPECT_EQ(text_at("Canvas/auto_attack_button/label"), "已关闭");
}

TEST_F(hud_live_test, damage_numbers_are_made_under_the_hud_and_follow_their_target) {
  start_run();
  auto& monster = survivor_mode_enemy_object_pool::instance->creat_enemy(0, {3, 2, 0});
  auto& other = survivor_mode_enemy_object_pool::instance->creat_enemy(0, {-3, 2, 0});
  hud()->pain_num_creat(monster, 25, false);
  hud()->pain_num_creat(other, 60, true);
  EXPECT_EQ(hud()->pain_num_count, 2);
  ASSERT_EQ(hud()->last_pain_nums.size(), 2u);
  // The newest entry is at the back, here the critical hit of 60.
  EXPECT_EQ(hud()->last_pain_nums.back().pain, 60);
  EXPECT_TRUE(hud()->last_pain_nums.back().is_crit);
  auto numbers = world->find_objects_of_type<survivor_pain_num>();
  // Has to stop the test on failure, because numbers[0] is read below.
  ASSERT_EQ(numbers.size(), 2u);
  for (auto* n : numbers) EXPECT_EQ(n->owner().parent(), &hud()->owner());
  EXPECT_EQ(numbers[0]->owner().get_component<platform::ui_text>()->text, "25");
  frames(1);
  // Under every other HUD element.
  EXPECT_EQ(hud()->owner().child(0)->get_component<survivor_pain_num>() != nullptr, true);
}

}  // namespace
