/*
 * Plants damaged or good save files in the fixture's own folder, runs the game as a separate
 * process on that folder, and judges the run by what it leaves behind. The helpers cover the two
 * ends of that path: one writes the damage, the others read the folder listing and the JSON lines
 * the process printed. Exit code, error output, backup files and the record loaded afterwards must
 * all agree. The files have to be in place before the process starts, since recovery happens at
 * its start.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game_process.hpp"
#include "reliability_fixture.hpp"
#include "save/player_data.hpp"

namespace {

const std::string damaged_bytes = "\x00\x01 half a save";

class startup_recovery_test : public reliability_fixture {
 protected:
  void damage(const std::filesystem::path& file) { write_bytes(file, damaged_bytes); }

  // Backups of `name` in the save folder.
  std::vector<std::string> backups_of(const std::string& name) const {
    // The backup's suffix is left open, so tests take the full name from here. rfind at position 0
    // tests the prefix only: "playerdata.bin.bak" is not counted, "playerdata.bin.damaged-" plus
    // anything is.
    std::vector<std::string> out;
    for (const auto& n : listing())
      if (n.rfind(name + ".damaged-", 0) == 0) out.push_back(n);
    return out;
  }

  static std::vector<nlohmann::json> json_lines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    // Blank lines are skipped, but any other line that is not JSON makes parse throw and fails the
    // test, so stray text on standard output does not pass unnoticed.
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  std::string data_dir_arg() const { return "--data-dir " + data_root().string(); }
};

TEST_F(startup_recovery_test, autoplay_on_a_folder_with_a_damaged_save_moves_it_aside_and_says_so) {
  // No last good copy is planted beside the damaged file, so the game has nothing to restore and
  // must start over.
  damage(player_file());
  const game_process r = game_process::run("--headless --autoplay --seed 1 " + data_dir_arg());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto backups = backups_of("playerdata.bin");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_NE(r.err.find("ringfall: 存档无法读取，已备份为 " + backups[0] + " 并重新开始\n"), std::string::npos) << r.err;
  EXPECT_EQ(read_bytes(game_data() / backups[0]), damaged_bytes);
  // The run itself starts on a fresh record and checks out.
  const auto lines = json_lines(r.out);
  // An ASSERT, because lines[0] below would be out of bounds if the run printed nothing.
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_EQ(lines[0]["invariants"], "ok");
  EXPECT_NE(lines[0]["result"], "unfinished");
}

TEST_F(startup_recovery_test, a_damaged_save_is_restored_from_the_last_good_one_and_the_player_told) {
  // Two saves with different amounts show which copy comes back: 4000 would be the one before
  // last, 4100 the last.
  player_data p;
  p.glod_coin = 4000;
  player_data::save(p);
  p.glod_coin = 4100;
  player_data::save(p);  // the backup is the last save: 4100 coins
  damage(player_file());
  const game_process r = game_process::run("--headless --autoplay --seed 1 " + data_dir_arg());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto backups = backups_of("playerdata.bin");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_NE(r.err.find("ringfall: 存档无法读取，已恢复上一次的存档（损坏的文件已备份为 " + backups[0] + "）\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(read_bytes(game_data() / backups[0]), damaged_bytes);
  const auto lines = json_lines(r.out);
  ASSERT_FALSE(lines.empty()) << r.out;
  // The restored amount must be the base of the run's own earnings: if the run grants 37 coins,
  // the file must hold 4137. A fresh start would give 37 and the older copy 4037.
  EXPECT_EQ(player_data::load().glod_coin, 4100 + lines[0]["coins_granted"].get<int32_t>());
}

TEST_F(startup_recovery_test, autoplay_leaves_a_readable_folder_alone) {
  player_data::save(player_data{});
  const std::string before = read_bytes(player_file());
  const game_process r = game_process::run("--headless --autoplay --seed 1 " + data_dir_arg());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // These words open both the start-over message and the restore message, so neither may appear.
  EXPECT_EQ(r.err.find("存档无法读取"), std::string::npos) << r.err;
  EXPECT_TRUE(backups_of("playerdata.bin").empty());
  EXPECT_NE(read_bytes(player_file()), before);  // the bot's coins were added to the same file
}

TEST_F(startup_recovery_test, the_script_mode_shows_the_notice_for_every_damaged_file) {
  damage(player_file());
  damage(wdata_file());
  // The script comes in on standard input. Its three commands answer with one line each, so
  // lines[0] and lines[2] are the two dumps, before and after the 200 frames.
  const game_process r = game_process::run("--headless --script - " + data_dir_arg(),
                                           "dump data_transform/global_tips_plane\nframes 200\n"
                                           "dump data_transform/global_tips_plane\n");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const auto lines = json_lines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0]["active"], true) << "no notice on screen at start";
  EXPECT_EQ(lines[2]["active"], false) << "the notice did not go after its 3 s";
  for (const char* name : {"playerdata.bin", "wdata.bin"}) {
    const auto backups = backups_of(name);
    ASSERT_EQ(backups.size(), 1u) << name;
    // The screen check only asks whether the notice is up; that both files were reported is proved
    // here, by finding each backup's name in the error output.
    EXPECT_NE(r.err.find("存档无法读取，已备份为 " + backups[0]), std::string::npos) << r.err;
  }
}

}  // namespace
