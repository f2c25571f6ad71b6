// The battle's goal with the defense entries open: the victory at wave 20 (what it pays, the map it
// opens, its panel), the waves that go on after it and what leaving then pays, the defeat's panel,
// the history rows and the report the menu shows after a retreat or a leave.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../common/battle_fixture.hpp"
#include "data/defense_map_textasset.hpp"
#include "defense/battle_progress.hpp"
#include "defense_ui/battle_result.hpp"
#include "platform/ui_button.hpp"
#include "save/run_history.hpp"

using namespace platform;

namespace {

// The path of the panel shown for a victory and for a defeat; its buttons and texts are looked up
// below it.
const std::string result_plane = "battle_hud/battle_result/result_plane";

// Plays battles with the defense entries open. Without that setting the battle's progress stays
// off and there is no victory, panel or history row, as the last test shows.
class battle_goal_test : public battle_fixture {
 protected:
  void SetUp() override {
    battle_fixture::SetUp();
    app_settings s = settings();
    s.defense_open = true;
    set_settings(s);
  }
  // Looks the progress up from the current manager at each call. A reference taken from it belongs
  // to one battle and has to be fetched again after another one starts.
  battle_progress& progress() {
    battle_progress* p = battle_progress::of(manager());
    EXPECT_NE(p, nullptr);
    return *p;
  }
  // Lets wave `number` end now with `gold` in hand (nobody left, the end armed).
  void end_wave(int number, int gold) {
    // Sets the state a wave has just before it ends and lets the game's own frames finish it, so
    // payment, panel and offers come from the real code. The gold matters because the payouts are
    // worked out from what is in hand at that moment.
    game_manager& m = manager();
    m.wave = number;
    m.is_start_wave = true;
    m.wave_end_check = true;
    m.wave_timer = 40;  // no quick-clear gold
    m.glod_coin = gold;
    // Leaves the loop as soon as the wave is over, with 60 frames as the limit so that a wave that
    // never ends fails the test and does not hang it.
    for (int i = 0; i < 60 && m.is_start_wave; ++i) frames(1);
    ASSERT_FALSE(m.is_start_wave) << "wave " << number << " did not end";
  }
  // A hidden object counts as not shown: the back-to-menu button turns false here once the panel
  // is closed.
  bool shown(const std::string& path) const { return world->find(path) != nullptr; }
  std::string text(const std::string& path) const {
    game_object* o = world->find(path, true);
    auto* t = o ? o->get_component<ui_text>() : nullptr;
    // A missing object or text gives a marker with its path, so a failed comparison says what was
    // not found.
    return t ? t->text : "<nothing at " + path + ">";
  }
  // Reads the coins from the save each time, so the tests see what was really written and not a
  // number held by the battle.
  static int32_t saved_coins() { return player_data::load().glod_coin; }
  static std::vector<run_history_entry> battles() { return run_history::load().of_mode("defense"); }
  static int32_t progress_rules_coins_per_wave() {
    return game_library::defense_map_textasset::row(game_library::defense_map_textasset::load(), 0).coins_per_wave;
  }
  // Taken from the map table, so changing a bonus there does not break the expected sums.
  static int32_t bonus(int32_t map) {
    return game_library::defense_map_textasset::row(game_library::defense_map_textasset::load(), map).victory_bonus;
  }
};

TEST_F(battle_goal_test, clearing_wave_20_wins_pays_at_once_and_opens_the_next_map) {
  start_battle(1, 2);
  // Payments are checked as a difference, so the coins already in the save do not matter.
  const int32_t before = saved_coins();
  end_wave(19, 500);
  EXPECT_FALSE(progress().won) << "wave 19 is not the goal";
  EXPECT_FALSE(shown(result_plane));
  // A tenth of 1234 gold is 123 coins, rounded down, and the bonus of map 0 comes on top.
  end_wave(20, 1234);
  battle_progress& p = progress();
  EXPECT_TRUE(p.won);
  EXPECT_TRUE(p.choosing);
  EXPECT_EQ(p.victory_coins, 123 + bonus(0)) << "the retreat offer's tenth and the map's bonus";
  EXPECT_EQ(saved_coins() - before, 123 + bonus(0)) << "paid at once";
  EXPECT_EQ(player_data::load().classical_map_lock, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(p.opened_map, 1);
  // The battle waits behind the panel; the retreat offer of the wave is closed.
  EXPECT_EQ(speed(), 0.0f);
  EXPECT_TRUE(shown(result_plane));
  EXPECT_FALSE(shown("battle_hud/fall_back_plane"));
  EXPECT_TRUE(shown(result_plane + "/continue_button"));
  EXPECT_TRUE(shown("battle_hud/back_menu_button")) << "the back-to-menu button stands in the panel";
  EXPECT_EQ(text(result_plane + "/title_text"), "胜利！");
  EXPECT_EQ(text(result_plane + "/summary_text"), "原野 · 护盾专家艾拉 等级 2\n清除波次 20 · 获得金币 " +
                                                      std::to_string(p.report.gold_earned) + " · 入账金币 " +
                                                      std::to_string(123 + bonus(0)) + "\n新地图已解锁：峡谷");
  const auto rows = battles();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].result, "victory");
  EXPECT_EQ(rows[0].map, 0);
  EXPECT_EQ(rows[0].hero, 1);
  EXPECT_EQ(rows[0].level, 2);
  EXPECT_EQ(rows[0].waves, 20);
  EXPECT_EQ(rows[0].coins, 123 + bonus(0));
  // Leaving from the panel pays nothing more (three tenths of a tenth is less than the victory).
  click("battle_hud/back_menu_button");
  frames(2);
  // Leaving now would be worth 123 x 0.3 = 36 coins for the whole battle. The victory has already
  // paid more, so nothing is added and nothing is taken back.
  EXPECT_EQ(saved_coins() - before, 123 + bonus(0));
  EXPECT_EQ(battles().size(), 1u) << "the same battle's row, brought up to date";
  EXPECT_FALSE(data_transform::find()->show_last_battle) << "the panel was seen in the battle";
}

