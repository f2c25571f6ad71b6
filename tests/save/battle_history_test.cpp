// Defense battles in the run history: their rows beside the survival's, the best battle of each
// map and hero, and what a damaged battle row does to the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "save/defense_progress.hpp"
#include "save/player_data.hpp"
#include "save/run_history.hpp"
#include "save_test_folder.hpp"

namespace {

// The builders give entries that differ only in what a test compares; the rest is fixed or left at
// its default.
class battle_history_test : public save_test_folder {
 protected:
  std::filesystem::path file() const { return root_ / "history.json"; }
  static run_history_entry battle(int32_t map, int32_t hero, const char* result, int32_t waves, int32_t coins) {
    run_history_entry e;
    e.date = "2026-12-25T20:00:00";
    e.mode = run_history_entry::defense_mode;
    e.map = map;
    e.hero = hero;
    e.level = 3;
    e.result = result;
    e.waves = waves;
    // Derived, so that a written row can be checked by hand: 20 waves give 240 kills.
    e.kills = waves * 12;
    e.coins = coins;
    return e;
  }
  static run_history_entry survival_run(int32_t score) {
    // The mode is not set: a default entry has to count as a survival run.
    run_history_entry e;
    e.date = "2026-12-24T10:00:00";
    e.score = score;
    return e;
  }
};

TEST_F(battle_history_test, battle_rows_keep_their_own_keys_beside_the_survival_rows) {
  run_history h;
  h.add(survival_run(700));
  h.add(battle(1, 2, "victory", 20, 181));
  run_history::save(h);
  // ordered_json keeps the keys in file order, so the dump compared below pins their order as well
  // as their values. Plain json would sort them.
  const auto j = nlohmann::ordered_json::parse(test_files::read_bytes(file()));
  const auto& rows = j.at("runs");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0].contains("mode")) << "survival rows are written as before";
  EXPECT_EQ(rows[1].dump(), R"({"date":"2026-12-25T20:00:00","mode":"defense","map":1,"hero":2,"level":3,)"
                            R"("result":"victory","waves":20,"kills":240,"coins":181})");
  const run_history back = run_history::load();
  ASSERT_EQ(back.runs.size(), 2u);
  // Compares whole entries, so a field that is written but not read back, or the reverse, shows up
  // here.
  EXPECT_EQ(back.runs, h.runs);
  EXPECT_FALSE(back.runs[0].is_defense());
  EXPECT_TRUE(back.runs[1].is_defense());
  EXPECT_EQ(back.of_mode("defense").size(), 1u);
  EXPECT_EQ(back.best_runs().size(), 1u) << "a battle is nobody's best survival run";
}

TEST_F(battle_history_test, the_best_battle_of_each_map_and_hero) {
  run_history h;
  // Seven battles over three pairs of map and hero, so three rows are expected. For map 0 and hero
  // 0 the result decides first (a victory over 19 waves), then the coins (160 over 150). For hero
  // 1 neither battle is a victory and both reached wave 20, so 90 coins beat 30.
  for (const auto& e : {battle(0, 0, "defeat", 12, 9), battle(0, 0, "victory", 20, 150), battle(0, 0, "defeat", 19, 40),
                        battle(0, 0, "victory", 20, 160), battle(0, 1, "retreat", 20, 90), battle(0, 1, "left", 20, 30),
                        battle(2, 0, "defeat", 4, 0)})
    h.add(e);
  // A high score must not matter here: survival runs are left out of the best battles, and the
  // size check below would catch a fourth row.
  h.add(survival_run(9000));
  const auto best = h.best_battles();
  ASSERT_EQ(best.size(), 3u);
  EXPECT_EQ(best[0].map, 0);
  EXPECT_EQ(best[0].hero, 0);
  EXPECT_EQ(best[0].result, "victory") << "a victory beats 19 waves";
  EXPECT_EQ(best[0].coins, 160) << "of two victories the one that paid more";
  EXPECT_EQ(best[1].hero, 1);
  EXPECT_EQ(best[1].coins, 90) << "equal waves: the more coins";
  EXPECT_EQ(best[2].map, 2);
}

TEST_F(battle_history_test, each_mode_keeps_its_own_last_100) {
  run_history h;
  // The survival runs go in first and are thus the oldest rows. A limit shared by both modes would
  // drop them first when the 130 battles follow.
  for (int32_t i = 0; i < 30; ++i) h.add(survival_run(i));
  for (int32_t i = 0; i < 130; ++i) h.add(battle(0, 0, "defeat", i, 0));
  EXPECT_EQ(h.of_mode("survival").size(), 30u) << "battles never push the survival runs out";
  const auto battles = h.of_mode("defense");
  ASSERT_EQ(battles.size(), run_history::max_runs);
  // Waves equal the order of adding, 0 to 129, so keeping the last 100 means that 0 to 29 are gone
  // and 30 is the oldest left.
  EXPECT_EQ(battles.front().waves, 30);
  EXPECT_EQ(battles.back().waves, 129);
}

TEST_F(battle_history_test, a_battle_row_without_its_keys_or_of_an_unknown_mode_is_a_damaged_file) {
  // In turn: a row that lacks level, result and the counts, a row whose hero is text instead of a
  // number, and a mode that does not exist. One such row costs the whole list, not just itself.
  const std::vector<std::string> damaged{
      R"({"runs": [{"date": "x", "mode": "defense", "map": 0, "hero": 0}]})",
      R"({"runs": [{"date": "x", "mode": "defense", "map": 0, "hero": "0", "level": 0, "result": "defeat",)"
      R"( "waves": 1, "kills": 0, "coins": 0}]})",
      R"({"runs": [{"date": "x", "mode": "tower", "map": 0}]})",
  };
  for (const std::string& bytes : damaged) {
    // The pass before leaves its kept-aside copy in the folder; it is cleared so that each case
    // starts with its own file alone.
    for (auto& f : std::filesystem::directory_iterator(root_)) std::filesystem::remove(f.path());
    test_files::write_bytes(file(), bytes);
    const run_history h = run_history::load();
    EXPECT_TRUE(h.runs.empty()) << bytes;
    // The load reports where it put the unreadable file, and the bytes there must be those written
    // above, so nothing is lost by starting with an empty history.
    EXPECT_EQ(test_files::read_bytes(h.kept_aside), bytes) << "kept whole: " << bytes;
  }
}

TEST_F(battle_history_test, victories_open_the_next_map_once_and_the_last_opens_nothing) {
  player_data p;
  EXPECT_EQ(p.classical_map_lock, std::vector<int32_t>{0}) << "a fresh save opens the open field only";
  // The last argument is the number of maps, and the result tells whether something new was
  // opened. With 3 maps, a victory on 0 opens 1 and one on 1 opens 2, while one on 2 would need
  // map 3 and changes nothing.
  EXPECT_TRUE(defense_progress::open_after_victory(p, 0, 3));
  EXPECT_FALSE(defense_progress::open_after_victory(p, 0, 3)) << "a second victory opens nothing more";
  EXPECT_EQ(p.classical_map_lock, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(defense_progress::open_after_victory(p, 1, 3));
  EXPECT_FALSE(defense_progress::open_after_victory(p, 2, 3)) << "no map after the last";
  EXPECT_EQ(p.classical_map_lock, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(defense_progress::map_open(p, 2));
  EXPECT_FALSE(defense_progress::map_open(p, 3));
}

}  // namespace
