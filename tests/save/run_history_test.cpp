// The run history beside the saves: what it keeps, how many, the best runs, and a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../common/failing_save_io.hpp"
#include "save/run_history.hpp"
#include "save/save_error.hpp"
#include "save_test_folder.hpp"

namespace {

// The history file lies directly in root_, next to the save folder game_data() and not inside it,
// so a test can tell a history write from a change to the saves.
class run_history_test : public save_test_folder {
 protected:
  std::filesystem::path file() const { return root_ / "history.json"; }
  // Coins follow from the score by integer division: run(4) has 0 coins, run(500) has 50. Fields
  // not set here keep the defaults of run_history_entry.
  static run_history_entry run(int32_t score, int32_t map = 0, int32_t character = 0, int32_t time = 100) {
    run_history_entry e;
    e.date = "2026-12-24T10:00:00";
    e.map = map;
    e.character = character;
    e.score = score;
    e.time = time;
    e.coins = score / 10;
    return e;
  }
};

TEST_F(run_history_test, runs_come_back_in_order_and_only_the_last_100_are_kept) {
  EXPECT_TRUE(run_history::load().runs.empty()) << "no file: no runs";
  run_history h;
  // The numbers all differ, so two fields swapped on the way to the file or back cannot look
  // equal.
  run_history_entry full{"2026-12-24T18:30:05", 1, 2, 4, 3, "victory", 900, 31, 6000, 7450, 1191};
  h.add(full);
  run_history::save(h);
  EXPECT_EQ(run_history::file_path(), file());
  const run_history back = run_history::load();
  ASSERT_EQ(back.runs.size(), 1u);
  EXPECT_EQ(back.runs[0], full) << "every field comes back";
  EXPECT_TRUE(back.kept_aside.empty());
  EXPECT_FALSE(std::filesystem::exists(game_data())) << "the save records are not touched";

  // h already holds the full run, so 104 more make 105, five over the limit. The full run and
  // scores 0 to 3 drop out, which leaves 4 at the front and 103 at the back.
  for (int32_t i = 0; i < 104; ++i) h.add(run(i));
  ASSERT_EQ(h.runs.size(), run_history::max_runs);
  EXPECT_EQ(h.runs.front().score, 4) << "the oldest five went";
  EXPECT_EQ(h.runs.back().score, 103);
  run_history::save(h);
  EXPECT_EQ(run_history::load().runs, h.runs);
  EXPECT_EQ(test_files::sorted_names(root_), std::vector<std::string>{"history.json"}) << "no temporary file left";
}

TEST_F(run_history_test, the_best_run_of_each_map_and_character) {
  run_history h;
  // Four runs share map 0 and character 0. The 899 has the longest time, 720, yet loses to 900, so
  // time only decides between equal scores. Results come sorted by map, then character: (0,0),
  // (0,2), (1,0), although map 1 was added before character 2.
  for (const run_history_entry& e :
       {run(500, 0, 0), run(900, 0, 0), run(300, 1, 0), run(900, 0, 0, 400), run(100, 0, 2), run(899, 0, 0, 720)})
    h.add(e);
  run_history_entry left = run(5000, 0, 0);
  left.result = "abandoned";  // left through the pause menu: never anyone's best
  h.add(left);
  const auto best = h.best_runs();
  ASSERT_EQ(best.size(), 3u);
  EXPECT_EQ(best[0].map, 0);
  EXPECT_EQ(best[0].character, 0);
  EXPECT_EQ(best[0].score, 900);
  EXPECT_EQ(best[0].time, 400) << "an equal score goes to the longer run";
  EXPECT_EQ(best[1].character, 2);
  EXPECT_EQ(best[2].map, 1);
  EXPECT_TRUE(run_history{}.best_runs().empty());
}

TEST_F(run_history_test, a_damaged_file_is_kept_aside_and_the_history_starts_afresh) {
  const std::vector<std::string> damaged{
      "",
      "{\"runs\": [",
      "[]",
      "{\"runs\": 3}",
      "{\"runs\": [{\"date\": \"x\"}]}",  // a run without its fields
      "{\"runs\": [{\"date\": 1, \"map\": 0, \"character\": 0, \"weapon\": 0, \"difficulty\": 0, \"result\": \"x\", "
      "\"time\": 0, \"level\": 0, \"kills\": 0, \"score\": 0, \"coins\": 0}]}",  // a field of another type
      "\xff\xfe",
  };
  for (const std::string& bytes : damaged) {
    // Clearing the folder frees the name history.json.damaged again; without it the second pass
    // would get a numbered name.
    for (auto& f : std::filesystem::directory_iterator(root_)) std::filesystem::remove(f.path());
    test_files::write_bytes(file(), bytes);
    run_history h;
    ASSERT_NO_THROW(h = run_history::load()) << bytes;
    EXPECT_TRUE(h.runs.empty()) << bytes;
    EXPECT_EQ(h.kept_aside, root_ / "history.json.damaged") << bytes;
    EXPECT_EQ(test_files::read_bytes(h.kept_aside), bytes) << "kept whole: " << bytes;
    EXPECT_FALSE(std::filesystem::exists(file())) << bytes;
  }
  // The loop's last pass left history.json.damaged behind, so this copy gets the suffix .2. That
  // load also moves history.json away, so the next one finds no file and has nothing to report.
  test_files::write_bytes(file(), "{");
  EXPECT_EQ(run_history::load().kept_aside, root_ / "history.json.damaged.2") << "an older damaged copy stays";
  EXPECT_TRUE(run_history::load().kept_aside.empty()) << "nothing left to move aside";
}

TEST_F(run_history_test, a_failed_write_keeps_the_old_file_whole) {
  run_history h;
  h.add(run(10));
  run_history::save(h);
  const std::string before = test_files::read_bytes(file());
  failing_save_io io;
  save_io::set_instance(&io);
  io.fail_at = 0;
  h.add(run(20));
  // EXPECT_THROW does not leave the test when it fails, so the reset below is reached and no later
  // code uses the local io.
  EXPECT_THROW(run_history::save(h), save_error);
  save_io::set_instance(nullptr);
  EXPECT_EQ(test_files::read_bytes(file()), before);
  EXPECT_EQ(run_history::load().runs.size(), 1u);
}

}  // namespace
