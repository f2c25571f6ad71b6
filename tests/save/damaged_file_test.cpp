#include <gtest/gtest.h>

#include <random>

#include "damaged_files.hpp"
#include "save/player_data.hpp"
#include "save/save_error.hpp"
#include "save/w_data.hpp"
#include "save_test_folder.hpp"

namespace {

using damaged_file_test = save_test_folder;

bool names_one_of(const std::string& what, const std::vector<std::string>& reasons) {
  for (const auto& r : reasons)
    if (what.find(r) != std::string::npos) return true;
  return false;
}

TEST_F(damaged_file_test, every_unreadable_file_fails_the_load_and_stays_as_it_was) {
  for (const auto& c : damaged_player_files()) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(game_data());
    write_bytes(player_file(), c.bytes);
    try {
      player_data::load();
      ADD_FAILURE() << "loaded";
    } catch (const save_error& e) {
      EXPECT_EQ(e.file(), player_file().string());
      EXPECT_EQ(std::string(e.what()).rfind(player_file().string() + ": ", 0), 0u) << e.what();
      EXPECT_TRUE(names_one_of(e.reason(), c.reasons)) << e.what();
    }
    EXPECT_EQ(read_bytes(player_file()), c.bytes);
    EXPECT_EQ(listing(), std::vector<std::string>{"playerdata.bin"});
  }
}

TEST_F(damaged_file_test, a_corrupted_byte_anywhere_is_caught_and_the_file_kept) {
  player_data p;
  p.glod_coin = 321;
  player_data::save(p);
  const std::string good = read_bytes(player_file());
  std::mt19937 rng(7);
  int caught = 0;
  for (int i = 0; i < 400; ++i) {
    std::string bad = good;
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, bad.size() - 1)(rng);
    bad[at] = static_cast<char>(bad[at] ^ std::uniform_int_distribution<int>(1, 255)(rng));
    write_bytes(player_file(), bad);
    try {
      player_data::load();
    } catch (const save_error& e) {
      EXPECT_EQ(e.file(), player_file().string());
      ++caught;
    }
    ASSERT_EQ(read_bytes(player_file()), bad) << "byte " << at;
  }
  EXPECT_GT(caught, 350);  // a changed byte almost never leaves a readable record
}

TEST_F(damaged_file_test, a_damaged_file_also_stops_a_reward) {
  const std::string bytes = envelope("{\"legend_fragment\":\"x\"}");
  write_bytes(player_file(), bytes);
  EXPECT_THROW(w_data::process_ward(30100), save_error);
  EXPECT_EQ(read_bytes(player_file()), bytes);
}

TEST_F(damaged_file_test, draw_record_errors_name_the_draw_file) {
  const std::string bytes = envelope("{\"coin_draw_pool\":{\"a\":1}}");
  write_bytes(wdata_file(), bytes);
  try {
    w_data::load();
    ADD_FAILURE() << "loaded";
  } catch (const save_error& e) {
    EXPECT_EQ(e.file(), wdata_file().string());
    EXPECT_NE(e.reason().find("not a lucky draw record: key \"coin_draw_pool\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(read_bytes(wdata_file()), bytes);
}

TEST_F(damaged_file_test, a_file_that_cannot_be_opened_fails_the_load_and_is_not_replaced) {
  std::filesystem::create_directories(player_file());  // a folder where the file should be
  std::filesystem::create_directories(player_file() / "inside");
  try {
    player_data::load();
    ADD_FAILURE() << "loaded";
  } catch (const save_error& e) {
    EXPECT_EQ(e.file(), player_file().string());
    EXPECT_EQ(e.reason().rfind("cannot read: ", 0), 0u) << e.what();
  }
  EXPECT_TRUE(std::filesystem::is_directory(player_file() / "inside"));
}

TEST_F(damaged_file_test, a_save_folder_that_is_a_file_is_an_error) {
  write_bytes(game_data(), "not a folder");
  try {
    player_data::load();
    ADD_FAILURE() << "loaded";
  } catch (const save_error& e) {
    EXPECT_EQ(e.file(), game_data().string());
    EXPECT_EQ(e.reason().rfind("cannot create folder: ", 0), 0u) << e.what();
  }
  EXPECT_EQ(read_bytes(game_data()), "not a folder");
}

TEST_F(damaged_file_test, a_wrong_cipher_key_setting_is_not_blamed_on_the_file) {
  player_data::load();
  const std::string bytes = read_bytes(player_file());
  set_key("short");
  EXPECT_THROW(player_data::load(), std::invalid_argument);
  EXPECT_THROW(player_data::save(player_data{}), std::invalid_argument);
  EXPECT_EQ(read_bytes(player_file()), bytes);
}

}  // namespace
