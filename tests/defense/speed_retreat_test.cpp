// The battle's time controls and ways out: the speed cycle with and without a four-speed coupon,
// the pause, the coupon question, the retreat offer every 20th wave, the gold each way out credits
// and the view drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/battle_fixture.hpp"
#include "platform/camera.hpp"
#include "platform/camera_follow.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "scenes/pain_room_scene.hpp"

using namespace platform;

namespace {

// Drives the battle through its HUD: a test saves a coupon count, starts a battle or the room,
// clicks objects by path, then reads back labels, the manager's fields, the time factor and the
// save. The chosen speed is kept in game_speed, apart from the factor the world runs at, which a
// pause or a lost battle holds at zero, so the tests look at both. Wave ends are forced by writing
// the manager's fields and running frames until it closes the wave itself. The loops over rows
// begin a new battle for each row.
const char* const coupon_plane = "battle_hud/four_speed_plane";
const char* const fall_back_plane = "battle_hud/fall_back_plane";

class speed_retreat_test : public battle_fixture {
 protected:
  // Saves `coupons` four-speed coupons, then starts the battle (or the damage-test room).
  void start_with_coupons(int coupons, bool room = false) {
    // The save is written before the start, because the battle decides from it whether to ask the
    // coupon question. Loading first keeps the other saved values, such as the coins, as they
    // were.
    player_data p = player_data::load();
    p.four_speed_paper = coupons;
    player_data::save(p);
    if (room) start_room();
    else start_battle();
  }
  std::string shown_text(const std::string& path) const {
    game_object* o = world->find(path);
    if (!o) return "(hidden)";
    auto* t = o->get_component<ui_text>();
    return t ? t->text : "(no text)";
  }
  bool shown(const std::string& path) const { return world->find(path) != nullptr; }
  std::string speed_label() const { return shown_text("battle_hud/game_speed_button/label"); }
  // Call this only while the battle HUD is up: the found object is used directly, without the null
  // check that shown_text makes.
  std::string pause_icon() const { return world->find("battle_hud/stop_button/icon")->get_component<ui_image>()->icon; }
  // Lets wave `number` end now with `gold` in hand: nobody left, the end armed, the next
  // once-a-second run closes it.
  void end_wave(int number, int gold) {
    // A wave_timer of 10 is past the three runs a wave needs before it may end and well below the
    // quick-clear limit, so the end also pays the 2 bonus gold. Sixty frames bound the wait. A
    // failed assertion here leaves only this helper, and the calling test goes on.
    game_manager& m = manager();
    m.wave = number;
    m.is_start_wave = true;
    m.wave_end_check = true;
    m.wave_timer = 10;
    m.glod_coin = gold;
    for (int i = 0; i < 60 && m.is_start_wave; ++i) frames(1);
    ASSERT_FALSE(m.is_start_wave) << "wave " << number << " did not end";
  }
  // Reads the save anew on each call, so a test sees what was really written and not a value held
  // in memory.
  int32_t saved_coins() const { return player_data::load().glod_coin; }
};

TEST_F(speed_retreat_test, the_speed_cycles_through_four_only_with_a_coupon_spent) {
  struct row {
    int coupons;
    bool spend;
    std::vector<float> cycle;
    std::vector<std::string> labels;
  };
  const row rows[] = {
      {0, false, {2, 1, 2}, {"x2", "x1", "x2"}},
      {2, false, {2, 1, 2}, {"x2", "x1", "x2"}},  // the question declined
      {2, true, {2, 4, 1, 2}, {"x2", "x4", "x1", "x2"}},
  };
  for (const row& r : rows) {
    start_with_coupons(r.coupons);
    ASSERT_EQ(speed_label(), "x1");
    // With no coupons there is no question to answer, so the first row goes straight to the speed
    // button.
    if (r.coupons > 0) click(std::string(coupon_plane) + (r.spend ? "/confirm" : "/cancel"));
    EXPECT_FALSE(shown(coupon_plane)) << "either answer puts the question away";
    for (size_t i = 0; i < r.cycle.size(); ++i) {
      click("battle_hud/game_speed_button");
      EXPECT_EQ(manager().game_speed, r.cycle[i]) << r.coupons << " coupons, press " << i;
      EXPECT_EQ(speed(), r.cycle[i]) << "the game runs at the chosen speed";
      EXPECT_EQ(speed_label(), r.labels[i]);
    }
    // The factor must also reach the simulation. Every row ends at x2, so ten frames have to add
    // 20 fixed steps, two a frame.
    const int64_t steps = world->time().fixed_step_count;
    frames(10);
    EXPECT_EQ(world->time().fixed_step_count - steps, 10 * static_cast<int64_t>(r.cycle.back()));
    world->time().time_scale = 1;
  }
}

TEST_F(speed_retreat_test, the_coupon_question_tells_the_count_and_the_answer_spends_one) {
  struct row {
    int coupons;
    bool asked;
  };
  for (row r : {row{0, false}, row{1, true}, row{3, true}}) {
    start_with_coupons(r.coupons);
    ASSERT_EQ(shown(coupon_plane), r.asked) << r.coupons << " coupons";
    if (!r.asked) continue;
    EXPECT_EQ(shown_text(std::string(coupon_plane) + "/text"),
              "你要在本局游戏使用四倍券吗(你现在有" + std::to_string(r.coupons) + "个四倍券)");
    EXPECT_FALSE(manager().is_four_speed);
    click(std::string(coupon_plane) + "/confirm");
    EXPECT_TRUE(manager().is_four_speed);
    EXPECT_EQ(player_data::load().four_speed_paper, r.coupons - 1) << "one coupon spent through the save";
  }
  // Declining spends nothing.
  start_with_coupons(2);
  click(std::string(coupon_plane) + "/cancel");
  EXPECT_EQ(player_data::load().four_speed_paper, 2);
}

TEST_F(speed_retreat_test, the_room_runs_at_four_fold_speed_without_asking_for_a_coupon) {
  start_with_coupons(2, true);
  EXPECT_FALSE(shown(coupon_plane));
  EXPECT_TRUE(manager().is_four_speed);
  // From x1 the first press gives x2 and the second x4. Without is_four_speed the second would
  // fall back to x1.
  click("battle_hud/game_speed_button");
  click("battle_hud/game_speed_button");
  EXPECT_EQ(speed(), 4.0f);
  EXPECT_EQ(player_data::load().four_speed_paper, 2);
  world->time().time_scale = 1;
}

TEST_F(speed_retreat_test, a_pause_keeps_the_factor_at_zero_while_the_speed_changes) {
  start_with_coupons(0);
  game_manager& m = manager();
  EXPECT_EQ(pause_icon(), "pause-button");
  click("battle_hud/stop_button");
  // Pausing sets the running factor to zero but leaves game_speed alone, which is why the speed
  // button can still change the choice below.
  EXPECT_TRUE(m.is_stop_time);
  EXPECT_EQ(speed(), 0.0f);
  EXPECT_EQ(pause_icon(), "play-button");
  const int64_t steps = world->time().fixed_step_count;
  click("battle_hud/game_speed_button");
  EXPECT_EQ(m.game_speed, 2.0f);
  EXPECT_EQ(speed_label(), "x2");
  EXPECT_EQ(speed(), 0.0f) << "still paused";
  frames(20);
  EXPECT_EQ(world->time().fixed_step_count, steps) << "no step while paused";
  click("battle_hud/stop_button");
  EXPECT_EQ(speed(), 2.0f) << "resumes at the speed chosen meanwhile";
  EXPECT_EQ(pause_icon(), "pause-button");
  world->time().time_scale = 1;
}

TEST_F(speed_retreat_test, a_battle_that_is_over_stays_stopped_whatever_the_pause_and_speed_do) {
  start_with_coupons(0);
  creature* base = manager().hero_mainbase->get_component<creature>();
  base->hp = 0;
  frames(1);
  ASSERT_EQ(speed(), 0.0f);
  // Two presses switch the pause on and off again. Resuming would normally restore the chosen
  // speed, and so would the speed button, so both paths must respect the end of the battle.
  click("battle_hud/stop_button");
  click("battle_hud/stop_button");
  click("battle_hud/game_speed_button");
  EXPECT_EQ(speed(), 0.0f);
  world->time().time_scale = 1;
}

TEST_F(speed_retreat_test, the_retreat_is_offered_after_every_twentieth_wave) {
  for (int wave : {19, 20, 21, 40, 60}) {
    start_with_coupons(0);
    end_wave(wave, 1234);
    EXPECT_EQ(shown(fall_back_plane), wave % 20 == 0) << "wave " << wave;
    if (wave % 20 != 0) continue;
    // The offer is a tenth of the gold with the fraction dropped: 1234 / 10 = 123.
    EXPECT_EQ(shown_text(std::string(fall_back_plane) + "/text"), "现在撤退可以带走123金币，是否选择撤退？");
    EXPECT_EQ(manager().glod_coin, 1236) << "the quick clear's 2 gold come after the offer";
  }
}

TEST_F(speed_retreat_test, the_offer_closes_when_the_next_wave_starts) {
  start_with_coupons(0);
  end_wave(20, 500);
  ASSERT_TRUE(shown(fall_back_plane));
  // The pool is emptied before the click so that wave 21, which is no boss wave, brings no
  // attackers.
  manager().enemy_pool.clear();  // a wave without spawns
  click("battle_hud/wave_button");
  EXPECT_FALSE(shown(fall_back_plane));
  // Declining also puts it away.
  end_wave(40, 500);
  click(std::string(fall_back_plane) + "/cancel");
  EXPECT_FALSE(shown(fall_back_plane));
}

TEST_F(speed_retreat_test, each_way_out_credits_its_share_of_1234_gold_and_resets_the_speed) {
  struct row {
    bool room;
    bool retreat;
    int credited;
  };
  // The menu pays less than the retreat: 1234 / 10 = 123, and 123 x 0.3 = 36.9, cut to 36. The
  // room pays nothing either way.
  for (row r : {row{false, true, 123}, row{false, false, 36}, row{true, true, 0}, row{true, false, 0}}) {
    start_with_coupons(0, r.room);
    // Credits are measured as a difference, so coins already in the save do not matter.
    const int32_t before = saved_coins();
    click("battle_hud/game_speed_button");
    ASSERT_EQ(speed(), 2.0f);
    if (r.room) {
      // A wave cannot end while an enemy stands, so the room's dummy has to be gone before
      // end_wave is called.
      manager().enemys[0]->hp = -1;  // the dummy goes, as at the first wave
      frames(1);
    }
    if (r.retreat) {
      // With interest the gold grows after the offer; the retreat pays what it announced.
      manager().get_gold_coin_wave_end = 0.2f;
      // The end adds 2 and then interest: 1236 x 1.2 is about 1483. A share worked out at the
      // confirm would be 148, so the expected 123 proves that the announced sum is the one paid.
      end_wave(20, 1234);
      ASSERT_GT(manager().glod_coin, 1234);
      click(std::string(fall_back_plane) + "/confirm");
    } else {
      manager().glod_coin = 1234;
      click("battle_hud/return_menu_button");
    }
    EXPECT_EQ(saved_coins() - before, r.credited)
        << (r.room ? "room, " : "battle, ") << (r.retreat ? "retreat" : "menu");
    // The speed is back to 1 at once, before any frame runs. The change of scene needs the frame
    // after it.
    EXPECT_EQ(speed(), 1.0f);
    frames(1);
    EXPECT_EQ(world->active_scene_name(), "start");
  }
}

TEST_F(speed_retreat_test, a_press_on_the_background_drags_the_view) {
  struct row {
    vec2 press;  // canvas pixels
    bool flower;
    vec3 moved;  // camera movement after the pointer went 80 right and 40 up
  };
  // The view moves against the pointer at 40 pixels a unit: 80 right and 40 up give -2 and -1. A
  // press on a control, or a camera that follows something, must leave it where it was.
  const row rows[] = {
      {{700, 600}, false, {-2, -1, 0}},  // open field: the background
      {{960, 70}, false, {0, 0, 0}},     // the wave button
      {{500, 595}, false, {0, 0, 0}},    // the soldier panel, off its entries
      {{700, 600}, true, {0, 0, 0}},     // the camera follows something
  };
  for (const row& r : rows) {
    start_with_coupons(0);
    // The camera follows the base at the origin, where it stands: a follow that keeps it still.
    if (r.flower) camera_follow::of_main_camera(*world)->set_follow_target(manager().hero_mainbase.get());
    // One frame lets the manager take note of the follow before the press.
    frames(1);
    ASSERT_EQ(manager().have_flower, r.flower) << "the follow tells the battle";
    camera* cam = world->main_camera();
    const vec3 start = cam->owner().local_position();
    input_state& in = world->input();
    in.mouse_position = r.press;
    in.mouse_down[0] = in.mouse_held[0] = true;
    frames(1);
    in.mouse_position = r.press + vec2{40, 20};
    frames(1);
    in.mouse_position = r.press + vec2{80, 40};
    frames(1);
    in.mouse_held[0] = false;
    in.mouse_up[0] = true;
    frames(1);
    // The pointer moves far on after the release. The movement is measured only afterwards, so a
    // drag that failed to stop would show up in it.
    in.mouse_position = r.press + vec2{400, 400};
    frames(1);
    const vec3 moved = cam->owner().local_position() - start;
    EXPECT_NEAR(moved.x, r.moved.x, 1e-4) << r.press.x << ", " << r.press.y;
    EXPECT_NEAR(moved.y, r.moved.y, 1e-4) << r.press.x << ", " << r.press.y;
    EXPECT_FALSE(manager().is_drag_screen) << "the release ends the drag";
  }
}

}  // namespace
