// The defense autoplay's map and hero level: the lines name them, the same command prints the same
// lines, and a level past the hero's top or a map that does not exist is one line and exit code 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../common/app_process.hpp"
#include "app/command_line.hpp"

namespace {

std::vector<nlohmann::json> battle_lines(const std::string& out) {
  std::vector<nlohmann::json> rows;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) rows.push_back(nlohmann::json::parse(line));
  return rows;
}

TEST(defense_autoplay_flags_test, the_command_line_takes_a_hero_level_and_a_battle_map) {
  struct row {
    std::vector<std::string> args;
    bool ok;
    int map, level;
  };
  const std::vector<row> rows = {
      {{"--headless", "--autoplay", "--mode", "defense", "--hero-level", "3", "--map", "2"}, true, 2, 3},
      {{"--headless", "--autoplay", "--map", "2", "--mode", "defense"}, true, 2, -1},
      {{"--headless", "--autoplay", "--mode", "defense"}, true, 0, -1},
      {{"--headless", "--autoplay", "--mode", "defense", "--hero-level", "-1"}, false, 0, 0},
      {{"--headless", "--autoplay", "--mode", "defense", "--map", "x"}, false, 0, 0},
      {{"--headless", "--autoplay", "--map", "2"}, false, 0, 0},  // the survival has maps 0 and 1
      {{"--headless", "--autoplay", "--map", "1"}, true, 1, -1},
      {{"--headless", "--autoplay", "--hero-level", "2"}, false, 0, 0},
  };
  for (const row& r : rows) {
    const command_line c = command_line::parse(r.args);
    std::string joined;
    for (const auto& a : r.args) joined += a + " ";
    EXPECT_EQ(c.error.empty(), r.ok) << joined << c.error;
    if (!r.ok) continue;
    EXPECT_EQ(c.map, r.map) << joined;
    EXPECT_EQ(c.hero_level, r.level) << joined;
  }
}

TEST(defense_autoplay_flags_test, a_level_past_the_top_or_a_missing_map_is_one_line_and_exit_2) {
  struct row {
    std::string args;
    std::string says;
  };
  const std::vector<row> rows = {
      {"--hero 1 --hero-level 8", "--hero-level: 8 is past hero 1's top level 7"},
      {"--hero 0 --hero-level 6", "--hero-level: 6 is past hero 0's top level 5"},
      {"--map 3", "--map: 3 is not a battle map (0 to 2)"},
  };
  for (const row& r : rows) {
    const auto p = run_ringfall("--headless --autoplay --mode defense --waves 1 " + r.args);
    EXPECT_EQ(p.exit_code, 2) << r.args;
    EXPECT_EQ(p.out, "") << r.args;
    EXPECT_EQ(p.err, "ringfall: " + r.says + "\n") << r.args;
  }
}

TEST(defense_autoplay_flags_test, battles_on_a_map_at_a_level_name_both_and_repeat_line_for_line) {
  const std::string cmd = "--headless --autoplay --mode defense --hero 3 --hero-level 5 --map 1 --waves 2 --runs 2";
  const auto first = run_ringfall(cmd);
  const auto second = run_ringfall(cmd);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  const auto rows = battle_lines(first.out);
  ASSERT_EQ(rows.size(), 3u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(rows[i]["hero"], 3);
    EXPECT_EQ(rows[i]["hero_level"], 5);
    EXPECT_EQ(rows[i]["map"], 1);
    EXPECT_EQ(rows[i]["invariants"], "ok") << rows[i].dump();
    // The battle's own counts: something slain, the damage of the soldiers bought, its gold.
    ASSERT_TRUE(rows[i]["kills_by_kind"].is_object());
    ASSERT_TRUE(rows[i]["damage_by_soldier"].is_object());
    int kills = 0;
    for (const auto& [kind, n] : rows[i]["kills_by_kind"].items()) kills += n.get<int>();
    EXPECT_GT(kills, 0) << rows[i].dump();
    EXPECT_FALSE(rows[i]["damage_by_soldier"].empty()) << rows[i].dump();
    // What is left came in (refunds only give back what was spent).
    EXPECT_GE(rows[i]["gold_earned"].get<int>(), rows[i]["gold_left"].get<int>()) << rows[i].dump();
  }
  EXPECT_EQ(rows[2]["map"], 1);
  // Without --hero-level the save's level: a fresh save's 0.
  const auto plain = battle_lines(run_ringfall("--headless --autoplay --mode defense --hero 3 --waves 1").out);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(plain[0]["hero_level"], 0);
  EXPECT_EQ(plain[0]["map"], 0);
}

}  // namespace