TEST_F(battle_goal_test, a_second_victory_on_the_map_opens_nothing_more) {
  for (int battle = 0; battle < 2; ++battle) {
    start_battle(0, 0, 42 + static_cast<uint64_t>(battle));
    end_wave(20, 100);
    // The first victory opens map 1; the second finds it open already and reports -1, and the list
    // of open maps gains no duplicate.
    EXPECT_EQ(progress().opened_map, battle == 0 ? 1 : -1) << "battle " << battle;
    EXPECT_EQ(player_data::load().classical_map_lock, (std::vector<int32_t>{0, 1})) << "battle " << battle;
  }
  EXPECT_EQ(text(result_plane + "/summary_text").find("新地图"), std::string::npos);
}

TEST_F(battle_goal_test, going_on_after_the_victory_and_leaving_later_never_pays_less) {
  struct row {
    int32_t gold_later;  // the gold when the battle is left by the return button
    int32_t paid;        // what the whole battle paid
  };
  // 1500 gold is worth 150 x 0.3 = 45 coins by the return button, less than the victory paid, so
  // the total stays as it was. 100000 gold is worth 10000 x 0.3 = 3000, and leaving pays just the
  // part that is missing up to that.
  for (const row r : {row{1500, 123 + bonus(0)}, row{100000, 3000}}) {
    start_battle();
    // Taken again for each battle, because the coins of the first one stay in the save.
    const int32_t before = saved_coins();
    end_wave(20, 1234);
    click(result_plane + "/continue_button");
    battle_progress& p = progress();
    EXPECT_TRUE(p.freeplay);
    EXPECT_FALSE(p.choosing);
    EXPECT_FALSE(shown(result_plane));
    EXPECT_FALSE(shown("battle_hud/back_menu_button")) << "hidden again while the waves go on";
    EXPECT_EQ(speed(), 1.0f);
    // The talent choice of the wave is still there and the next wave can start.
    EXPECT_TRUE(shown("battle_hud/soldier_deskill_plane"));
    click("battle_hud/wave_button");
    EXPECT_EQ(manager().wave, 21);
    manager().glod_coin = r.gold_later;
    click("battle_hud/return_menu_button");
    frames(2);
    EXPECT_EQ(saved_coins() - before, r.paid) << r.gold_later;
    const auto rows = battles();
    ASSERT_FALSE(rows.empty());
    // Leaving during the later waves does not turn the battle into one that was left: the result
    // stays a victory, and its row carries the new total.
    EXPECT_EQ(rows.back().result, "victory");
    EXPECT_EQ(rows.back().coins, r.paid);
    const data_transform* d = data_transform::find();
    EXPECT_TRUE(d->show_last_battle) << "the return button goes to the menu at once";
    EXPECT_EQ(d->last_battle.result, "victory");
    EXPECT_TRUE(d->last_battle.freeplay);
    // Wave 21 was started but not finished, so it does not count.
    EXPECT_EQ(d->last_battle.waves_cleared, 20);
  }
}

