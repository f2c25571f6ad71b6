/*
 * Runs saves with a failing_save_io installed as the save_io instance, which records the calls a
 * save makes and can make a chosen one fail, then checks what is left on disk. An undisturbed save
 * first gives the list of calls, and its length bounds a loop that breaks each call in turn. The
 * instance is shared state pointing at a local object, so a test that installs one sets it back to
 * nullptr before that object goes away. A save replaces the backup first and the record second,
 * each through a temporary file and a final rename.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "../common/failing_save_io.hpp"
#include "platform/log.hpp"
#include "save/editor_base_function.hpp"
#include "save/player_data.hpp"
#include "save/save_error.hpp"
#include "save/save_recovery.hpp"
#include "save/w_data.hpp"
#include "save_envelope.hpp"
#include "save_test_folder.hpp"

namespace {

// The coin count serves as a label: it tells afterwards which save a file holds.
player_data with_coins(int32_t coins) {
  player_data p;
  p.glod_coin = coins;
  return p;
}

// The calls one save of `p` makes.
std::vector<std::string> steps_of_a_save(const player_data& p) {
  // With fail_at left alone no call fails, so the save really happens and changes the disk. A
  // caller that needs the earlier files must build them again.
  failing_save_io counter;
  save_io::set_instance(&counter);
  player_data::save(p);
  save_io::set_instance(nullptr);
  return counter.steps;
}

// The calls of one replacement of a file through a temporary one.
bool is_one_replacement(const std::vector<std::string>& steps) {
  // Five is the shortest replacement: open, one write, flush, close, rename. The check also keeps
  // n - 3 in range and gives all_of at least one call to look at, since it would accept an empty
  // range.
  if (steps.size() < 5 || steps.front() != "open") return false;
  const std::size_t n = steps.size();
  if (steps[n - 3] != "flush" || steps[n - 2] != "close" || steps[n - 1] != "rename") return false;
  return std::all_of(steps.begin() + 1, steps.end() - 3, [](const std::string& s) { return s == "write"; });
}

// Without a rename this returns steps.size(). The first rename ends the replacement of the backup,
// so the index plus one is the number of calls the backup takes.
std::size_t first_rename(const std::vector<std::string>& steps) {
  return static_cast<std::size_t>(std::find(steps.begin(), steps.end(), "rename") - steps.begin());
}

class save_failure_test : public save_test_folder {
 protected:
  std::filesystem::path backup_file() const { return game_data() / "playerdata.bin.bak"; }

  // A save folder with a record of 111 coins whose backup holds 100 coins.
  void two_saves_made() {
    // The first save finds no old file and makes no backup; the second keeps the 100 coins as the
    // backup. A folder left from an earlier pass would put other coins there.
    std::filesystem::remove_all(game_data());
    player_data::save(with_coins(100));
    player_data::save(with_coins(111));
  }

  int32_t coins_in(const std::filesystem::path& file) const {
    // Decodes the file directly instead of calling player_data::load(), which reads only the
    // record and writes a new one when there is none.
    return nlohmann::json::parse(open_envelope(read_bytes(file)))["glod_coin"].get<int32_t>();
  }
};

TEST_F(save_failure_test, a_save_keeps_the_old_file_as_the_backup_then_takes_the_temporary_file_route) {
  const auto first = steps_of_a_save(with_coins(111));
  EXPECT_TRUE(is_one_replacement(first)) << "no backup without an old file";
  const std::string old_bytes = read_bytes(player_file());
  const auto steps = steps_of_a_save(with_coins(222));
  // If each file takes a single write, the backup has calls 0 to 4 and the record 5 to 9: the
  // first rename is at 4 and split is 5.
  const std::size_t split = first_rename(steps) + 1;
  ASSERT_LT(split, steps.size());
  EXPECT_TRUE(is_one_replacement({steps.begin(), steps.begin() + static_cast<long>(split)}));
  EXPECT_TRUE(is_one_replacement({steps.begin() + static_cast<long>(split), steps.end()}));
  EXPECT_EQ(read_bytes(backup_file()), old_bytes);
  EXPECT_EQ(coins_in(player_file()), 222);
}

TEST_F(save_failure_test, a_failure_at_any_step_keeps_the_old_file_whole) {
  two_saves_made();
  // Counted from the same two files that each pass rebuilds, so call k means the same step in the
  // loop as in this list.
  const auto steps = steps_of_a_save(with_coins(222));
  const std::size_t backup_steps = first_rename(steps) + 1;
  for (int k = 0; k < static_cast<int>(steps.size()); ++k) {
    SCOPED_TRACE("failing call " + std::to_string(k) + " (" + steps[static_cast<std::size_t>(k)] + ")");
    two_saves_made();
    failing_save_io io;
    io.fail_at = k;
    save_io::set_instance(&io);
    if (static_cast<std::size_t>(k) < backup_steps) {
      // A backup that cannot be kept is logged; the save itself goes through and the earlier backup stays.
      EXPECT_NO_THROW(player_data::save(with_coins(222)));
      save_io::set_instance(nullptr);
      EXPECT_EQ(coins_in(player_file()), 222);
      EXPECT_EQ(coins_in(backup_file()), 100);
    } else {
      // Caught by hand because the error must also name the record, not its temporary file, and
      // carry the system's message.
      try {
        player_data::save(with_coins(222));
        ADD_FAILURE() << "saved";
      } catch (const save_error& e) {
        EXPECT_EQ(e.file(), player_file().string());
        EXPECT_EQ(e.reason(), "cannot write: " + io.error.message());
      }
      save_io::set_instance(nullptr);
      EXPECT_EQ(coins_in(player_file()), 111);
      // The backup was already replaced before the record failed, so both files now hold 111
      // coins.
      EXPECT_EQ(coins_in(backup_file()), 111);
    }
    EXPECT_EQ(player_data::load().glod_coin, static_cast<std::size_t>(k) < backup_steps ? 222 : 111);
    EXPECT_EQ(listing(), (std::vector<std::string>{"playerdata.bin", "playerdata.bin.bak"}));
  }
}

TEST_F(save_failure_test, a_power_cut_at_any_step_leaves_the_old_or_the_new_record) {
  two_saves_made();
  const auto steps = steps_of_a_save(with_coins(222));
  for (int k = 0; k < static_cast<int>(steps.size()); ++k) {
    SCOPED_TRACE("power cut at call " + std::to_string(k));
    two_saves_made();
    {
      failing_save_io io;
      io.fail_at = k;
      io.cut_power = true;
      save_io::set_instance(&io);
      // power_cut passes through the save even during the backup calls, where an ordinary failure
      // is only logged, so it is expected for every k.
      EXPECT_THROW(player_data::save(with_coins(222)), failing_save_io::power_cut);
      save_io::set_instance(nullptr);
    }
    EXPECT_EQ(player_data::load().glod_coin, 111);  // the rename is the last step, so the old one
    const int32_t backup = coins_in(backup_file());
    // A cut up to the backup's rename leaves 100 coins in it, a later one 111.
    EXPECT_TRUE(backup == 100 || backup == 111) << backup;
    // The next start-up clears the unfinished temporary files and finds nothing to move aside.
    EXPECT_TRUE(save_recovery::check_at_startup().empty());
    EXPECT_EQ(listing(), (std::vector<std::string>{"playerdata.bin", "playerdata.bin.bak"}));
  }
}

TEST_F(save_failure_test, a_first_save_that_fails_leaves_no_file_at_all) {
  failing_save_io io;
  // Loading without a file writes a first record. Call 3 comes after the open, so a temporary file
  // exists by then and has to be removed again.
  io.fail_at = 3;
  save_io::set_instance(&io);
  EXPECT_THROW(player_data::load(), save_error);
  save_io::set_instance(nullptr);
  EXPECT_TRUE(listing().empty());
}

TEST_F(save_failure_test, a_full_or_read_only_folder_is_a_save_error) {
  const std::errc errors[] = {std::errc::no_space_on_device, std::errc::read_only_file_system,
                              std::errc::permission_denied, std::errc::io_error};
  player_data::save(with_coins(111));
  const std::string old_bytes = read_bytes(player_file());
  for (const std::errc err : errors) {
    for (int k : {0, 1, 5}) {
      failing_save_io io;
      io.fail_at = k;
      // A single failure at call 0 or 1 would cost only the backup and the save would go through.
      // Here the failure lasts into the writing of the record, so the save must throw for these
      // calls too.
      io.keep_failing = true;
      io.error = std::make_error_code(err);
      save_io::set_instance(&io);
      try {
        // This changes the player record as part of its work, so the error must come out of it
        // naming playerdata.bin.
        w_data::process_ward(10100);
        ADD_FAILURE() << "saved";
      } catch (const save_error& e) {
        EXPECT_NE(std::string(e.what()).find("playerdata.bin: cannot write: " + io.error.message()), std::string::npos)
            << e.what();
      }
      save_io::set_instance(nullptr);
      EXPECT_EQ(read_bytes(player_file()), old_bytes);
    }
  }
}

TEST_F(save_failure_test, a_really_read_only_folder_keeps_the_old_file) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  player_data::save(with_coins(111));
  const std::string old_bytes = read_bytes(player_file());
  // The folder can still be listed and entered, but no file can be created or renamed in it.
  std::filesystem::permissions(game_data(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_THROW(player_data::save(with_coins(222)), save_error);
  // Write permission has to come back, or the files in the folder could not be deleted afterwards.
  std::filesystem::permissions(game_data(), std::filesystem::perms::owner_all);
  EXPECT_EQ(read_bytes(player_file()), old_bytes);
  EXPECT_EQ(listing(), std::vector<std::string>{"playerdata.bin"});
}

TEST_F(save_failure_test, a_file_that_cannot_be_read_is_left_alone) {
  player_data::save(with_coins(111));
  const std::string old_bytes = read_bytes(player_file());
  failing_save_io io;
  // A read error says nothing about the content. Treating the file as missing would put a fresh
  // record over a good one.
  io.read_error = std::make_error_code(std::errc::io_error);
  save_io::set_instance(&io);
  try {
    player_data::load();
    ADD_FAILURE() << "loaded";
  } catch (const save_error& e) { EXPECT_EQ(e.reason(), "cannot read: " + io.read_error.message()); }
  save_io::set_instance(nullptr);
  EXPECT_TRUE(io.steps.empty());  // nothing was written
  EXPECT_EQ(read_bytes(player_file()), old_bytes);
}

TEST_F(save_failure_test, a_folder_flush_failure_after_the_rename_keeps_the_new_record) {
  player_data::save(with_coins(111));
  failing_save_io io;
  // The folder is flushed after the rename, when the new record is already in place, so a failure
  // there is a warning and not a save_error.
  io.folder_error = std::make_error_code(std::errc::io_error);
  save_io::set_instance(&io);
  int warnings = 0;
  const int token = platform::log::subscribe([&](const platform::log_message& m) {
    if (m.type == platform::log_type::warning && m.text.find("cannot flush folder") != std::string::npos) ++warnings;
  });
  player_data::save(with_coins(222));
  platform::log::unsubscribe(token);
  save_io::set_instance(nullptr);
  EXPECT_EQ(warnings, 2);  // the backup's rename and the save's
  EXPECT_EQ(player_data::load().glod_coin, 222);
}

TEST_F(save_failure_test, authoring_files_are_replaced_the_same_safe_way) {
  const std::filesystem::path table = root_ / "table.json";
  editor_base_function::save(std::vector<int32_t>{1, 2, 3}, table);
  // These files get no backup, so a failure at call 0 already throws. With a single write, 0, 1
  // and 4 are the open, the write and the rename.
  for (int k : {0, 1, 4}) {
    failing_save_io io;
    io.fail_at = k;
    save_io::set_instance(&io);
    EXPECT_THROW(editor_base_function::save(std::vector<int32_t>{9}, table), save_error);
    save_io::set_instance(nullptr);
    EXPECT_EQ(read_bytes(table), "[1,2,3]");
    EXPECT_EQ(test_files::sorted_names(root_), std::vector<std::string>{"table.json"});
  }
}

}  // namespace
