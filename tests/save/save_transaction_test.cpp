/*
 * Breaks a two-file commit at each of its file calls in turn and checks that the two records on
 * disk still belong together. A clean run lists the calls first, and the length of that list
 * bounds the sweeps. Each round rewrites the old records, installs a failing save_io, commits, and
 * takes the save_io out again before the disk is read. After a plain failure the commit has to
 * undo itself, while after a power cut save_transaction::recover does it from the journal.
 */
#include "save/save_transaction.hpp"

#include <gtest/gtest.h>

#include "../common/failing_save_io.hpp"
#include "save/player_data.hpp"
#include "save/save_error.hpp"
#include "save/w_data.hpp"
#include "save_envelope.hpp"
#include "save_test_folder.hpp"

namespace {

class save_transaction_test : public save_test_folder {
 protected:
  player_data old_player, new_player;
  w_data old_bag, new_bag;

  void SetUp() override {
    save_test_folder::SetUp();
    old_player.glod_coin = 5;
    new_player.glod_coin = 9;
    // The pools differ in length, 3 against 1, and state() tells old from new by that length
    // alone.
    old_bag.coin_draw_pool = {10002, 10005, 20001};
    new_bag.coin_draw_pool = {10002};
  }

  void start_from_the_old_records() {
    // Wiping the folder also drops a journal left by the round before. Call this before installing
    // a failing save_io, or the setup's own saves would use up its calls.
    std::filesystem::remove_all(game_data());
    player_data::save(old_player);
    w_data::save(old_bag);
  }

  void commit() {
    save_transaction t;
    t.add(w_data::file_name, old_bag, new_bag);
    t.add(player_data::file_name, old_player, new_player);
    t.commit();
  }

  static constexpr std::size_t write_size = 256;  // several calls a file, not one a byte

  // "old", "new" or "mixed".
  static std::string state() {
    const int32_t coins = player_data::load().glod_coin;
    const std::size_t bag = w_data::load().coin_draw_pool.size();
    if (coins == 5 && bag == 3) return "old";
    if (coins == 9 && bag == 1) return "new";
    return "mixed (" + std::to_string(coins) + " coins, " + std::to_string(bag) + " in the bag)";
  }

  // The calls of one commit.
  std::vector<std::string> steps_of_a_commit() {
    start_from_the_old_records();
    failing_save_io counter;
    counter.write_size = write_size;
    // Installed only after the old records are written, so that step k is the k-th call of the
    // commit itself.
    save_io::set_instance(&counter);
    commit();
    save_io::set_instance(nullptr);
    return counter.steps;
  }
};

TEST_F(save_transaction_test, a_failure_at_any_step_leaves_the_old_records_and_no_journal) {
  const auto steps = steps_of_a_commit();
  for (int k = 0; k < static_cast<int>(steps.size()); ++k) {
    SCOPED_TRACE("failing call " + std::to_string(k) + " (" + steps[static_cast<std::size_t>(k)] + ")");
    start_from_the_old_records();
    failing_save_io io;
    io.fail_at = k;
    // Must match the size used for counting: another size splits the writes differently, and k
    // would then name another step.
    io.write_size = write_size;
    save_io::set_instance(&io);
    bool committed = true;
    try {
      commit();
    } catch (const save_error&) { committed = false; }
    // Taken out before state() loads the files, and before io goes out of scope and leaves a
    // dangling pointer.
    save_io::set_instance(nullptr);
    // Only a failing backup (logged) lets the commit through; anything else undoes it at once.
    EXPECT_EQ(state(), committed ? "new" : "old");
    EXPECT_FALSE(std::filesystem::exists(game_data() / save_transaction::journal_name));
  }
}

TEST_F(save_transaction_test, a_power_cut_at_any_step_is_undone_at_the_next_start) {
  const auto steps = steps_of_a_commit();
  for (int k = 0; k < static_cast<int>(steps.size()); ++k) {
    SCOPED_TRACE("power cut at call " + std::to_string(k) + " (" + steps[static_cast<std::size_t>(k)] + ")");
    start_from_the_old_records();
    {
      failing_save_io io;
      io.fail_at = k;
      io.write_size = write_size;
      io.cut_power = true;
      save_io::set_instance(&io);
      // The cut has its own exception type, so a commit that swallowed it or turned it into a
      // save_error would fail here.
      EXPECT_THROW(commit(), failing_save_io::power_cut);
      save_io::set_instance(nullptr);
    }
    save_transaction::recover();
    // The journal's removal is the last call: a cut before it means the action never counted.
    EXPECT_EQ(state(), "old");
    EXPECT_FALSE(std::filesystem::exists(game_data() / save_transaction::journal_name));
  }
}

TEST_F(save_transaction_test, recovery_undoes_only_files_that_still_hold_the_cut_off_records) {
  start_from_the_old_records();
  failing_save_io io;
  io.write_size = write_size;
  io.fail_at = static_cast<int>(steps_of_a_commit().size()) - 1;  // the journal's removal
  // Counting the steps ran a full commit and left the new records behind, so the old ones are
  // written again.
  start_from_the_old_records();
  io.cut_power = true;
  save_io::set_instance(&io);
  EXPECT_THROW(commit(), failing_save_io::power_cut);
  save_io::set_instance(nullptr);
  // A later save of the player (made by hand here) is not the cut-off action's: it stays.
  player_data later;
  later.glod_coin = 77;
  player_data::save(later);
  // The player file now holds 77 coins, neither the 5 before nor the 9 after, so it is kept. The
  // bag still holds the cut-off record and goes back to 3 entries.
  save_transaction::recover();
  EXPECT_EQ(player_data::load().glod_coin, 77);
  EXPECT_EQ(w_data::load().coin_draw_pool.size(), 3u);
}

TEST_F(save_transaction_test, a_journal_that_cannot_be_trusted_changes_nothing_and_goes) {
  const std::string outside = "../../outside.bin";
  const std::string bad_journals[] = {
      "not even a record",
      envelope("{\"changes\":[{\"file\":\"" + outside + "\",\"before\":\"{}\",\"after\":\"{}\"}]}"),
      envelope("{\"changes\":[{\"file\":\"playerdata.bin\"}]}"),
  };
  for (const auto& journal : bad_journals) {
    start_from_the_old_records();
    write_bytes(game_data() / save_transaction::journal_name, journal);
    save_transaction::recover();
    EXPECT_EQ(state(), "old");
    EXPECT_FALSE(std::filesystem::exists(game_data() / save_transaction::journal_name));
    // From game_data, two steps up lead out of the sandbox root, which is where the first
    // enveloped journal points.
    EXPECT_FALSE(std::filesystem::exists(root_ / ".." / "outside.bin"));
  }
}

}  // namespace
