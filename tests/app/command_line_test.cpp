/*
 * Checks the command line at two levels: command_line::parse is called in-process on argument
 * lists, and the built program is run through run_ringfall to see its exit codes and its two
 * output streams. The in-process tests look at the parsed fields and at the error text, which is
 * empty on success. The process tests expect 0 for a completed run, 2 for a refused command line
 * and 1 for a save that can't be read. The last two tests also work on real data folders under the
 * temp directory, created and removed by the tests themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../common/app_process.hpp"
#include "app/command_line.hpp"

namespace fs = std::filesystem;

TEST(command_line_test, parses_modes_and_rejects_bad_values) {
  // The mode is compared only when ok is true, so in a rejected row its value has no effect on the
  // result.
  struct row {
    std::vector<std::string> args;
    command_line::mode mode;
    bool ok;
  };
  // Ranges are probed on both sides of their limits: weapon 12 passes and 13 fails, difficulty 0
  // and 5 pass while -1 and 6 fail. Other rows pin options that depend on each other: --autoplay
  // needs --headless, and --difficulty is refused with the defense mode and outside a headless
  // run.
  const std::vector<row> rows = {
      {{"--help"}, command_line::mode::help, true},
      {{"save", "dump", "--data-dir", "/tmp/x"}, command_line::mode::save_dump, true},
      {{"--headless", "--autoplay", "--runs", "3", "--seed", "9"}, command_line::mode::autoplay, true},
      {{"--headless"}, command_line::mode::autoplay, true},
      {{"--headless", "--script", "-"}, command_line::mode::script, true},
      {{"--screenshot", "a.png", "--frames", "5"}, command_line::mode::screenshot, true},
      {{"--autoplay"}, command_line::mode::autoplay, false},
      {{"--seed", "abc"}, command_line::mode::play, false},
      {{"--character", "3"}, command_line::mode::play, false},
      {{"--runs"}, command_line::mode::play, false},
      {{"--bogus"}, command_line::mode::play, false},
      {{"--headless", "--autoplay", "--mode", "defense", "--hero", "2", "--waves", "7"},
       command_line::mode::autoplay,
       true},
      {{"--headless", "--autoplay", "--mode", "tower"}, command_line::mode::autoplay, false},
      {{"--headless", "--autoplay", "--hero", "4"}, command_line::mode::autoplay, false},
      {{"--headless", "--autoplay", "--waves", "0"}, command_line::mode::autoplay, false},
      {{"--data-dir", ""}, command_line::mode::play, false},
      {{"save", "dump", "--data-dir", ""}, command_line::mode::save_dump, false},
      {{"--headless", "--autoplay", "--weapon", "4"}, command_line::mode::autoplay, true},
      {{"--headless", "--autoplay", "--weapon", "5"}, command_line::mode::autoplay, true},
      {{"--headless", "--autoplay", "--weapon", "12"}, command_line::mode::autoplay, true},
      {{"--headless", "--autoplay", "--weapon", "13"}, command_line::mode::autoplay, false},
      {{"--headless", "--autoplay", "--weapon", "-1"}, command_line::mode::autoplay, false},
      {{"--debug"}, command_line::mode::play, true},
      {{"--headless", "--autoplay", "--difficulty", "0"}, command_line::mode::autoplay, true},
      {{"--headless", "--autoplay", "--difficulty", "5"}, command_line::mode::autoplay, true},
      {{"--headless", "--autoplay", "--difficulty", "6"}, command_line::mode::autoplay, false},
      {{"--headless", "--autoplay", "--difficulty", "-1"}, command_line::mode::autoplay, false},
      {{"--headless", "--autoplay", "--difficulty", "hard"}, command_line::mode::autoplay, false},
      {{"--headless", "--autoplay", "--mode", "defense", "--difficulty", "1"}, command_line::mode::autoplay, false},
      {{"--difficulty", "1"}, command_line::mode::play, false},
  };
  for (auto& r : rows) {
    auto c = command_line::parse(r.args);
    // The failure message reads the first argument, so every row needs at least one.
    EXPECT_EQ(c.error.empty(), r.ok) << r.args[0] << ": " << c.error;
    if (r.ok) { EXPECT_EQ(c.run, r.mode) << r.args[0]; }
  }
  // The defense switch for one run, in a window and in the console alike; off unless asked for.
  EXPECT_FALSE(command_line::parse({}).defense_open);
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"--defense-open"}, {"--headless", "--script", "-", "--defense-open"}}) {
    auto c = command_line::parse(args);
    EXPECT_TRUE(c.error.empty()) << c.error;
    EXPECT_TRUE(c.defense_open);
  }
}

TEST(command_line_test, defense_autoplay_takes_hero_and_waves) {
  auto c = command_line::parse({"--headless", "--autoplay", "--mode", "defense", "--hero", "2", "--waves", "7"});
  EXPECT_EQ(c.play_mode, command_line::game::defense);
  EXPECT_EQ(c.hero, 2);
  EXPECT_EQ(c.waves, 7);
  // Without --mode the autoplay falls back to the survivor game.
  auto plain = command_line::parse({"--headless", "--autoplay"});
  EXPECT_EQ(plain.play_mode, command_line::game::survivor);
}

// A weapon past the table is refused before a run, naming the weapons there are.
TEST(command_line_test, a_weapon_past_the_table_is_an_error_naming_the_weapons) {
  // 13 is the first number past the last weapon, so an off-by-one in the range check shows here.
  auto r = run_ringfall("--headless --autoplay --weapon 13");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_TRUE(r.out.empty()) << "no run was played: " << r.out;
  EXPECT_NE(r.err.find("'13' is not a weapon 0 to 12"), std::string::npos) << r.err;
  EXPECT_TRUE(command_line::parse({"--debug"}).debug);
  EXPECT_FALSE(command_line::parse({}).debug);
}

// A tier outside the map tab's is refused in one line before any run.
TEST(command_line_test, a_difficulty_past_the_tiers_is_one_line_and_exit_2) {
  auto r = run_ringfall("--headless --autoplay --difficulty 6");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_TRUE(r.out.empty()) << r.out;
  // Comparing the whole stream, newline included, also proves that nothing else was printed to it.
  EXPECT_EQ(r.err, "ringfall: --difficulty: '6' is not a difficulty tier 0 to 5\n");
  EXPECT_EQ(command_line::parse({"--headless", "--autoplay", "--difficulty", "3"}).difficulty, 3);
  // The field is optional so that "not given" stays distinct from tier 0, which is a valid choice.
  EXPECT_FALSE(command_line::parse({"--headless", "--autoplay"}).difficulty.has_value());
}

// Requested help goes to standard output with exit 0; an unknown option is reported on the error
// stream with exit 2.
TEST(command_line_test, help_and_bad_option_exit_codes) {
  auto help = run_ringfall("--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--autoplay"), std::string::npos);
  auto bad = run_ringfall("--nope");
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("unknown option"), std::string::npos);
}

TEST(command_line_test, save_dump_only_reads_and_reports_damage) {
  fs::path dir = fs::temp_directory_path() / ("rf_dump_" + std::to_string(::getpid()));
  // The folder must be absent before the dump, or the later check that it still doesn't exist
  // would prove nothing. The dump then has no save to read and prints the values of a fresh one.
  fs::remove_all(dir);
  auto r = run_ringfall("save dump --data-dir " + dir.string());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["playerdata"]["four_speed_paper"], 2);
  EXPECT_EQ(j["wdata"]["coin_draw_pool"].size(), 0u);
  EXPECT_FALSE(fs::exists(dir)) << "the dump wrote to the data folder";
  fs::create_directories(dir / "game_data");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next process reads it.
  std::ofstream(dir / "game_data" / "playerdata.bin", std::ios::binary) << "garbage";
  auto bad = run_ringfall("save dump --data-dir " + dir.string());
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.err.find("playerdata.bin"), std::string::npos) << bad.err;
  EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << "one line: " << bad.err;
  fs::remove_all(dir);
}

// The save envelope is standard: openssl's DES-CBC and Base64 read a fresh save back to its JSON.
TEST(command_line_test, a_fresh_save_decodes_with_openssl) {
  if (std::system("command -v openssl > /dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
  fs::path dir = fs::temp_directory_path() / ("rf_openssl_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ASSERT_EQ(run_ringfall("--headless --script - --data-dir " + dir.string()).exit_code, 0);  // the first start
  std::ifstream in(dir / "game_data" / "playerdata.bin", std::ios::binary);
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 22 bytes of record header, then the 7-bit length of the Base64 text, the text and the end byte.
  size_t i = 22, n = 0;
  // Each byte carries seven bits of the length, lowest group first, and a set high bit means
  // another byte follows. A length of 300 is stored as 0xAC 0x02: 0x2C gives 44, then 2 << 7 adds
  // 256. Afterwards i stands on the first character of the text. at() throws if the file ends too
  // early.
  for (int shift = 0;; shift += 7) {
    unsigned char c = static_cast<unsigned char>(bytes.at(i++));
    n |= static_cast<size_t>(c & 0x7f) << shift;
    if (c < 0x80) break;
  }
  std::ofstream(dir / "payload.txt") << bytes.substr(i, n);
  // The -a -A pair reads the Base64 as one unbroken line. OpenSSL 3 keeps single DES in its legacy
  // provider, and naming a provider explicitly stops the default one from loading by itself, so
  // both are listed.
  std::string cmd =
      "openssl enc -d -des-cbc -K 526f706b4c61776e -iv 526f706b4c61776e -provider legacy "
      "-provider default -a -A -in " +
      (dir / "payload.txt").string() + " -out " + (dir / "plain.json").string() + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto j = nlohmann::json::parse(std::ifstream(dir / "plain.json"));
  // The same starting value that the dump of an empty folder reports, here read without the game's
  // own decoder.
  EXPECT_EQ(j["four_speed_paper"], 2);
  EXPECT_EQ(j["hero_level"].size(), 3u);
  EXPECT_EQ(j["unlock_survivor_character"], nlohmann::json::array({0}));
  EXPECT_EQ(j["ad_time"], "0001-01-01T00:00:00");
  fs::remove_all(dir);
}
