// tools/run_extras_console.txt through the real binary: the details view, the endless continuation,
// the history tab and the difficulty tier, each used once as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "../common/app_process.hpp"
#include "../common/test_files.hpp"

namespace {

// Plays the whole script in one process and checks only afterwards, from the printed answers, so
// the checks depend on which dumps the script makes and in what order.
TEST(run_extras_console_test, the_tools_script_plays_every_addition_and_every_line_succeeds) {
  // Three parents up from this source: tests/app, then tests, then the checkout's root, where
  // tools lies.
  const std::filesystem::path script =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tools" / "run_extras_console.txt";
  ASSERT_TRUE(std::filesystem::exists(script)) << script;
  test_files::game_sandbox sandbox("ringfall_extras_");
  const process_result r =
      run_ringfall("--headless --script " + script.string() + " --data-dir " + sandbox.root().string());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // The answers by command line number.
  std::map<int, nlohmann::json> at;
  std::istringstream lines(r.out);
  // Each output line must be one JSON answer; anything else makes parse throw, which fails the
  // test.
  for (std::string l; std::getline(lines, l);) {
    auto j = nlohmann::json::parse(l);
    EXPECT_TRUE(j.value("ok", false)) << l;
    at[j.value("line", 0)] = j;
  }
  // The map is walked by ascending line number, so the dumps of one path come back in script
  // order: index 0 is the earliest.
  auto dump_of = [&](const std::string& path) {
    std::vector<nlohmann::json> out;
    for (auto& [n, j] : at)
      if (j.value("command", "") == "dump" && j.value("path", "") == path) out.push_back(j);
    return out;
  };
  ASSERT_EQ(dump_of("Canvas/reward_plane/continue_button").size(), 1u);
  EXPECT_TRUE(dump_of("Canvas/reward_plane/continue_button")[0]["active"].get<bool>()) << "offered after 12:00";
  const std::string summary = dump_of("Canvas/details_plane/summary_text")[0]["widgets"]["ui_text"]["text"];
  EXPECT_EQ(summary.rfind("时间 12:00", 0), 0u) << summary;
  const auto manager = dump_of("survivor_mode_manager");
  // Guards the indexes 0 to 2 below; the last dump belongs to the next run.
  ASSERT_EQ(manager.size(), 3u);
  const auto& endless = behaviour_of(manager[0], "survivor_mode_manager");
  EXPECT_TRUE(endless["is_endless"].get<bool>());
  // 12:00 is 12 * 60 = 720 seconds, so 721 shows the clock running on past the victory.
  EXPECT_EQ(endless["game_time"], 721);
  EXPECT_GT(behaviour_of(manager[0], "survivor_run_stats")["damage_by_source"]["weapon"].get<double>(), 0)
      << "the shots of the first seconds are counted";
  EXPECT_EQ(behaviour_of(manager[1], "survivor_mode_manager")["endless_boss_num"], 1);
  bool boss = false;
  // Searches the answers of every find in the script; rfind at position 0 matches only paths that
  // begin with the prefix.
  for (auto& [n, j] : at)
    if (j.value("command", "") == "find")
      for (auto& p : j["paths"]) boss = boss || p.get<std::string>().rfind("enemy_4_", 0) == 0;
  EXPECT_TRUE(boss) << "the first boss comes again at 15:00";
  EXPECT_EQ(dump_of("Canvas/reward_plane/reward_plane_title")[0]["widgets"]["ui_text"]["text"], "生存成功");
  // The continuation stays part of the same run: one history entry, with 15:00 as its time instead
  // of 12:00.
  EXPECT_EQ(behaviour_of(dump_of("Canvas/history_panel")[0], "run_history_panel")["runs"], 1);
  EXPECT_EQ(dump_of("Canvas/history_panel/recent_rows/0_6")[0]["widgets"]["ui_text"]["text"], "15:00");
  EXPECT_EQ(behaviour_of(dump_of("Canvas/survivor_panel")[0], "difficulty_select")["chosen"], 1)
      << "the victory opened tier 1 and the map tab chose it";
  EXPECT_EQ(behaviour_of(manager[2], "survivor_mode_manager")["difficulty"], 1) << "the next run plays tier 1";
}

}  // namespace
