// The console tour of the settings tab, the free draw, the choice's extra buttons and the boss
// warning (tools/console/options_tour.sh) passes its own checks against the built game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

TEST(options_tour, the_console_tour_passes_its_checks) {
  const std::filesystem::path binary = RINGFALL_BINARY;
  const std::filesystem::path script = binary.parent_path().parent_path() / "tools" / "console" / "options_tour.sh";
  if (!std::filesystem::exists(script)) GTEST_SKIP() << "no checkout beside the build folder: " << script;
  // The script's checks are written in Python, which the game's own packages do not bring.
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "the tour's checks need python3";
  const std::string command = "bash '" + script.string() + "' '" + binary.parent_path().string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}