TEST_F(battle_goal_test, after_the_victory_the_retreat_is_offered_every_20_waves) {
  start_battle();
  end_wave(20, 1000);
  click(result_plane + "/continue_button");
  // Wave 21 comes right after the victory, 39 right before the next offer, and 40 is the first
  // that makes one.
  for (int wave : {21, 39, 40}) {
    end_wave(wave, 5000);
    EXPECT_EQ(shown("battle_hud/fall_back_plane"), wave == 40) << wave;
    EXPECT_FALSE(shown(result_plane)) << "one victory: " << wave;
  }
  const int32_t before = saved_coins();
  click("battle_hud/fall_back_plane/confirm");
  frames(2);
  // The retreat is worth 5000 / 10 = 500 in all. The victory at 1000 gold had paid 100 and the
  // bonus, so the confirm button adds only the rest.
  EXPECT_EQ(saved_coins() - before, 500 - (100 + bonus(0))) << "the retreat's tenth in all, the victory counted";
  const data_transform* d = data_transform::find();
  EXPECT_TRUE(d->show_last_battle) << "a retreat goes to the menu at once: the menu shows its result";
  EXPECT_EQ(d->last_battle.result, "victory");
  EXPECT_EQ(d->last_battle.waves_cleared, 40);
  EXPECT_EQ(d->last_battle.coins_credited, 500);
}

TEST_F(battle_goal_test, the_report_counts_the_kills_by_kind_the_damage_by_soldier_and_the_gold_earned) {
  start_battle();
  EXPECT_EQ(progress().report.gold_earned, 20) << "the opening gold";
  spawn_soldier(0, 24, {2, 0});
  click("battle_hud/wave_button");  // wave 1: five zombies
  // This wave is really fought, unlike those of end_wave, so it gets up to 3000 frames to finish.
  for (int i = 0; i < 3000 && manager().is_start_wave; ++i) frames(1);
  ASSERT_FALSE(manager().is_start_wave) << "the first wave did not end";
  const battle_report& r = progress().report;
  EXPECT_EQ(r.kills_by_kind, (std::map<int32_t, int32_t>{{0, 5}}));
  // Has to stop the test when soldier 0 has no entry, because at(0) below would throw.
  ASSERT_EQ(r.damage_by_soldier.count(0), 1u) << "the rifleman's hits";
  // Five zombies with 60 health each make 300. It is a lower bound, so damage beyond what was
  // needed for a kill does not fail the test.
  EXPECT_GE(r.damage_by_soldier.at(0), 5 * 60.0f) << "five zombies' health at least";
  EXPECT_EQ(r.damage_by_soldier.size(), 1u);
  // The opening gold, four a zombie and the quick clear's two when it came.
  EXPECT_EQ(r.gold_earned, 20 + 5 * 4 + (manager().wave_timer <= 29 ? 2 : 0));
}

