#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "save/player_data.hpp"
#include "save/save_error.hpp"
#include "save/save_transaction.hpp"
#include "save/w_data.hpp"
#include "save_test_folder.hpp"

namespace {

using planted_file_test = save_test_folder;

// Links planted in the save folder under every name the store writes: none is written through.
TEST_F(planted_file_test, a_planted_link_is_never_written_through) {
  const char* names[] = {"playerdata.bin.tmp", "playerdata.bin.bak", "playerdata.bin.bak.tmp", "save.journal",
                         "playerdata.bin"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(game_data());
    player_data::save(player_data{});
    const std::filesystem::path outside = root_ / "outside.txt";
    write_bytes(outside, "the player's own file");
    std::filesystem::remove(game_data() / name);
    std::filesystem::create_symlink(outside, game_data() / name);

    player_data p;
    p.glod_coin = 5;
    player_data::save(p);
    save_transaction t;
    t.add(w_data::file_name, w_data{}, w_data{});
    t.commit();

    EXPECT_EQ(read_bytes(outside), "the player's own file");
    EXPECT_EQ(player_data::load().glod_coin, 5);
    EXPECT_FALSE(std::filesystem::is_symlink(player_file()));
  }
}

// A link or a pipe where a save should be is not read through (a pipe would block the start for good).
TEST_F(planted_file_test, a_save_that_is_a_link_or_a_pipe_is_refused_as_unreadable) {
  player_data p;
  p.glod_coin = 9;
  player_data::save(p);
  const std::filesystem::path outside = root_ / "elsewhere.bin";
  std::filesystem::rename(player_file(), outside);
  std::filesystem::create_symlink(outside, player_file());
  EXPECT_THROW(player_data::load(), save_error);
  std::filesystem::remove(player_file());
  ASSERT_EQ(::mkfifo(player_file().c_str(), 0600), 0);
  try {
    player_data::load();
    ADD_FAILURE() << "loaded";
  } catch (const save_error& e) { EXPECT_EQ(e.reason(), "cannot read: not a regular file"); }
}

}  // namespace
