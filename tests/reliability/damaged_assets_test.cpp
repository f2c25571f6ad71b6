/*
 * Damages a copy of the game's assets in one place at a time and checks that the game refuses to
 * start, printing a single error line that names the file. Each case pairs a damaging function
 * with a file and a piece of the expected message; the fixture makes a fresh copy, the function
 * spoils it, and the built game runs on it as a child process in each start mode. Further tests
 * compare the list of checked files with the assets folder, start the game on an undamaged copy,
 * and delete a table inside a live world to see the menu return. The last one starts the window
 * game without a display.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/asset_check.hpp"
#include "app/game_app.hpp"
#include "data/table_files.hpp"
#include "game_process.hpp"
#include "platform/files.hpp"
#include "reliability_fixture.hpp"

namespace fs = std::filesystem;

namespace {

// A copy of the shipped assets with one file damaged.
struct damage_case {
  const char* name;
  const char* file;                   // relative to the assets folder
  // Called on a fresh copy of the assets, so it may replace or delete the file without putting it
  // back.
  void (*damage)(const fs::path& p);  // what happens to it
  const char* says;                   // what the one line says besides the file
};

void remove_file(const fs::path& p) { fs::remove(p); }
// An odd length rounds down: 1001 bytes leave the first 500. A table loses its closing bracket
// this way, so it no longer parses.
void cut_in_half(const fs::path& p) {
  const std::string text = test_files::read_bytes(p);
  test_files::write_bytes(p, text.substr(0, text.size() / 2));
}
// The path still exists, so a mere check for existence would pass; the failure has to come from
// reading it.
void folder_instead(const fs::path& p) {
  fs::remove(p);
  fs::create_directory(p);
}
// Each turn moves `end` just past the next newline. With one-letter lines it goes 2, 4, 6, 8, 10,
// and the 9 bytes written hold five lines without the last newline. The file needs at least five
// newlines: a failed find gives npos, and adding 1 wraps `end` to 0.
void first_lines_only(const fs::path& p) {
  const std::string text = test_files::read_bytes(p);
  size_t end = 0;
  for (int i = 0; i < 5; ++i) end = text.find('\n', end) + 1;
  test_files::write_bytes(p, text.substr(0, end - 1));
}
void bad_byte(const fs::path& p) { test_files::write_bytes(p, "\xff" + test_files::read_bytes(p)); }
// Replaces all from the first `max_bullet_num` value up to the next closing brace, so a value of
// 30 becomes 2147483647. This relies on the field being the last of its row and on exactly one
// space after the colon; a field after it would be swallowed too.
void huge_magazine(const fs::path& p) {
  std::string text = test_files::read_bytes(p);
  const std::string key = "\"max_bullet_num\": ";
  const size_t at = text.find(key) + key.size();
  text.replace(at, text.find('}', at) - at, "2147483647");
  test_files::write_bytes(p, text);
}

// The brackets balance, so the text is well-formed JSON and depth is its one fault. A parser that
// recurses per level could run out of stack here.
void nested_deep(const fs::path& p) {
  test_files::write_bytes(p, "[{\"move_speed\":" + std::string(200000, '[') + std::string(200000, ']') + "}]");
}
// Reading /dev/zero never reaches an end, so the file has to be turned down by its type before its
// content is read.
void link_to_dev_zero(const fs::path& p) {
  fs::remove(p);
  fs::create_symlink("/dev/zero", p);
}

const damage_case damage_cases[] = {
    {"missing Chinese text", "text/zh.txt", remove_file, "cannot read"},
    {"missing English text", "text/en.txt", remove_file, "cannot read"},
    {"a folder for the English text", "text/en.txt", folder_instead, "cannot read"},
    {"Chinese text cut after five lines", "text/zh.txt", first_lines_only, "5 lines"},
    {"English text with a bad byte", "text/en.txt", bad_byte, "line 0: not valid UTF-8"},
    {"missing defense table", "tables/zh/hero.json", remove_file, "cannot read"},
    {"defense table cut in half", "tables/en/summon.json", cut_in_half, "bad JSON"},
    {"missing survivor table", "tables/survivor/enemy_data.json", remove_file, "cannot read"},
    {"survivor table cut in half", "tables/survivor/deskill.json", cut_in_half, "bad JSON"},
    {"a defense table nested 200000 levels deep", "tables/en/hero.json", nested_deep, "nested deeper than 64 levels"},
    {"a survivor table that is a link to /dev/zero", "tables/survivor/arm_data.json", link_to_dev_zero,
     "not a plain file"},
    {"a magazine past any int", "tables/survivor/arm_data.json", huge_magazine,
     "row 0: field max_bullet_num: 2147483647 is out of range"},
};

// Every way the game starts, each told to leave a window alone where it would open one.
const std::vector<std::string> modes = {"", "--headless --autoplay", "--headless --script -",
                                        "--screenshot shot.png --frames 2"};

class damaged_assets_test : public reliability_fixture {
 protected:
  fs::path assets() const { return data_root() / "assets"; }

  // The old copy goes first: it clears the previous case's damage, and copying onto existing files
  // without an overwrite option would fail.
  void copy_assets() {
    fs::remove_all(assets());
    fs::copy(platform::files::assets_path(), assets(), fs::copy_options::recursive);
  }

  // The working directory is the test's own folder, so the relative `shot.png` lands there. The
  // script text goes to standard input in every mode, though `--script -` is what asks for it. A
  // hang ends after 60 seconds with exit code 124, which fails the exit code checks.
  game_process run_mode(const std::string& mode) const {
    return game_process::run(mode + " --data-dir " + (data_root() / "data").string(), "frames 3\n",
                             "cd " + data_root().string() + " && RINGFALL_ASSETS_DIR=" + assets().string() +
                                 " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60");
  }
};

TEST_F(damaged_assets_test, every_mode_refuses_to_start_with_one_line_naming_the_file) {
  for (const auto& c : damage_cases) {
    SCOPED_TRACE(c.name);
    copy_assets();
    c.damage(assets() / c.file);
    for (const auto& mode : modes) {
      SCOPED_TRACE("mode '" + mode + "'");
      const game_process r = run_mode(mode);
      EXPECT_EQ(r.exit_code, 2) << r.err;
      // `rfind` with position 0 matches at the start alone, so this is a prefix check.
      EXPECT_EQ(r.err.rfind("ringfall: ", 0), 0u) << r.err;
      EXPECT_NE(r.err.find((assets() / c.file).string()), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
      // Exactly one newline means one complete line: a second message or a missing line end both
      // fail.
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_EQ(r.out, "") << "the mode started";
    }
  }
}

// A table or UI text added to the assets is checked at start too.
TEST(asset_check, every_table_and_text_of_the_assets_is_checked) {
  std::vector<std::string> shipped;
  const fs::path root = platform::files::assets_path();
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const fs::path rel = fs::relative(e.path(), root);
    const std::string top = rel.begin()->string();
    if ((top == "tables" && rel.extension() == ".json") || (top == "text" && rel.extension() == ".txt"))
      shipped.push_back(rel.generic_string());
  }
  std::vector<std::string> checked = asset_check::checked_files();
  // Directory iteration has no set order, so both lists are sorted before the comparison, which
  // then catches a file missing from either side.
  std::sort(shipped.begin(), shipped.end());
  std::sort(checked.begin(), checked.end());
  EXPECT_EQ(checked, shipped);
  EXPECT_EQ(asset_check::first_problem(), "");
}

TEST_F(damaged_assets_test, the_intact_copy_starts_in_every_headless_mode) {
  copy_assets();
#if RINGFALL_HAVE_SDL
  // The empty mode is left out because it opens the window and would run until the timeout.
  const std::vector<std::string> headless = {modes[1], modes[2], modes[3]};
#else
  const std::vector<std::string> headless = {modes[1], modes[2]};  // screenshots need the SDL frontend
#endif
  for (const auto& mode : headless) {
    SCOPED_TRACE(mode);
    const game_process r = run_mode(mode);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out, "");
  }
}

// The window game reads the survival tables when the player starts a run: a table that is gone by
// then is logged and shown, and the player is back in the menu, which still works.
TEST_F(damaged_assets_test, a_table_missing_when_a_run_starts_is_shown_and_the_menu_comes_back) {
  copy_assets();
  // This test runs the world in its own process, so the assets folder is switched here and not
  // through the environment.
  platform::files::set_assets_path(assets());
  world->load_scene_now("main_menu");
  frames(2);
  // The menu is already loaded, so the missing table is first met when the run starts.
  fs::remove(assets() / "tables/survivor/arm_data.json");
  click("Canvas/main_menu/tabs/survivor_tab");
  click("Canvas/survivor_panel/maps/map_0");
  click("Canvas/survivor_panel/start_button");
  log_lines log;
  int failures = 0;
  // Plays the part of the frame loop: an exception is handed to `frame_failed` and the next frame
  // goes on. Five frames with exactly one failure show that the error does not repeat once the
  // menu is back.
  for (int i = 0; i < 5; ++i) {
    try {
      world->frame(0.02f);
    } catch (const std::exception& e) {
      ++failures;
      game_app::frame_failed(*world, e);
    }
  }
  // The path is process-wide, so it is reset before the checks and later tests see the shipped
  // assets again.
  platform::files::set_assets_path({});
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(notice().rfind("出错了：", 0), 0u) << notice();
  EXPECT_NE(notice().find("arm_data.json"), std::string::npos) << notice();
  EXPECT_FALSE(log.errors_with({"arm_data.json"}).empty());
  EXPECT_EQ(world->active_scene_name(), "main_menu");
  click("Canvas/main_menu/tabs/settings_tab");
  EXPECT_NO_THROW(frames(2));
}

#if RINGFALL_HAVE_SDL
TEST(no_display, the_window_game_without_a_display_says_so_and_how_to_run_headless) {
  // The child inherits the environment of the test run, so both display variables and any chosen
  // video driver are removed for it.
  const game_process r = game_process::run("--data-dir /nonexistent/ringfall-no-display", "",
                                           "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20");
  EXPECT_EQ(r.exit_code, 2) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("ringfall: no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  // An explicit driver is the caller's choice: the window opens (and runs until stopped).
  const game_process forced =
      game_process::run("--data-dir /tmp/ringfall-no-display-" + std::to_string(::getpid()), "",
                        "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 3");
  // 124 is the status `timeout` gives when it had to stop the command, so the game was still
  // running after 3 seconds.
  EXPECT_EQ(forced.exit_code, 124) << forced.err;
  fs::remove_all("/tmp/ringfall-no-display-" + std::to_string(::getpid()));
}
#endif  // RINGFALL_HAVE_SDL

}  // namespace
