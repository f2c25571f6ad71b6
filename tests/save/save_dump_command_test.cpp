/*
 * Runs the save dump command on a test folder, with string streams in place of the console. On
 * success it returns 0 and prints one JSON object holding both records; when a record cannot be
 * read it returns 1, leaves the output empty and writes a single error line. Unlike an ordinary
 * load it creates nothing, so the tests also compare folder contents and file bytes.
 */
#include "save/save_dump_command.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "save/player_data.hpp"
#include "save/w_data.hpp"
#include "save_envelope.hpp"
#include "save_test_folder.hpp"

namespace {

using save_dump_command_test = save_test_folder;

TEST_F(save_dump_command_test, prints_both_records_and_writes_nothing) {
  w_data w;
  w.timespace_draw_pool = {20006, 10100};
  w_data::save(w);
  const std::string wdata_bytes = read_bytes(wdata_file());
  std::ostringstream out;
  std::ostringstream err;

  EXPECT_EQ(save_dump_command::save_dump(out, err), 0);

  EXPECT_TRUE(err.str().empty());
  // ordered_json keeps the keys in printed order, so the check on the first key really tests the
  // output; plain json would sort them.
  const auto j = nlohmann::ordered_json::parse(out.str());
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j.begin().key(), "playerdata");
  // The missing player file dumps as the fresh record a first start would write, but is not written.
  EXPECT_EQ(j["playerdata"].dump(), nlohmann::ordered_json(player_data{}).dump());
  EXPECT_EQ(j["playerdata"]["ad_time"], "0001-01-01T00:00:00");
  EXPECT_EQ(j["wdata"]["timespace_draw_pool"], nlohmann::ordered_json::parse("[20006,10100]"));
  EXPECT_EQ(listing(), std::vector<std::string>{"wdata.bin"});
  EXPECT_EQ(read_bytes(wdata_file()), wdata_bytes);
}

TEST_F(save_dump_command_test, an_empty_data_folder_stays_empty) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(save_dump_command::save_dump(out, err), 0) << err.str();
  EXPECT_EQ(nlohmann::ordered_json::parse(out.str())["wdata"].dump(),
            "{\"timespace_draw_pool\":[],\"coin_draw_pool\":[]}");
  // Not even the folder is created, although the dump shows default records.
  EXPECT_FALSE(std::filesystem::exists(game_data()));
}

// A crafted date carries terminal escapes and a bell: the error line shows them escaped.
TEST_F(save_dump_command_test, control_characters_of_a_crafted_file_are_printed_escaped) {
  write_bytes(player_file(), envelope("{\"ad_time\":\"\\u001b[2J\\u0007\\u009b31m\"}"));
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(save_dump_command::save_dump(out, err), 1);
  const std::string line = err.str();
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.back(), '\n');
  // Stops before the last character, the closing newline, which is itself below 0x20. The cast to
  // unsigned char keeps bytes from 0x80 up from comparing as negative numbers.
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "raw control byte " << int(c) << " at " << i;
  }
  // U+009B is a control character too, but its two UTF-8 bytes are both above 0x7F, so the loop
  // would let it pass; this check covers it.
  EXPECT_NE(line.find("\\x1b[2J\\x07\\u009b31m"), std::string::npos) << line;
}

TEST_F(save_dump_command_test, an_unreadable_file_gives_one_line_naming_it) {
  // The newline between key and value is legal JSON, so parsing gets as far as the type error:
  // text where a number belongs. It must not split the error message.
  write_bytes(player_file(), envelope("{\"glod_coin\":\n\"x\"}"));
  const std::string bytes = read_bytes(player_file());
  std::ostringstream out;
  std::ostringstream err;

  EXPECT_EQ(save_dump_command::save_dump(out, err), 1);

  EXPECT_TRUE(out.str().empty());
  const std::string line = err.str();
  ASSERT_FALSE(line.empty());
  // The first newline is also the last character, so the message is exactly one line.
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  EXPECT_NE(line.find(player_file().string() + ": not a player record: key \"glod_coin\""), std::string::npos) << line;
  EXPECT_EQ(read_bytes(player_file()), bytes);
}

}  // namespace
