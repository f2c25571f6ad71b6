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

TEST_F(save_dump_command_test, prints_both_records_and_creates_missing_files) {
  w_data w;
  w.timespace_draw_pool = {20006, 10100};
  w_data::save(w);
  std::ostringstream out;
  std::ostringstream err;

  EXPECT_EQ(save_dump_command::save_dump(out, err), 0);

  EXPECT_TRUE(err.str().empty());
  const auto j = nlohmann::ordered_json::parse(out.str());
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j.begin().key(), "playerdata");
  EXPECT_EQ(j["playerdata"]["four_speed_paper"], 2);
  EXPECT_EQ(j["playerdata"]["hero_level"], nlohmann::ordered_json::parse("{\"0\":0,\"1\":0,\"2\":0}"));
  EXPECT_EQ(j["playerdata"]["ad_time"], "0001-01-01T00:00:00");
  EXPECT_EQ(j["wdata"]["timespace_draw_pool"], nlohmann::ordered_json::parse("[20006,10100]"));
  EXPECT_TRUE(std::filesystem::exists(player_file()));
  EXPECT_EQ(open_envelope(read_bytes(player_file())), j["playerdata"].dump());
}

TEST_F(save_dump_command_test, an_unreadable_file_gives_one_line_naming_it) {
  write_bytes(player_file(), envelope("{\"glod_coin\":\n\"x\"}"));
  const std::string bytes = read_bytes(player_file());
  std::ostringstream out;
  std::ostringstream err;

  EXPECT_EQ(save_dump_command::save_dump(out, err), 1);

  EXPECT_TRUE(out.str().empty());
  const std::string line = err.str();
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  EXPECT_NE(line.find(player_file().string() + ": not a player record: key \"glod_coin\""), std::string::npos) << line;
  EXPECT_EQ(read_bytes(player_file()), bytes);
}

}  // namespace
