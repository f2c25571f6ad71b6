/*
 * Drives runs to their end and checks what follows: the score and coins, the map a victory opens,
 * the restart, and the revive paid for with a coin that an ad can supply. A test sets the clock
 * and counters directly, lets frames pass so that the game notices the death or the time limit,
 * then clicks the panels' buttons and reads the saved player data back. Values meant for the save
 * are written before start_run(), and the kills and level that feed the score before the run ends.
 */
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

const std::string reward_plane = "Canvas/reward_plane";
const std::string relife_plane = "Canvas/relife_plane";
const std::string ad_plane = "Canvas/ad_plane";

class run_end_test : public run_fixture {
 protected:
  // Puts the run at second `s` (the clock goes on from there).
  void at_second(int32_t s) {
    run()->game_time = s;
    // 50 steps make a second, and the two fields have to agree: 719 s is step 35950, so 50 more
    // steps reach 720.
    run()->game_timer = s * 50;
  }
  // Goes through a real step, so the death is found by the game itself. A failed ASSERT leaves
  // this helper but not the test that called it.
  void die() {
    player()->hp = 0;
    frames(1);
    ASSERT_TRUE(player()->is_dead);
    ASSERT_TRUE(shown(reward_plane));
  }
  // Starts from the stored data, so the fields not named here keep their values.
  void set_save(int32_t relife_coin, int32_t ad_num) {
    player_data p = player_data::load();
    p.relife_coin = relife_coin;
    p.ad_num = ad_num;
    player_data::save(p);
  }
  // Death, then the revive offer from the end panel.
  void die_and_open_revive() {
    die();
    click(reward_plane + "/open_relife_button");
    ASSERT_TRUE(shown(relife_plane));
  }
  // The ad's length in steps of 0.02 s, with 2 more as a margin for rounding and for the step that
  // hands over the reward. The ad has to play on although the player is down and speed() is 0.
  void watch_ad_to_the_end() { frames(static_cast<int>(survivor_ui_manager::ad_seconds / 0.02f) + 2); }
};

TEST_F(run_end_test, a_death_at_100_s_with_level_3_and_40_kills_scores_290_and_pays_29_coins) {
  start_run();
  at_second(100);
  run()->kill_monster_num = 40;
  player()->level = 3;
  die();
  EXPECT_EQ(speed(), 0);
  EXPECT_EQ(text_at(reward_plane + "/reward_plane_title"), "生存失败");
  EXPECT_EQ(text_at(reward_plane + "/survivour_timer_text"), "01:40");
  EXPECT_EQ(text_at(reward_plane + "/survivour_timer_level"), "3");
  EXPECT_EQ(text_at(reward_plane + "/kill_enemy_text"), "40");
  // 100 s + 40 kills + 50 x level 3 = 290; the coins are a tenth of it.
  EXPECT_EQ(text_at(reward_plane + "/reward_text"), "290");
  click(reward_plane + "/reward_button");
  EXPECT_EQ(player_data::load().glod_coin, 29);
  frames(1);
  EXPECT_TRUE(shown("Canvas/select_character/start_button")) << "back to the selection";
  EXPECT_EQ(speed(), 1);
}

// Time runs out in the middle of a step: monsters that fall later in that same step (a burn, a
// blast, a shot already on its way) still count, and the panel and the coins paid show that count.
TEST_F(run_end_test, kills_in_the_step_the_time_runs_out_count_on_the_panel_and_in_the_coins) {
  start_run();
  at_second(719);
  // 719 x 50 + 49 = 35999, one step short of 720 x 50.
  run()->game_timer += 49;  // the next step reaches 12:00
  run()->kill_monster_num = 40;
  player()->level = 3;
  auto& pool = *survivor_mode_enemy_object_pool::instance;
  std::vector<survivor_enemy*> falling;
  for (int i = 0; i < 3; ++i)
    falling.push_back(pool.creat_enemy(0, {8.0f + static_cast<float>(i), 3, 0}).get_component<survivor_enemy>());
  // The monsters are out of health but not yet counted, so they fall in the very step that ends
  // the run. That makes 40 + 3 = 43 kills and 720 + 43 + 150 = 913 points, worth 91 coins.
  for (survivor_enemy* e : falling) e->hp = -1;
  frames(1);
  ASSERT_TRUE(shown(reward_plane));
  EXPECT_EQ(text_at(reward_plane + "/reward_plane_title"), "生存成功");
  const int32_t shown_score = std::stoi(text_at(reward_plane + "/reward_text"));
  EXPECT_EQ(run()->kill_monster_num, 43);
  EXPECT_EQ(text_at(reward_plane + "/kill_enemy_text"), "43");
  EXPECT_EQ(survivor_ui_manager::score(run()->game_time, run()->kill_monster_num, player()->level), shown_score);
  click(reward_plane + "/reward_button");
  EXPECT_EQ(player_data::load().glod_coin, shown_score / 10);
}

