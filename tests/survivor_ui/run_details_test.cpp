// Around the end panel: the details view, the run's line in the history, the endless continuation
// after a victory, and the difficulty tiers (monsters, coins, the tier a victory opens).
#include <string>
#include <vector>

#include "data/survivor_enemy_data_textasset.hpp"
#include "data/table_lookup.hpp"
#include "platform/rect_transform.hpp"
#include "run_fixture.hpp"
#include "save/game_settings.hpp"
#include "save/run_history.hpp"
#include "survivor/survivor_run_stats.hpp"
#include "survivor_ui/survivor_run_details.hpp"

namespace {

const std::string result_plane = "Canvas/reward_plane";
const std::string details_plane = "Canvas/details_plane";

// Helpers here reach into the run and set its clock, health and settings directly, then step
// frames so the game itself reacts. An ASSERT that fails inside a helper leaves only that helper;
// the calling test goes on.
class run_details_test : public run_fixture {
 protected:
  // Seconds and step count must agree, at 50 steps of 0.02 s a second: second 719 is step 35950.
  // Moving one without the other would leave the clock contradicting itself.
  void at_second(int32_t s) {
    run()->game_time = s;
    run()->game_timer = s * 50;
  }
  // Plays to 12:00 without monsters, and checks that the victory panel is up.
  void win() {
    run()->game_is_start = true;
    run()->enemy_max_num = 0;  // no batches: the clock alone
    // Starting one second short lets the run cross 12:00 by its own steps: 50 frames carry 719 to
    // 720, and the end is reached as in play.
    at_second(719);
    frames(50);
    ASSERT_EQ(run()->game_time, 720);
    ASSERT_TRUE(shown(result_plane));
  }
  // Health at zero does nothing by itself; the frame after it is where the run notices the death
  // and opens the end panel.
  void die() {
    player()->hp = 0;
    frames(1);
    ASSERT_TRUE(shown(result_plane));
  }
  // Loads before saving so that the other settings keep their values. A run already loaded does
  // not see the change: call new_world(true) afterwards, which keeps the saved files.
  void tier(int32_t chosen, int32_t unlocked) {
    game_settings s = game_settings::load();
    s.difficulty = chosen;
    s.difficulty_unlocked = unlocked;
    game_settings::save(s);
  }
  survivor_run_details& details() { return *hud()->owner().get_component<survivor_run_details>(); }
  // Looks at direct children only, in child order, and skips those without a text, such as the
  // bars between the damage rows. A path that does not exist gives an empty list, so a size check
  // fails instead of a crash.
  std::vector<std::string> texts_under(const std::string& path) {
    std::vector<std::string> out;
    platform::game_object* box = world->find(path);
    if (!box) return out;
    for (platform::game_object* c : box->children())
      if (auto* t = c->get_component<platform::ui_text>()) out.push_back(t->text);
    return out;
  }
  // The search leaves out inactive objects, so a boss parked in the pool is not counted.
  int bosses() {
    int n = 0;
    for (auto* e : world->find_objects_of_type<survivor_enemy>())
      if (e->is_boss()) ++n;
    return n;
  }
};

TEST_F(run_details_test, the_details_show_damage_kills_talents_and_levels_of_the_run) {
  start_run();
  auto* stats = survivor_run_stats::of(run());
  ASSERT_NE(stats, nullptr);
  stats->add_damage(damage_source::weapon, 1200);
  stats->add_damage(damage_source::burning, 300);
  // The index is the monster's kind. Kinds 0, 1 and 4 have kills and get a row; the kinds with
  // zero must not appear in the list.
  stats->kills_by_kind = {40, 2, 0, 0, 1, 0, 0};
  stats->level_times = {10, 25, 70};
  player()->player_deskill = {7, 7, 12};
  // Sets the divisor of every rate below: 1200 / 100 is 12.0 a second, 300 / 100 is 3.0, and both
  // sources together give 15.0. The single frame in die() is too short to reach second 101.
  at_second(100);
  die();
  click(result_plane + "/details_button");
  ASSERT_TRUE(shown(details_plane));
  // Largest first, with damage per second over the 100 s.
  const auto damage = texts_under(details_plane + "/damage_rows");
  ASSERT_EQ(damage.size(), 4u) << "two sources with damage, label and value each";
  EXPECT_EQ(damage[0], "手枪");
  EXPECT_EQ(damage[1], "1200  12.0/s");
  EXPECT_EQ(damage[2], "燃烧");
  EXPECT_EQ(damage[3], "300  3.0/s");
  auto* bar0 = world->find(details_plane + "/damage_rows/bar_0");
  auto* bar1 = world->find(details_plane + "/damage_rows/bar_1");
  ASSERT_TRUE(bar0 && bar1);
  // The largest source fills the whole width and the others scale against it: 300 of 1200 is a
  // quarter.
  EXPECT_FLOAT_EQ(bar0->get_component<platform::rect_transform>()->size_delta.x, survivor_run_details::bar_width);
  EXPECT_FLOAT_EQ(bar1->get_component<platform::rect_transform>()->size_delta.x, survivor_run_details::bar_width / 4);
  // Labels and values alternate, and the closing pair is the sum 40 + 2 + 1 = 43.
  EXPECT_EQ(texts_under(details_plane + "/kill_rows"),
            (std::vector<std::string>{"僵尸", "40", "疾行者", "2", "岩石巨人", "1", "合计", "43"}));
  EXPECT_NE(text_at(details_plane + "/talents_text").find("×2"), std::string::npos);
  EXPECT_NE(text_at(details_plane + "/summary_text").find("1500 (15.0/秒)"), std::string::npos);
  // One horizontal step per level held, one rise per level-up.
  int steps = 0, rises = 0;
  // Pieces of the chart are told apart by the first letter of their name: 'h' is a horizontal
  // step, anything else counts as a rise. Level-ups at 10, 25 and 70 s cut the 100 s into four
  // stretches joined by three rises.
  for (platform::game_object* c : world->find(details_plane + "/level_chart")->children())
    (c->name[0] == 'h' ? steps : rises) += 1;
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(rises, 3);
  click(details_plane + "/details_back_button");
  EXPECT_FALSE(shown(details_plane));
  EXPECT_TRUE(shown(result_plane));
  click(result_plane + "/details_button");
  world->input().keys_down.insert("escape");
  frames(1);
  EXPECT_FALSE(shown(details_plane)) << "Escape closes it too";
  EXPECT_TRUE(shown(result_plane)) << "and the end panel stays";
}

TEST_F(run_details_test, short_numbers_and_rates) {
  struct number_case {
    double v;
    const char* shown;
  };
  // Small values lose their fraction (950.4 gives 950) and 9999 is still written in full;
  // thousands then keep one decimal and millions two.
  for (const number_case c : {number_case{0, "0"}, number_case{950.4, "950"}, number_case{9999, "9999"},
                              number_case{12345, "12.3k"}, number_case{4560000, "4.56M"}})
    EXPECT_EQ(survivor_run_details::short_number(c.v), c.shown) << c.v;
  EXPECT_EQ(survivor_run_details::per_second(100, 0), "0.0") << "no time: no rate";
  EXPECT_EQ(survivor_run_details::per_second(1000, 3), "333.3");
}

TEST_F(run_details_test, a_run_writes_one_history_line_that_a_later_end_brings_up_to_date) {
  start_run(2, 3);
  at_second(100);
  run()->kill_monster_num = 40;
  player()->level = 3;
  die();
  auto h = run_history::load();
  ASSERT_EQ(h.runs.size(), 1u);
  // This refers into h.runs, so it must not be used once h is loaded again further down.
  const run_history_entry& e = h.runs[0];
  EXPECT_EQ(e.character, 2);
  EXPECT_EQ(e.weapon, 3);
  EXPECT_EQ(e.map, 0);
  EXPECT_EQ(e.difficulty, 0);
  EXPECT_EQ(e.result, "defeat");
  EXPECT_EQ(e.time, 100);
  EXPECT_EQ(e.level, 3);
  EXPECT_EQ(e.kills, 40);
  // 100 seconds + 40 kills + 50 x level 3 makes 290, and the lowest tier pays a tenth of it, 29.
  EXPECT_EQ(e.score, 290);
  EXPECT_EQ(e.coins, 29);
  // The date depends on when the test runs, so only its length is checked.
  EXPECT_EQ(e.date.size(), 19u);
  // Give up after the revive offer: the end panel again, the same line.
  click(result_plane + "/open_relife_button");
  // A changed count shows that the second end rewrites the line: 41 must replace 40 without a
  // second entry appearing.
  run()->kill_monster_num = 41;
  click("Canvas/relife_plane/return_button");
  h = run_history::load();
  ASSERT_EQ(h.runs.size(), 1u);
  EXPECT_EQ(h.runs[0].kills, 41);
  click(result_plane + "/reward_button");
  // The button asks for a scene change; these frames let it happen before the next run starts.
  frames(2);
  start_run();
  die();
  EXPECT_EQ(run_history::load().runs.size(), 2u) << "the next run adds its own line";
}

TEST_F(run_details_test, a_damaged_history_is_kept_aside_with_a_notice) {
  // The array and the object are never closed, so the file cannot be parsed. It has to be in place
  // before the run ends, since that is when the history is read and written.
  test_files::write_bytes(run_history::file_path(), "{\"runs\": [1, 2");
  start_run();
  die();
  EXPECT_NE(notice().find("history.json.damaged"), std::string::npos) << notice();
  EXPECT_EQ(run_history::load().runs.size(), 1u) << "the new history holds this run";
  EXPECT_TRUE(std::filesystem::exists(run_history::file_path().string() + ".damaged"));
}

TEST_F(run_details_test, after_a_victory_the_run_goes_on_with_growth_every_minute_and_a_boss_every_three) {
  start_run();
  EXPECT_FALSE(shown(result_plane + "/continue_button"));
  win();
  EXPECT_EQ(text_at(result_plane + "/reward_plane_title"), "生存成功");
  ASSERT_TRUE(shown(result_plane + "/continue_button"));
  EXPECT_FALSE(shown(result_plane + "/open_relife_button"));
  // Taken before continuing, so the later checks measure only what the continuation adds.
  const float attack_at_end = run()->enemy_zengyi.attack;
  EXPECT_FLOAT_EQ(attack_at_end, 0.2f) << "the growth of 12:00 itself";
  click(result_plane + "/continue_button");
  EXPECT_FALSE(shown(result_plane));
  EXPECT_EQ(speed(), 1);
  EXPECT_TRUE(run()->is_endless);
  EXPECT_EQ(run()->next_boss_second(), 900) << "the boss warning knows the continuation's first boss";
  frames(60 * 50);  // to 13:00
  EXPECT_EQ(run()->game_time, 780);
  EXPECT_FLOAT_EQ(run()->enemy_zengyi.attack, attack_at_end + 0.2f);
  // The timer restarts from the victory: 780 - 720 = 60 seconds, shown with a plus sign.
  EXPECT_EQ(text_at("Canvas/timer_ui"), "+01:00");
  frames(60 * 50);  // 14:00, a multiple of 120: one growth only
  EXPECT_FLOAT_EQ(run()->enemy_zengyi.attack, attack_at_end + 0.4f);
  EXPECT_EQ(bosses(), 0);
  // The bosses come again in turn: 15:00, 18:00, 21:00, 24:00.
  const std::vector<int32_t> expected{4, 5, 6, 4};
  for (size_t k = 0; k < expected.size(); ++k) {
    // One second before each boss is due: 899, 1079, 1259 and 1439.
    at_second(900 + 180 * static_cast<int32_t>(k) - 1);
    // Clears the previous boss, otherwise it would still be alive and appear in the kinds
    // collected below. The 3 + 47 frames make up the one second to the next boss.
    for (auto* e : world->find_objects_of_type<survivor_enemy>()) e->hp = -1;
    frames(3);
    frames(47);
    std::vector<int32_t> kinds;
    for (auto* e : world->find_objects_of_type<survivor_enemy>())
      if (e->is_boss()) kinds.push_back(e->id);
    ASSERT_EQ(kinds, std::vector<int32_t>{expected[k]}) << "boss " << k;
    EXPECT_EQ(run()->endless_boss_num, static_cast<int32_t>(k + 1));
    // Once a boss has come the next is 180 s later: after the one at 900 it is 1080.
    EXPECT_EQ(run()->next_boss_second(), 1080 + 180 * static_cast<int32_t>(k));
  }
  // Dying ends it: a victory that cannot continue again, paid for the whole run.
  at_second(1500);
  run()->kill_monster_num = 100;
  player()->level = 20;
  die();
  EXPECT_EQ(text_at(result_plane + "/reward_plane_title"), "生存成功");
  EXPECT_FALSE(shown(result_plane + "/continue_button"));
  EXPECT_FALSE(shown(result_plane + "/open_relife_button"));
  EXPECT_EQ(text_at(result_plane + "/reward_text"), std::to_string(1500 + 100 + 50 * 20));
  click(result_plane + "/reward_button");
  // The whole score of 2600 pays 260. The victory's coins were already saved on continuing, so the
  // final button may add only the difference.
  EXPECT_EQ(player_data::load().glod_coin, (1500 + 100 + 1000) / 10);
  const auto h = run_history::load();
  ASSERT_EQ(h.runs.size(), 1u) << "one run, one line";
  EXPECT_EQ(h.runs[0].time, 1500);
  EXPECT_EQ(h.runs[0].result, "victory");
}

// Going on after a victory takes the victory's coins at once, as its reward button would; the
// continuation then pays only what it earns beyond them, and the history line and the save agree
// whichever way the run is left.
TEST_F(run_details_test, continuing_pays_the_victory_once_and_the_continuation_what_it_adds) {
  enum class way { pause_menu, pause_restart, death_and_collect, death_and_restart };
  struct row {
    way leave;
    int32_t tier;
  };
  const row rows[] = {{way::pause_menu, 0},        {way::pause_restart, 0}, {way::death_and_collect, 0},
                      {way::death_and_restart, 0}, {way::pause_menu, 2},    {way::death_and_collect, 2}};
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(r.leave) << ", tier " << r.tier);
    // Every row needs empty saves, since the checks count exact coins and exactly one history
    // line.
    new_world();
    tier(r.tier, r.tier);
    new_world(true);                                                 // the scene reads the tier when it loads
    world->register_scene({"main_menu", [](platform::engine&) {}});  // scene 1, where the pause menu leads
    start_run();
    ASSERT_EQ(run()->difficulty, r.tier);
    // Kills and level must be set before win(), because the victory's score is taken when the end
    // panel opens.
    run()->kill_monster_num = 300;
    player()->level = 10;
    win();
    // This is 1520, or 152 coins on tier 0. Dying later at 1700 makes it 170 in all, so the
    // continuation adds 18.
    const int32_t victory_score = 720 + 300 + 50 * 10;
    const int32_t victory_coins = survivor_ui_manager::coins(victory_score, r.tier);
    click(result_plane + "/continue_button");
    EXPECT_EQ(player_data::load().glod_coin, victory_coins) << "going on pays the victory";
    auto h = run_history::load();
    ASSERT_EQ(h.runs.size(), 1u);
    EXPECT_EQ(h.runs[0].result, "victory");
    EXPECT_EQ(h.runs[0].coins, victory_coins);
    at_second(800);
    run()->kill_monster_num = 400;
    const int32_t whole_score = 800 + 400 + 50 * 10;
    // These hold for both pause exits: a continuation that is abandoned earns nothing and leaves
    // the history line at the victory's score. Only a death replaces them with the whole run's
    // values.
    int32_t expected_coins = victory_coins;
    int32_t expected_line_score = victory_score;
    if (r.leave == way::pause_menu || r.leave == way::pause_restart) {
      click("Canvas/stop_button");
      click(r.leave == way::pause_menu ? "Canvas/pause_plane/pause_menu_button"
                                       : "Canvas/pause_plane/pause_restart_button");
      click("Canvas/pause_plane/pause_confirm_plane/pause_confirm_button");
    } else {
      die();
      EXPECT_EQ(text_at(result_plane + "/reward_text"), std::to_string(whole_score));
      // Restarting from the end panel collects just as the reward button does, so both must give
      // the same total.
      click(result_plane + (r.leave == way::death_and_collect ? "/reward_button" : "/restart_button"));
      expected_coins = survivor_ui_manager::coins(whole_score, r.tier);
      expected_line_score = whole_score;
    }
    frames(2);
    EXPECT_EQ(player_data::load().glod_coin, expected_coins) << "paid once in all";
    h = run_history::load();
    ASSERT_EQ(h.runs.size(), 1u) << "one run, one line";
    EXPECT_EQ(h.runs[0].result, "victory");
    EXPECT_EQ(h.runs[0].score, expected_line_score);
    EXPECT_EQ(h.runs[0].coins, expected_coins) << "the line says what the save got";
  }
}

