// The console script of the README's battle section (tools/battle_kinds.txt): every soldier kind of
// the tables, with each weapon it can carry, alone against wave 1. Each must hurt the wave (kills pay
// gold and leave fewer enemies; nobody else fights), and the healer must mend the rifleman beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../common/app_process.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path source_root = fs::path(__FILE__).parent_path().parent_path().parent_path();

struct block {
  int soldier = -1, weapon = -1;
  std::vector<json> dumps;  // the block's dump answers, in order
};

// The script's blocks by their heading line "# NAME (soldier S) with NAME (weapon W)", and the
// line number where each starts.
std::map<int, std::pair<int, int>> headings(const fs::path& script) {
  std::ifstream in(script);
  std::map<int, std::pair<int, int>> out;
  const std::regex heading(R"(^# .*\(soldier (\d+)\) with .*\(weapon (\d+)\)$)");
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::smatch m;
    if (std::regex_match(line, m, heading)) out[n] = {std::stoi(m[1]), std::stoi(m[2])};
  }
  return out;
}

TEST(battle_kinds_script_test, every_soldier_kind_with_every_weapon_hurts_wave_one_and_the_healer_heals) {
  const fs::path script = source_root / "tools" / "battle_kinds.txt";
  ASSERT_TRUE(fs::exists(script)) << script;
  const auto heads = headings(script);

  // The script covers every pair of the soldier table.
  std::set<std::pair<int, int>> wanted, covered;
  std::ifstream table(source_root / "assets" / "tables" / "zh" / "soldiers_data.json");
  for (const json& s : json::parse(table))
    for (int w : s.at("use_arm")) wanted.insert({s.at("id").get<int>(), w});
  for (const auto& [line, pair] : heads) covered.insert(pair);
  EXPECT_EQ(covered, wanted) << "the script names each soldier with each weapon of its table row";
  ASSERT_GT(wanted.size(), 16u);

  const fs::path data = fs::temp_directory_path() / ("rf_kinds_" + std::to_string(::getpid()));
  fs::create_directories(data);
  const process_result r = run_ringfall("--headless --script " + script.string() + " --data-dir " + data.string());
  fs::remove_all(data);
  EXPECT_EQ(r.exit_code, 0) << r.err;

  std::vector<block> blocks;
  auto current = heads.end();
  std::istringstream out(r.out);
  std::string line;
  while (std::getline(out, line)) {
    const json answer = json::parse(line);
    EXPECT_TRUE(answer.value("ok", false)) << line.substr(0, 300);
    const int n = answer.value("line", 0);
    auto next = heads.upper_bound(n);
    auto here = next == heads.begin() ? heads.end() : std::prev(next);
    if (here == heads.end()) continue;
    if (here != current) {
      current = here;
      blocks.push_back({here->second.first, here->second.second, {}});
    }
    if (answer.value("command", "") == "dump") blocks.back().dumps.push_back(answer);
  }
  ASSERT_EQ(blocks.size(), heads.size());

  for (const block& b : blocks) {
    SCOPED_TRACE(testing::Message() << "soldier " << b.soldier << " with weapon " << b.weapon);
    ASSERT_EQ(b.dumps.size(), 2u);
    if (b.weapon == 13) {
      const float before = behaviour_of(b.dumps[0], "player").value("hp", 0.0f);
      const float after = behaviour_of(b.dumps[1], "player").value("hp", 0.0f);
      EXPECT_EQ(before, 10);
      EXPECT_GT(after, before) << "the healer mended the rifleman";
      continue;
    }
    const json start = behaviour_of(b.dumps[0], "game_manager"), end = behaviour_of(b.dumps[1], "game_manager");
    // The wave is out and the soldier bought (a summoner may have called its units already).
    EXPECT_GE(start.value("players", json::array()).size(), 2u);
    EXPECT_GE(start.value("enemys", json::array()).size(), 1u);
    EXPECT_GT(end.value("glod_coin", 0), start.value("glod_coin", 0)) << "kills paid gold";
    EXPECT_LT(end.value("enemys", json::array()).size(), start.value("enemys", json::array()).size())
        << "fewer enemies";
  }
}

}  // namespace