TEST_F(run_end_test, every_way_to_the_end_panel_pays_once) {
  struct pay_case {
    const char* what;
    bool give_up_first;  // reach the end panel a second time through the revive offer
    bool click_restart;  // press the second collect button in the same frame
  };
  for (const pay_case c :
       {pay_case{"one panel, both buttons", false, true}, pay_case{"second panel, one button", true, false},
        pay_case{"second panel, both buttons", true, true}}) {
    new_world();
    start_run();
    at_second(100);
    run()->kill_monster_num = 40;
    player()->level = 3;
    die();
    if (c.give_up_first) {
      click(reward_plane + "/open_relife_button");
      click(relife_plane + "/return_button");
      ASSERT_TRUE(shown(reward_plane)) << c.what;
      // The panel has now opened twice. A second listener on a button would run its action twice
      // for one click, so opening again must not add to the one already there.
      EXPECT_EQ(hud()->reward_button->listener_count(), 1u) << c.what;
      EXPECT_EQ(hud()->restart_button->listener_count(), 1u) << c.what;
    }
    click(reward_plane + "/reward_button");
    // The first button has settled the run, so the second must refuse the click in the same frame,
    // before the scene has changed.
    if (c.click_restart) { EXPECT_FALSE(world->ui().simulate_click(*world->find(reward_plane + "/restart_button"))); }
    EXPECT_EQ(player_data::load().glod_coin, 29) << c.what;
    EXPECT_FALSE(session()->is_special) << c.what;
    hud()->get_reward(290);  // a late call pays nothing either
    frames(1);
    EXPECT_EQ(player_data::load().glod_coin, 29) << c.what;
  }
}

TEST_F(run_end_test, only_the_first_victory_on_map_0_unlocks_map_1) {
  struct map_case {
    int32_t map;
    int32_t end_second;  // second the run ends at (720: victory)
    int victories;
    std::vector<int32_t> maps_after;
  };
  // The second victory must not add map 1 again, a victory on map 1 opens nothing, and a death one
  // second before the end does not count as a victory.
  for (const map_case& c :
       {map_case{0, 720, 1, {0, 1}}, map_case{0, 720, 2, {0, 1}}, map_case{1, 720, 1, {0}}, map_case{0, 719, 1, {0}}}) {
    new_world();
    for (int v = 0; v < c.victories; ++v) {
      if (v > 0) {
        click(reward_plane + "/reward_button");
        frames(1);
      }
      // Set before the start and again after it, so that the run has this map both while it begins
      // and when it ends, whatever start_run() does to the field.
      run()->map_id = c.map;
      start_run();
      run()->map_id = c.map;
      if (c.end_second == 720) {
        at_second(719);
        frames(50);
        EXPECT_EQ(text_at(reward_plane + "/reward_plane_title"), "生存成功");
        EXPECT_FALSE(shown(reward_plane + "/open_relife_button")) << "no revive after a victory";
      } else {
        // die() takes one step, which leaves the clock at 719, so the run ends as a defeat.
        at_second(c.end_second);
        die();
      }
    }
    EXPECT_EQ(player_data::load().survivour_map_lock, c.maps_after)
        << "map " << c.map << ", end " << c.end_second << ", " << c.victories << " runs";
  }
}

TEST_F(run_end_test, restart_starts_the_same_character_and_weapon_at_once) {
  start_run(2, 3);
  die();
  click(reward_plane + "/restart_button");
  // Gives the scene time to load again; the new run must begin without a visit to the selection.
  frames(3);
  EXPECT_FALSE(shown("Canvas/select_character"));
  ASSERT_NE(player(), nullptr);
  EXPECT_EQ(run()->player_id, 2);
  EXPECT_EQ(static_cast<int>(run()->arm_type), 3);
  EXPECT_TRUE(run()->game_is_start);
  EXPECT_FALSE(session()->is_special);
  EXPECT_FALSE(player()->is_dead);
}