TEST_F(run_details_test, without_continuing_nothing_changes_past_the_end) {
  start_run();
  win();
  EXPECT_FALSE(run()->is_endless);
  click(result_plane + "/reward_button");
  EXPECT_EQ(player_data::load().glod_coin, (720 + 0 + 0) / 10);
}

TEST_F(run_details_test, each_tier_makes_monsters_stronger_and_faster_and_pays_more) {
  struct tier_case {
    int32_t tier;
    float strength, speed;
    int32_t coins_for_1000;
  };
  // The rows follow a straight line: each tier adds 0.25 to strength, 0.05 to speed and 20 coins
  // per 1000 points.
  for (const tier_case c : {tier_case{0, 1.0f, 1.0f, 100}, tier_case{1, 1.25f, 1.05f, 120},
                            tier_case{3, 1.75f, 1.15f, 160}, tier_case{5, 2.25f, 1.25f, 200}}) {
    new_world();
    // All five tiers are open here, so the chosen one is not lowered to the highest open.
    tier(c.tier, 5);
    new_world(true);  // the run reads the tier when its scene loads
    start_run();
    EXPECT_EQ(run()->difficulty, c.tier);
    // The expected values come from the table row of the same kind that is created below, so a
    // change to the table does not break the test.
    const auto row = game_library::table_record<game_library::survivor_enemy_data_textasset>(
        run()->enemy_data_textasset, 1, "enemy_data");
    auto& g = survivor_mode_enemy_object_pool::instance->creat_enemy(1, platform::vec3(platform::vec2{9, 0}));
    auto& e = *g.get_component<survivor_enemy>();
    EXPECT_FLOAT_EQ(e.max_hp, c.strength * static_cast<float>(row.max_hp)) << c.tier;
    EXPECT_FLOAT_EQ(e.hp, e.max_hp);
    EXPECT_FLOAT_EQ(e.attack, c.strength * static_cast<float>(row.attack)) << c.tier;
    EXPECT_FLOAT_EQ(e.move_speed, c.speed * row.movespeed) << c.tier;
    EXPECT_EQ(survivor_ui_manager::coins(1000, c.tier), c.coins_for_1000);
    at_second(100);  // score 100 + 0 + 50 x level
    die();
    // Uses the kills and level the run really ended with instead of assuming both are zero.
    const int32_t count = survivor_ui_manager::score(100, run()->kill_monster_num, player()->level);
    click(result_plane + "/reward_button");
    EXPECT_EQ(player_data::load().glod_coin, survivor_ui_manager::coins(count, c.tier)) << c.tier;
    EXPECT_EQ(run_history::load().runs.back().difficulty, c.tier);
  }
  // The fraction is dropped, not rounded: 9.9 becomes 9.
  EXPECT_EQ(survivor_ui_manager::coins(99, 0), 9) << "the plain game pays a tenth";
}

TEST_F(run_details_test, a_victory_opens_the_next_tier_and_a_defeat_does_not) {
  start_run();
  die();
  EXPECT_EQ(game_settings::load().difficulty_unlocked, 0);
  click(result_plane + "/reward_button");
  frames(2);
  start_run();
  win();
  EXPECT_EQ(game_settings::load().difficulty_unlocked, 1);
  EXPECT_NE(notice().find("1"), std::string::npos);
  // Chooses the tier just opened; winning on it must open tier 2.
  tier(1, 1);
  new_world(true);
  start_run();
  win();
  EXPECT_EQ(game_settings::load().difficulty_unlocked, 2);
  EXPECT_EQ(game_settings::load().difficulty, 1) << "the chosen tier stays as it was";
}

TEST_F(run_details_test, a_hand_edited_tier_beyond_the_open_ones_plays_the_highest_open) {
  // Tier 4 is chosen while only 2 is open, a state that can be written into the settings file by
  // hand; the run then takes the smaller number.
  tier(4, 2);
  new_world(true);
  start_run();
  EXPECT_EQ(run()->difficulty, 2);
}

}  // namespace
