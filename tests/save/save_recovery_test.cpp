/*
 * Puts damaged, good or missing files into the save folder, runs save_recovery::check_at_startup
 * and checks the notices, the files left and what the next load returns. A damaged file is renamed
 * with the start time in its name; a readable backup then takes its place, and otherwise the next
 * load begins with a fresh record. The two save files are judged separately, with the player file
 * first in the notices. The last test needs no files: it checks how in_english rewrites the
 * notices.
 */
#include "save/save_recovery.hpp"

#include <gtest/gtest.h>

#include "../common/failing_save_io.hpp"
#include "damaged_files.hpp"
#include "save/player_data.hpp"
#include "save/w_data.hpp"
#include "save_envelope.hpp"
#include "save_test_folder.hpp"

namespace {

using save_recovery_test = save_test_folder;

// Becomes the suffix 20260314-091502, with month, day and time padded to two digits. Passing a
// fixed time lets the tests write out whole file names.
const date_time start_time{2026, 3, 14, 9, 15, 2};

TEST_F(save_recovery_test, an_unreadable_file_is_moved_aside_and_the_next_load_starts_fresh) {
  for (const auto& c : damaged_player_files()) {
    SCOPED_TRACE(c.name);
    // Each pass uses the same start time, so a damaged copy left from the pass before would push
    // this one to a name ending in -2.
    std::filesystem::remove_all(game_data());
    write_bytes(player_file(), c.bytes);
    w_data w;
    w.coin_draw_pool = {10100};
    w_data::save(w);
    // This good file beside the damaged one must come through the check byte for byte.
    const std::string wdata_bytes = read_bytes(wdata_file());

    const auto notices = save_recovery::check_at_startup(start_time);

    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "存档无法读取，已备份为 playerdata.bin.damaged-20260314-091502 并重新开始");
    EXPECT_EQ(read_bytes(game_data() / "playerdata.bin.damaged-20260314-091502"), c.bytes);
    EXPECT_FALSE(std::filesystem::exists(player_file()));
    EXPECT_EQ(read_bytes(wdata_file()), wdata_bytes);

    // Loading comes after the file checks because it writes a new record when none exists. A fresh
    // record starts with 2 of four_speed_paper.
    EXPECT_EQ(player_data::load().four_speed_paper, 2);
    EXPECT_EQ(w_data::load().coin_draw_pool, w.coin_draw_pool);
  }
}

// The last good save kept beside each file takes the place of a damaged one.
TEST_F(save_recovery_test, a_damaged_file_is_restored_from_its_backup_and_the_player_told) {
  player_data p;
  p.glod_coin = 10;
  player_data::save(p);
  p.glod_coin = 20;
  player_data::save(p);  // the backup now holds 10 coins
  w_data w;
  w.coin_draw_pool = {10005};
  w_data::save(w);
  w.coin_draw_pool = {10005, 20001};
  w_data::save(w);
  // Only the main files are overwritten; the backups beside them stay good. The restored state is
  // one save old: 10 coins instead of 20, and a pool without 20001.
  write_bytes(player_file(), "damaged player");
  write_bytes(wdata_file(), "damaged bag");

  const auto notices = save_recovery::check_at_startup(start_time);

  EXPECT_EQ(notices,
            (std::vector<std::string>{
                "存档无法读取，已恢复上一次的存档（损坏的文件已备份为 playerdata.bin.damaged-20260314-091502）",
                "存档无法读取，已恢复上一次的存档（损坏的文件已备份为 wdata.bin.damaged-20260314-091502）"}));
  EXPECT_EQ(player_data::load().glod_coin, 10);
  EXPECT_EQ(w_data::load().coin_draw_pool, std::vector<int32_t>{10005});
  EXPECT_EQ(read_bytes(game_data() / "playerdata.bin.damaged-20260314-091502"), "damaged player");
  EXPECT_EQ(read_bytes(game_data() / "wdata.bin.damaged-20260314-091502"), "damaged bag");
}

TEST_F(save_recovery_test, a_damaged_backup_is_not_used_and_never_replaces_a_good_one) {
  player_data p;
  p.glod_coin = 10;
  player_data::save(p);
  p.glod_coin = 20;
  player_data::save(p);
  // A damaged file is not kept as the backup by the next save: the last good one stays.
  write_bytes(player_file(), "damaged");
  // The file now on disk is damaged, so this save must not copy it over the backup, which still
  // holds 10 coins. That is why 10 comes back below, and neither 20 nor 30.
  p.glod_coin = 30;
  player_data::save(p);
  write_bytes(player_file(), "damaged again");
  auto notices = save_recovery::check_at_startup(start_time);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(player_data::load().glod_coin, 10);

  // Main file and backup both damaged: a fresh start, as without a backup.
  write_bytes(player_file(), "damaged");
  write_bytes(game_data() / "playerdata.bin.bak", "damaged too");
  // Another start time gives a new name, apart from the copy moved aside above, and shows that
  // midnight is written as 000000.
  notices = save_recovery::check_at_startup(date_time{2026, 3, 15, 0, 0, 0});
  EXPECT_EQ(notices,
            std::vector<std::string>{"存档无法读取，已备份为 playerdata.bin.damaged-20260315-000000 并重新开始"});
  EXPECT_EQ(player_data::load().glod_coin, 0);
}