TEST_F(run_end_test, the_daily_ad_quota_allows_the_third_ad_and_refuses_the_fourth) {
  struct ad_case {
    int32_t watched_today;
    bool allowed;
  };
  // The cases lie around the limit of 3: with 2 watched the next ad is allowed and brings the
  // count to 3, with 3 it is refused.
  for (const ad_case c : {ad_case{0, true}, ad_case{2, true}, ad_case{3, false}}) {
    new_world();
    set_save(0, c.watched_today);
    start_run();
    die_and_open_revive();
    click(relife_plane + "/relife_button");  // no coin: the ad panel instead
    ASSERT_TRUE(shown(ad_plane));
    EXPECT_EQ(text_at(ad_plane + "/now_ad_num"), "今日已看广告：" + std::to_string(c.watched_today) + "/3");
    click(ad_plane + "/to_ad_button");
    if (!c.allowed) {
      EXPECT_EQ(notice(), "今日看广告已达到上限");
      // Waits the full length of an ad although it was refused, to show that no reward arrives
      // late.
      watch_ad_to_the_end();
      EXPECT_EQ(player_data::load().ad_num, c.watched_today);
      EXPECT_EQ(player_data::load().relife_coin, 0);
      EXPECT_TRUE(shown(ad_plane));
      continue;
    }
    EXPECT_EQ(notice(), "假装在看广告");
    click(ad_plane + "/to_ad_button");  // a second press while it plays does nothing
    watch_ad_to_the_end();
    EXPECT_EQ(player_data::load().ad_num, c.watched_today + 1);
    // One ad gives 2 coins. 4 here, or a count raised by 2, would mean that the second press had
    // started another ad.
    EXPECT_EQ(player_data::load().relife_coin, 2);
    EXPECT_EQ(notice(), "获得2*复活币");
    EXPECT_TRUE(shown(relife_plane));
    EXPECT_FALSE(shown(ad_plane));
    EXPECT_EQ(text_at(relife_plane + "/relife_coin_num_text"), "复活币：2");
    EXPECT_FALSE(shown(relife_plane + "/ad_button"));
    EXPECT_EQ(speed(), 0);
  }
}

TEST_F(run_end_test, the_clock_stands_still_while_the_player_is_down) {
  start_run();
  at_second(715);
  die_and_open_revive();
  click(relife_plane + "/ad_button");
  click(ad_plane + "/to_ad_button");
  click("Canvas/stop_button");  // neither a pause click nor the ad's wait resumes the run
  watch_ad_to_the_end();
  click("Canvas/stop_button");
  // 10 s more would bring 715 to 725, past the end at 720. A clock that ran on would turn this
  // defeat into a victory and open map 1, which the last two checks rule out.
  frames(50 * 10);
  EXPECT_EQ(run()->game_time, 715);
  EXPECT_EQ(speed(), 0);
  click(relife_plane + "/return_button");
  EXPECT_EQ(text_at(reward_plane + "/reward_plane_title"), "生存失败");
  EXPECT_EQ(player_data::load().survivour_map_lock, std::vector<int32_t>{0});
}

TEST_F(run_end_test, a_revive_clears_monsters_within_18_units_but_spares_bosses) {
  set_save(1, 0);
  start_run();
  auto& pool = *survivor_mode_enemy_object_pool::instance;
  // A plain monster and a boss both stand at 10 units, so their different fates come from the kind
  // and not the distance; the third, at 19, is just out of reach.
  auto* near = pool.creat_enemy(0, {10, 0, 0}).get_component<survivor_enemy>();
  auto* boss = pool.creat_enemy(4, {0, 10, 0}).get_component<survivor_enemy>();
  auto* far = pool.creat_enemy(1, {-19, 0, 0}).get_component<survivor_enemy>();
  die_and_open_revive();
  // Read after the death, so that whatever that frame did to them stays out of the comparison.
  const float boss_hp = boss->hp, far_hp = far->hp;
  click(relife_plane + "/relife_button");
  EXPECT_EQ(near->hp, -1);
  EXPECT_EQ(boss->hp, boss_hp);
  EXPECT_EQ(far->hp, far_hp);
  EXPECT_FALSE(player()->is_dead);
  EXPECT_TRUE(player()->is_relife);
  EXPECT_EQ(player()->hp, player()->final_max_hp());
  EXPECT_EQ(player()->wudi_timer, 0);
  EXPECT_EQ(player_data::load().relife_coin, 0);
  EXPECT_EQ(speed(), 1);
  EXPECT_FALSE(shown(relife_plane));
  EXPECT_FALSE(shown(reward_plane));
  // The revive sets the health to -1 at once, but the kill is counted in a later step, so the
  // count is taken before the frames that follow.
  const int32_t kills = run()->kill_monster_num;
  frames(2);
  EXPECT_EQ(run()->kill_monster_num, kills + 1);
  const int32_t t = run()->game_time;
  // 50 steps cross exactly one full second, wherever in a second the step counter stands.
  frames(50);
  EXPECT_EQ(run()->game_time, t + 1) << "the run goes on";
}

}  // namespace
