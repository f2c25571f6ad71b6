#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "../common/app_process.hpp"
#include "data/defense_map_textasset.hpp"

namespace {

// Under the sanitizers each autoplay command is played once: they look for memory faults in the run;
// that the run repeats itself line for line is the plain build's check (there the repeat is cheap).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool repeat_runs = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool repeat_runs = false;
#else
constexpr bool repeat_runs = true;
#endif
#else
constexpr bool repeat_runs = true;
#endif

// The output of `cmd`, and under the plain build the check that a second run prints the same.
process_result run_repeatable(const std::string& cmd) {
  auto first = run_ringfall(cmd);
  if (repeat_runs) EXPECT_EQ(first.out, run_ringfall(cmd).out) << "a second run of " << cmd << " differs";
  return first;
}

}  // namespace

// The autoplay job: deterministic per seed, one JSON line per run with its bookkeeping checked,
// then the summary line.
TEST(autoplay_test, the_same_command_prints_the_same_lines_and_pays_score_over_ten) {
  const std::string cmd = "--headless --autoplay --runs 2 --seed 5 --weapon 2";
  auto first = run_repeatable(cmd);
  ASSERT_EQ(first.exit_code, 0) << first.err;
  std::istringstream lines(first.out);
  std::string line;
  int runs = 0;
  nlohmann::json summary;
  while (std::getline(lines, line)) {
    auto j = nlohmann::json::parse(line);
    if (!j.contains("seed")) {
      summary = j;
      continue;
    }
    ++runs;
    EXPECT_EQ(j["seed"], 4 + runs);
    EXPECT_TRUE(j["result"] == "victory" || j["result"] == "defeat") << line;
    int score = j["game_time"].get<int>() + j["kills"].get<int>() + 50 * j["level"].get<int>();
    EXPECT_EQ(j["score"], score);
    EXPECT_EQ(j["coins_granted"], score / 10);
    EXPECT_EQ(j["invariants"], "ok");
    EXPECT_GT(j["steps"].get<int>(), 0);
    // Every level-up is answered (a boss kill adds a choice; the last level-up may meet the end).
    EXPECT_GE(static_cast<int>(j["talents"].size()), j["level"].get<int>() - 1) << line;
  }
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(summary["runs"], 2);
  EXPECT_NE(first.err.find("run 2/2"), std::string::npos) << "progress goes to stderr";
}

// Each of weapons 5 to 12 plays a whole run that repeats itself line for line for its seed.
class autoplay_weapon_test : public testing::TestWithParam<int> {};

TEST_P(autoplay_weapon_test, a_run_with_the_weapon_repeats_itself_for_its_seed) {
  const std::string cmd =
      "--headless --autoplay --runs 1 --seed 3 --character 2 --weapon " + std::to_string(GetParam());
  auto first = run_repeatable(cmd);
  std::istringstream lines(first.out);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line)) << first.err;
  auto j = nlohmann::json::parse(line);
  EXPECT_EQ(j["weapon"], GetParam());
  EXPECT_TRUE(j["result"] == "victory" || j["result"] == "defeat") << line;
  EXPECT_GT(j["kills"].get<int>(), 50) << "the weapon hurts monsters: " << line;
}

INSTANTIATE_TEST_SUITE_P(weapons, autoplay_weapon_test, testing::Range(5, 13));