TEST_F(battle_goal_test, a_defeat_shows_the_panel_without_going_on_and_writes_its_row) {
  start_battle(2, 1);
  end_wave(3, 200);
  // The gold changes after the wave has ended, so the coins below must come from what is in hand
  // when the battle is left: 345 gives 34, and 34 x 0.3 gives 10.
  manager().glod_coin = 345;
  manager().hero_mainbase->get_component<creature>()->hp = 0;
  // Setting the health to 0 does nothing by itself; the defeat is noticed while these frames run.
  frames(3);
  EXPECT_EQ(speed(), 0.0f);
  EXPECT_TRUE(shown(result_plane));
  EXPECT_FALSE(shown(result_plane + "/continue_button"));
  EXPECT_TRUE(shown(result_plane + "/again_button"));
  EXPECT_EQ(text(result_plane + "/title_text"), "战败");
  auto rows = battles();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].result, "defeat");
  EXPECT_EQ(rows[0].waves, 3);
  EXPECT_EQ(rows[0].hero, 2);
  // Read after the defeat, so the 10 coins below are paid by the button alone.
  const int32_t before = saved_coins();
  click("battle_hud/back_menu_button");
  frames(2);
  EXPECT_EQ(saved_coins() - before, 10) << "the back-to-menu button's own rule: 34 x 0.3";
  rows = battles();
  // The row written at the defeat is updated with the coins; leaving does not add a second one.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].coins, 10);
  EXPECT_FALSE(data_transform::find()->show_last_battle);
}

TEST_F(battle_goal_test, a_leave_goes_to_the_menu_with_its_report_and_play_again_starts_the_map_afresh) {
  start_battle(3, 4);
  end_wave(6, 250);
  click("battle_hud/return_menu_button");
  frames(2);
  const data_transform* d = data_transform::find();
  EXPECT_TRUE(d->show_last_battle);
  EXPECT_EQ(d->last_battle.result, "left");
  EXPECT_EQ(d->last_battle.hero, 3);
  EXPECT_EQ(d->last_battle.hero_level, 4);
  EXPECT_EQ(d->last_battle.waves_cleared, 6);
  // 250 gold gives 25, and 25 x 0.3 gives 7 after rounding down. The six cleared waves are paid at
  // the map's rate, and the larger of the two amounts counts.
  EXPECT_EQ(d->last_battle.coins_credited, std::max(7, 6 * progress_rules_coins_per_wave()))
      << "the return button's share of the gold, or the map's coins for each wave cleared";
  EXPECT_EQ(battles().back().result, "left");

  // Play again, from a lost battle: the same scene starts afresh and the coins of the way out are paid.
  start_battle();
  // Worth 100 x 0.3 = 30 coins on the way out, the amount checked at the end.
  manager().glod_coin = 1000;
  manager().hero_mainbase->get_component<creature>()->hp = 0;
  frames(3);
  const int32_t before = saved_coins();
  click(result_plane + "/again_button");
  frames(3);
  EXPECT_EQ(world->active_scene_name(), "classical_scene");
  // Playing again loads the scene afresh, so the manager used below is a new one and must exist
  // before it is read.
  ASSERT_NE(game_manager::instance, nullptr);
  EXPECT_EQ(manager().glod_coin, 20) << "a fresh battle's opening gold";
  EXPECT_GT(manager().hero_mainbase->get_component<creature>()->hp, 0);
  EXPECT_FALSE(shown(result_plane));
  EXPECT_EQ(speed(), 1.0f);
  EXPECT_EQ(saved_coins() - before, 30);
}

TEST_F(battle_goal_test, closed_defense_entries_and_the_damage_test_room_keep_the_battle_as_it_was) {
  app_settings s = settings();
  // Has to be closed before the battle starts, since SetUp has just opened it.
  s.defense_open = false;
  set_settings(s);
  start_battle();
  end_wave(20, 1234);
  EXPECT_FALSE(progress().mode_on);
  EXPECT_FALSE(progress().won);
  EXPECT_TRUE(shown("battle_hud/fall_back_plane")) << "the retreat offer as it always was";
  EXPECT_FALSE(shown(result_plane));
  // With the mode off, a battle that reaches wave 20 leaves no history row either.
  EXPECT_TRUE(battles().empty());

  // Opened again, so that the room itself is what keeps the mode off in the second half.
  s.defense_open = true;
  set_settings(s);
  start_room();
  EXPECT_FALSE(progress().mode_on) << "the damage-test room is a playground";
  // A default at_level has zero in each strength, so the hero's level adds nothing to what is
  // measured in the room.
  EXPECT_EQ(progress().level_bonus, game_library::hero_strength_textasset::at_level{}) << "no level strength there";
}

}  // namespace
