/*
 * Checks that loading an unreadable save throws an error naming the right file and reason, and
 * leaves what is on disk as it was. The tests write bad bytes straight into the save folder, call
 * the load, then compare the error and the bytes read back. The cases come from a shared table,
 * from random byte changes, from oversized files and from folders standing where files should be
 * and the reverse. A bad cipher key is kept apart from these, since it is a fault of the settings.
 */
#include <gtest/gtest.h>

#include <random>

#include "damaged_files.hpp"
#include "save/base_save.hpp"
#include "save/binary_record.hpp"
#include "save/player_data.hpp"
#include "save/save_error.hpp"
#include "save/w_data.hpp"
#include "save_test_folder.hpp"

namespace {

using damaged_file_test = save_test_folder;

// True if at least one reason occurs anywhere in the text. An empty list gives false, so a case
// without reasons cannot pass.
bool names_one_of(const std::string& what, const std::vector<std::string>& reasons) {
  for (const auto& r : reasons)
    if (what.find(r) != std::string::npos) return true;
  return false;
}

TEST_F(damaged_file_test, every_unreadable_file_fails_the_load_and_stays_as_it_was) {
  for (const auto& c : damaged_player_files()) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left, so that the folder listing below shows only this case's
    // file.
    std::filesystem::remove_all(game_data());
    write_bytes(player_file(), c.bytes);
    try {
      player_data::load();
      ADD_FAILURE() << "loaded";
    } catch (const save_error& e) {
      EXPECT_EQ(e.file(), player_file().string());
      // The message must start with the path and a colon; rfind from position 0 matches only
      // there.
      EXPECT_EQ(std::string(e.what()).rfind(player_file().string() + ": ", 0), 0u) << e.what();
      EXPECT_TRUE(names_one_of(e.reason(), c.reasons)) << e.what();
    }
    EXPECT_EQ(read_bytes(player_file()), c.bytes);
    // The exact listing also rules out a backup or temporary file: load reports the damage but
    // does not move the file aside.
    EXPECT_EQ(listing(), std::vector<std::string>{"playerdata.bin"});
  }
}

TEST_F(damaged_file_test, a_corrupted_byte_anywhere_is_caught_and_the_file_kept) {
  player_data p;
  p.glod_coin = 321;
  player_data::save(p);
  const std::string good = read_bytes(player_file());
  // A fixed seed repeats the same changes on every run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 rng(7);
  int caught = 0;
  for (int i = 0; i < 400; ++i) {
    std::string bad = good;
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, bad.size() - 1)(rng);
    // The mask is never 0, so the XOR always changes the byte.
    bad[at] = static_cast<char>(bad[at] ^ std::uniform_int_distribution<int>(1, 255)(rng));
    write_bytes(player_file(), bad);
    // A load that succeeds is allowed here and merely not counted. An exception of another type is
    // not caught and fails the test.
    try {
      player_data::load();
    } catch (const save_error& e) {
      EXPECT_EQ(e.file(), player_file().string());
      ++caught;
    }
    // Checked after successful loads too: reading must not rewrite the file in either case.
    ASSERT_EQ(read_bytes(player_file()), bad) << "byte " << at;
  }
  // Of the 400 changes at most 49 may still load.
  EXPECT_GT(caught, 350);  // a changed byte almost never leaves a readable record
}

// A save may hold up to 1 MB; a larger one is refused as damaged before it is read.
TEST_F(damaged_file_test, a_save_over_the_size_limit_is_refused_unread) {
  // The file size of a record whose JSON text has `n` bytes: DES pads to whole blocks, Base64 takes
  // 4 characters for 3 bytes, the record adds its header, length and end byte.
  const auto file_size = [](std::size_t n) {
    // Padding adds 1 to 8 bytes, so text that already fills its blocks gets one more. For n = 10
    // the cipher text has 16 bytes, Base64 makes 24 characters of it, and the file has 22 + 1 + 24
    // + 1 = 48 bytes.
    const std::size_t b64 = 4 * (((n / 8 + 1) * 8 + 2) / 3);
    return 22 + binary_record::encode_length(static_cast<uint32_t>(b64)).size() + b64 + 1;
  };
  // The largest record of sevens in a list whose file stays within `bytes`.
  const auto record_of_size = [&](std::size_t bytes) {
    player_data p;
    p.unlock_survivor_character.clear();
    const std::size_t base = nlohmann::ordered_json(p).dump().size() + 1;  // "7" then ",7" each
    // Grows the list in steps of 1024 while that fits, then one by one. Only sizes are computed
    // here, so no large record is built until the count is known.
    std::size_t n = 0;
    while (file_size(base + 2 * (n + 1024)) <= bytes) n += 1024;
    while (file_size(base + 2 * (n + 1)) <= bytes) ++n;
    p.unlock_survivor_character.assign(n, 7);
    return p;
  };
  const player_data fits = record_of_size(base_save::max_file_size);
  player_data::save(fits);
  ASSERT_LE(read_bytes(player_file()).size(), base_save::max_file_size);
  EXPECT_EQ(player_data::load().unlock_survivor_character.size(), fits.unlock_survivor_character.size());

  player_data over = fits;
  // Eight more sevens add 16 characters, two more cipher blocks, which is enough to pass the limit
  // that fits stays just below.
  over.unlock_survivor_character.resize(fits.unlock_survivor_character.size() + 8, 7);
  // Builds the file's bytes directly instead of calling save, so that only the limit in load is
  // under test.
  const std::string too_big = envelope(nlohmann::ordered_json(over).dump());
  ASSERT_GT(too_big.size(), base_save::max_file_size);
  write_bytes(player_file(), too_big);
  try {
    player_data::load();
    ADD_FAILURE() << "loaded";
  } catch (const save_error& e) { EXPECT_EQ(e.reason(), "larger than 1048576 bytes"); }

  // A sparse 8 GB file: refused at once, not read.
  std::filesystem::resize_file(player_file(), 8ull << 30);
  EXPECT_THROW(player_data::load(), save_error);
  // Compares just the size, as reading the content back would take 8 GB of memory.
  EXPECT_EQ(std::filesystem::file_size(player_file()), 8ull << 30);
}

TEST_F(damaged_file_test, a_damaged_file_also_stops_a_reward) {
  const std::string bytes = envelope("{\"legend_fragment\":\"x\"}");
  write_bytes(player_file(), bytes);
  // The reward needs the player record, so its load error must come through to the caller. The
  // unchanged bytes show that no new record was written over the unreadable one.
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
  // Makes the folder non-empty, so that a plain remove could not delete it. If it is still there
  // afterwards, the path was neither replaced nor recreated.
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
    // The error names the folder, not the player file, because the folder is what stands in the
    // way.
    EXPECT_EQ(e.file(), game_data().string());
    EXPECT_EQ(e.reason().rfind("cannot create folder: ", 0), 0u) << e.what();
  }
  EXPECT_EQ(read_bytes(game_data()), "not a folder");
}

TEST_F(damaged_file_test, a_wrong_cipher_key_setting_is_not_blamed_on_the_file) {
  player_data::load();
  const std::string bytes = read_bytes(player_file());
  // DES takes a key of eight bytes and this has five. Both load and save must report it as
  // std::invalid_argument, and neither may touch the file.
  set_key("short");
  EXPECT_THROW(player_data::load(), std::invalid_argument);
  EXPECT_THROW(player_data::save(player_data{}), std::invalid_argument);
  EXPECT_EQ(read_bytes(player_file()), bytes);
}

}  // namespace