// Text of a crafted file reaches the log with its control characters escaped.
TEST_F(save_recovery_test, the_log_never_gets_raw_control_characters_from_a_file) {
  write_bytes(player_file(), envelope("{\"ad_time\":\"\\u001b]0;owned\\u0007\\u001b[2J\"}"));
  std::vector<std::string> lines;
  const int token = platform::log::subscribe([&](const platform::log_message& m) { lines.push_back(m.text); });
  save_recovery::check_at_startup(start_time);
  platform::log::unsubscribe(token);
  bool named = false;
  for (const auto& l : lines) {
    for (char ch : l) {
      // char may be signed, and the bytes of Chinese text would then be negative and fail the test
      // against 0x20.
      const auto c = static_cast<unsigned char>(ch);
      EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "raw control byte " << int(c) << " in " << l;
    }
    // Looks for the escapes as plain text, a backslash followed by x1b. Without this check the
    // test would also pass if the date were not logged at all.
    named = named || l.find("\\x1b]0;owned\\x07\\x1b[2J") != std::string::npos;
  }
  EXPECT_TRUE(named) << "the damaged date is not in the log";
}

TEST_F(save_recovery_test, an_earlier_backup_is_never_overwritten) {
  const std::string backup = "playerdata.bin.damaged-20260314-091502";
  write_bytes(game_data() / backup, "first backup");
  // The plain name and -2 are both taken, so the next free one is -3. Renaming onto a taken name
  // could replace the older copy.
  write_bytes(game_data() / (backup + "-2"), "second backup");
  write_bytes(player_file(), "third damaged file");

  const auto notices = save_recovery::check_at_startup(start_time);

  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "存档无法读取，已备份为 " + backup + "-3 并重新开始");
  EXPECT_EQ(read_bytes(game_data() / backup), "first backup");
  EXPECT_EQ(read_bytes(game_data() / (backup + "-2")), "second backup");
  EXPECT_EQ(read_bytes(game_data() / (backup + "-3")), "third damaged file");
}

TEST_F(save_recovery_test, both_files_can_be_moved_aside) {
  // An empty file counts as damaged, not as missing, so it is moved aside and reported as well.
  write_bytes(player_file(), "");
  write_bytes(wdata_file(), under_key("AnotherK", "{\"coin_draw_pool\":[1]}"));
  const auto notices = save_recovery::check_at_startup(start_time);
  EXPECT_EQ(notices,
            (std::vector<std::string>{"存档无法读取，已备份为 playerdata.bin.damaged-20260314-091502 并重新开始",
                                      "存档无法读取，已备份为 wdata.bin.damaged-20260314-091502 并重新开始"}));
  // The check itself creates no new records: only the two renamed files are in the folder until
  // something loads.
  EXPECT_EQ(listing(),
            (std::vector<std::string>{"playerdata.bin.damaged-20260314-091502", "wdata.bin.damaged-20260314-091502"}));
}

TEST_F(save_recovery_test, readable_or_missing_files_are_left_alone) {
  EXPECT_TRUE(save_recovery::check_at_startup(start_time).empty());
  EXPECT_FALSE(std::filesystem::exists(game_data()));  // nothing created before the first load

  player_data p;
  p.glod_coin = 40;
  player_data::save(p);
  const std::string bytes = read_bytes(player_file());
  EXPECT_TRUE(save_recovery::check_at_startup(start_time).empty());
  // A readable file is not written back, not even with the same content under a new backup, as the
  // listing below shows.
  EXPECT_EQ(read_bytes(player_file()), bytes);
  EXPECT_EQ(listing(), std::vector<std::string>{"playerdata.bin"});
}

TEST_F(save_recovery_test, a_file_that_cannot_be_moved_stays_with_no_notice) {
  write_bytes(player_file(), "damaged");
  failing_save_io io;
  // The rename that would move the file aside fails. The check must neither throw nor delete the
  // file, and it gives no notice, since that would name a copy that does not exist.
  io.rename_error = std::make_error_code(std::errc::read_only_file_system);
  save_io::set_instance(&io);
  const auto notices = save_recovery::check_at_startup(start_time);
  save_io::set_instance(nullptr);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(read_bytes(player_file()), "damaged");
  EXPECT_EQ(listing(), std::vector<std::string>{"playerdata.bin"});
}

TEST_F(save_recovery_test, backup_names_carry_the_local_start_time) {
  write_bytes(player_file(), "damaged");
  // Without an argument the current time is used, so the test can check only the prefix, the
  // length and that the notice names the file found on disk.
  const auto notices = save_recovery::check_at_startup();
  ASSERT_EQ(notices.size(), 1u);
  const auto names = listing();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind("playerdata.bin.damaged-", 0), 0u);
  // The letters only stand for a length: 23 characters up to the dash and 15 for date and time, 38
  // in all. A numbered name would be longer and fail.
  ASSERT_EQ(names[0].size(), std::string("playerdata.bin.damaged-YYYYMMDD-HHMMSS").size());
  EXPECT_EQ(notices[0], "存档无法读取，已备份为 " + names[0] + " 并重新开始");
}

}  // namespace

// A player who chose English reads the same notice in English, with the file name kept.
TEST(save_recovery_english, both_notices_read_in_english_and_others_pass_through) {
  // The file name is carried over from the middle of the Chinese text. The third case is the
  // opening words shared by both notices; alone they match neither, so they come back unchanged,
  // as does an empty text.
  const struct {
    std::string zh, en;
  } cases[] = {
      {"存档无法读取，已恢复上一次的存档（损坏的文件已备份为 playerdata.bin.damaged-1）",
       "A save could not be read; the last good save was restored (the damaged file was kept as "
       "playerdata.bin.damaged-1)"},
      {"存档无法读取，已备份为 wdata.bin.damaged-2 并重新开始",
       "A save could not be read; it was kept as wdata.bin.damaged-2 and the game starts afresh"},
      {"存档无法读取", "存档无法读取"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(save_recovery::in_english(c.zh), c.en) << c.zh;
}