// The defense autoplay: the same battles line for line, each ended (left after its waves or lost),
// its bookkeeping checked and the coin credit read back from the save.
TEST(autoplay_test, defense_battles_repeat_line_for_line_with_their_bookkeeping) {
  const int coins_per_wave =
      game_library::defense_map_textasset::row(game_library::defense_map_textasset::load(), 0).coins_per_wave;
  for (int hero : {0, 2}) {
    const std::string cmd =
        "--headless --autoplay --mode defense --hero " + std::to_string(hero) + " --waves 3 --runs 3";
    auto first = run_repeatable(cmd);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    std::istringstream lines(first.out);
    std::string line;
    int battles = 0, left = 0;
    nlohmann::json summary;
    while (std::getline(lines, line)) {
      auto j = nlohmann::json::parse(line);
      if (!j.contains("seed")) {
        summary = j;
        continue;
      }
      ++battles;
      EXPECT_EQ(j["hero"], hero);
      EXPECT_TRUE(j["result"] == "left" || j["result"] == "defeat") << line;
      if (j["result"] == "left") {
        ++left;
        EXPECT_EQ(j["waves_cleared"], 3) << line;
      } else {
        EXPECT_LT(j["waves_cleared"].get<int>(), 3) << line;
      }
      // The return button's three tenths of a tenth of the gold, or the open field's coins for each
      // wave cleared when that is more.
      EXPECT_EQ(j["coins_credited"],
                std::max(static_cast<int>(static_cast<float>(j["gold_left"].get<int>() / 10) * 0.3f),
                         j["waves_cleared"].get<int>() * coins_per_wave));
      EXPECT_EQ(j["invariants"], "ok") << line;
      EXPECT_GT(j["soldiers_bought"].get<int>(), 0) << line;
      // A talent after every wave end but the last one, after which the bot leaves.
      EXPECT_EQ(j["talents_taken"].get<int>(), j["waves_cleared"].get<int>() - (j["result"] == "left" ? 1 : 0)) << line;
    }
    EXPECT_EQ(battles, 3);
    EXPECT_EQ(summary["battles"], 3);
    EXPECT_EQ(summary["left"], left);
  }
}

// With the cap full and gold to spare, the bot sends its weakest soldier (the first hero's
// assault rifleman) away between waves and fills the place with a heavy gunner: every place it
// frees is bought again, and the population count stays right through it.
TEST(autoplay_test, defense_bot_sends_a_weak_soldier_away_for_a_better_one) {
  auto r = run_ringfall("--headless --autoplay --mode defense --hero 0 --waves 5 --runs 2 --seed 1");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  int battles = 0;
  while (std::getline(lines, line)) {
    auto j = nlohmann::json::parse(line);
    if (!j.contains("seed")) continue;
    ++battles;
    EXPECT_EQ(j["invariants"], "ok") << line;
    EXPECT_GE(j["soldiers_dismissed"].get<int>(), 1) << line;
    // The two places of the start, one more from wave 5, and one for each soldier sent away.
    EXPECT_GE(j["soldiers_bought"].get<int>(), 2 + j["soldiers_dismissed"].get<int>()) << line;
  }
  EXPECT_EQ(battles, 2);
}

// --difficulty plays every run on that tier (stronger monsters, a fifth more coins per tier), says so
// on each line, and leaves the lines without it as they were.
TEST(autoplay_test, a_difficulty_tier_is_played_and_paid_as_the_map_tab_plays_it) {
  auto plain = run_ringfall("--headless --autoplay --runs 1 --seed 3");
  auto tier0 = run_ringfall("--headless --autoplay --runs 1 --seed 3 --difficulty 0");
  auto tier3 = run_ringfall("--headless --autoplay --runs 1 --seed 3 --difficulty 3");
  ASSERT_EQ(tier3.exit_code, 0) << tier3.err;
  auto first = [](const process_result& r) { return nlohmann::json::parse(r.out.substr(0, r.out.find('\n'))); };
  const auto p = first(plain), t0 = first(tier0), t3 = first(tier3);
  EXPECT_FALSE(p.contains("difficulty")) << "a line without the option keeps its keys";
  EXPECT_EQ(t0["difficulty"], 0);
  EXPECT_EQ(t3["difficulty"], 3);
  EXPECT_EQ(t0["game_time"], p["game_time"]) << "tier 0 is the plain game";
  EXPECT_EQ(t0["kills"], p["kills"]);
  EXPECT_LT(t3["game_time"].get<int>(), p["game_time"].get<int>()) << "tier 3's monsters end the run sooner";
  const int score = t3["score"].get<int>();
  EXPECT_EQ(t3["coins_granted"], score * (10 + 2 * 3) / 100) << "a fifth more coins per tier";
}
