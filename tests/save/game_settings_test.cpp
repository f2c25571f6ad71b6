// The game's own settings file beside the saves: defaults, damage, and the crash-safe write.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "../common/failing_save_io.hpp"
#include "platform/app_settings.hpp"
#include "save/game_settings.hpp"
#include "save/save_error.hpp"
#include "save_test_folder.hpp"

namespace {

// Collects the log lines during a test, because loading does not throw on a bad file but reports
// it in the log.
class game_settings_test : public save_test_folder {
 protected:
  std::filesystem::path file() const { return root_ / "settings.json"; }
  std::vector<platform::log_message> logged;
  // Subscribes while the object is being built. It must stay below `logged`, which the callback
  // fills and which therefore has to exist first; the destructor unsubscribes before either member
  // goes away.
  int token = platform::log::subscribe([this](const platform::log_message& m) { logged.push_back(m); });
  ~game_settings_test() override { platform::log::unsubscribe(token); }
  // Type and full path must be in the same message, so a warning about some other file does not
  // count.
  bool logged_about_file(platform::log_type type) const {
    for (const auto& m : logged)
      if (m.type == type && m.text.find(file().string()) != std::string::npos) return true;
    return false;
  }
};

TEST_F(game_settings_test, saved_options_come_back_and_stay_out_of_the_save_records) {
  // Nothing has been saved yet, so this load meets a missing file: defaults, and an info line
  // rather than the warning a damaged file gets.
  EXPECT_FALSE(game_settings::load().defense_open) << "off by default";
  EXPECT_TRUE(logged_about_file(platform::log_type::info)) << "a missing file is said once in the log";
  game_settings s;
  s.defense_open = true;
  game_settings::save(s);
  EXPECT_EQ(game_settings::file_path(), file());
  const nlohmann::json controls = {{"move_up", "w"},       {"move_down", "s"}, {"move_left", "a"}, {"move_right", "d"},
                                   {"fire", "mouse left"}, {"reload", "r"},    {"auto_aim", "q"},  {"pause", "escape"}};
  // Compares parsed values, so the order of keys in the file is free, but the set of keys is
  // exact: an option added to the file must be added here with its default.
  EXPECT_EQ(nlohmann::json::parse(test_files::read_bytes(file())), nlohmann::json({{"defense_open", true},
                                                                                   {"show_pain_num", true},
                                                                                   {"fullscreen", false},
                                                                                   {"show_fps", false},
                                                                                   {"auto_fire", false},
                                                                                   {"keep_auto_aim", false},
                                                                                   {"last_auto_aim", false},
                                                                                   {"show_hp_bar", true},
                                                                                   {"controls", controls},
                                                                                   {"free_draw_time", 0},
                                                                                   {"difficulty", 0},
                                                                                   {"difficulty_unlocked", 0},
                                                                                   {"defense_map", 0}}));
  EXPECT_TRUE(game_settings::load().defense_open);
  EXPECT_FALSE(std::filesystem::exists(game_data())) << "neither playerdata.bin nor wdata.bin is touched";
  EXPECT_EQ(test_files::sorted_names(root_), std::vector<std::string>{"settings.json"}) << "no temporary file left";
}

TEST_F(game_settings_test, a_damaged_file_gives_the_defaults_and_a_log_line) {
  struct damaged_case {
    const char* bytes;
    bool defense_open;
  };
  // The first five give the default, the last a real true beside an unknown key. That lets the
  // flag stand for both checks below: a warning is expected exactly where the value fell back to
  // false.
  const std::vector<damaged_case> cases{
      {"", false},
      {"{\"defense_open\": tru", false},
      {"[true]", false},
      {"\xff\xfe\x00", false},
      {"{\"defense_open\": \"yes\"}", false},                   // a value of another type keeps the default
      {"{\"defense_open\": true, \"later_option\": 3}", true},  // options of a later build are skipped
  };
  for (const auto& c : cases) {
    // Without this, a warning from the case before would still be there when the last case expects
    // none.
    logged.clear();
    test_files::write_bytes(file(), c.bytes);
    game_settings s;
    ASSERT_NO_THROW(s = game_settings::load()) << c.bytes;
    EXPECT_EQ(s.defense_open, c.defense_open) << c.bytes;
    EXPECT_EQ(logged_about_file(platform::log_type::warning), !c.defense_open) << c.bytes;
  }
  // A folder where the file should be cannot be read either.
  std::filesystem::remove(file());
  // Something exists at the path but cannot be read as a file, so it must be a warning and not the
  // info line for a missing file.
  std::filesystem::create_directories(file());
  logged.clear();
  EXPECT_FALSE(game_settings::load().defense_open);
  EXPECT_TRUE(logged_about_file(platform::log_type::warning));
}

TEST_F(game_settings_test, a_failed_write_keeps_the_old_file_whole) {
  // The old file holds true and the refused saves carry the default false, so a write that got
  // through would change the bytes.
  game_settings on;
  on.defense_open = true;
  game_settings::save(on);
  const std::string before = test_files::read_bytes(file());
  failing_save_io io;
  save_io::set_instance(&io);
  for (int step : {0, 3, -2}) {  // the open, a write, the rename
    // One object serves all three passes, so the steps it recorded and the rename error are set
    // anew each time.
    io.steps.clear();
    io.fail_at = step;
    // The rename is made to fail by its own error code and not by a step count; -2 only marks that
    // pass. The other passes clear the code, so that they fail at their own step.
    io.rename_error = step == -2 ? std::make_error_code(std::errc::permission_denied) : std::error_code{};
    EXPECT_THROW(game_settings::save(game_settings{}), save_error) << step;
    EXPECT_EQ(test_files::read_bytes(file()), before) << step;
    EXPECT_EQ(test_files::sorted_names(root_), std::vector<std::string>{"settings.json"}) << step;
  }
  // `io` is a local: the global pointer to it must be taken back before the test ends, and the
  // load below should use the normal operations.
  save_io::set_instance(nullptr);
  EXPECT_TRUE(game_settings::load().defense_open);
}

TEST_F(game_settings_test, the_command_line_holds_the_defense_entries_open) {
  // Two sources can open the entries, the application settings or the saved file, and either is
  // enough. The test tries each with the other one off.
  EXPECT_FALSE(game_settings::defense_is_open());
  platform::app_settings a = platform::settings();
  a.defense_open = true;
  platform::set_settings(a);
  EXPECT_TRUE(game_settings::defense_forced_open());
  EXPECT_TRUE(game_settings::defense_is_open());
  EXPECT_FALSE(game_settings::load().defense_open) << "the file keeps its own value";
  // Closes the first source before trying the second; it also leaves the process-wide flag off for
  // the tests that follow.
  a.defense_open = false;
  platform::set_settings(a);
  game_settings s;
  s.defense_open = true;
  game_settings::save(s);
  EXPECT_FALSE(game_settings::defense_forced_open());
  EXPECT_TRUE(game_settings::defense_is_open());
}

TEST_F(game_settings_test, the_chosen_difficulty_stays_within_the_open_tiers) {
  struct tier_case {
    int32_t chosen, unlocked, shown;
  };
  // Both numbers are bounded: the unlocked tier to 0 through 5, then the choice to 0 through that
  // tier. So 4 with 2 unlocked shows 2, 9 with 9 shows 5, and 2 with -4 unlocked shows 0.
  for (const tier_case c : {tier_case{0, 0, 0}, tier_case{3, 5, 3}, tier_case{4, 2, 2}, tier_case{-1, 3, 0},
                            tier_case{9, 9, 5}, tier_case{2, -4, 0}}) {
    game_settings s;
    s.difficulty = c.chosen;
    s.difficulty_unlocked = c.unlocked;
    EXPECT_EQ(s.chosen_difficulty(), c.shown) << c.chosen << " of " << c.unlocked;
  }
  game_settings s;
  // Repeats, a skipped tier and a step back are mixed in on purpose. The wins on 5 would ask for
  // tier 6, yet the end value must be 5.
  for (int32_t won_on : {0, 0, 1, 3, 2, 5, 5}) s.unlock_after_victory(won_on);
  EXPECT_EQ(s.difficulty_unlocked, 5) << "a victory opens the tier above it, never beyond the last";
  game_settings fresh;
  // The result tells whether a tier was newly opened, so a caller can tell a first victory from a
  // repeated one.
  EXPECT_TRUE(fresh.unlock_after_victory(0));
  EXPECT_FALSE(fresh.unlock_after_victory(0)) << "the second victory on tier 0 opens nothing new";
  EXPECT_EQ(fresh.difficulty_unlocked, 1);
  fresh.difficulty = 1;
  game_settings::save(fresh);
  const game_settings back = game_settings::load();
  EXPECT_EQ(back.difficulty, 1);
  EXPECT_EQ(back.difficulty_unlocked, 1);
  // One bad value costs only its own option: difficulty falls back to 0 while the 2 beside it is
  // kept.
  test_files::write_bytes(file(), "{\"difficulty\": \"hard\", \"difficulty_unlocked\": 2}");
  EXPECT_EQ(game_settings::load().difficulty, 0) << "a value of another type keeps the default";
  EXPECT_EQ(game_settings::load().difficulty_unlocked, 2);
}

// ---- options of the settings tab and the free draw's clock ----

TEST_F(game_settings_test, the_settings_tab_options_and_the_draw_clock_come_back) {
  // Each value set here differs from its default, since an option lost on the way would otherwise
  // come back looking right. The three new keys also clash with none of the default controls, or
  // the load would report a problem.
  game_settings s;
  s.show_pain_num = false;
  s.fullscreen = true;
  s.show_fps = true;
  s.auto_fire = true;
  s.keep_auto_aim = true;
  s.last_auto_aim = true;
  s.show_hp_bar = false;
  s.controls[game_settings::fire] = "space";
  s.controls[game_settings::move_up] = "i";
  s.controls[game_settings::pause_run] = "k";
  s.free_draw_time = 1766577600;
  game_settings::save(s);
  const game_settings back = game_settings::load();
  EXPECT_FALSE(back.show_pain_num);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_TRUE(back.show_fps);
  EXPECT_TRUE(back.auto_fire);
  EXPECT_TRUE(back.keep_auto_aim);
  EXPECT_TRUE(back.last_auto_aim);
  EXPECT_FALSE(back.show_hp_bar);
  EXPECT_EQ(back.controls, s.controls);
  EXPECT_EQ(back.free_draw_time, 1766577600);
  EXPECT_TRUE(back.problems.empty());
}

TEST_F(game_settings_test, an_absurd_option_falls_back_to_its_default_and_is_reported) {
  struct bad_case {
    const char* file;
    const char* option;  // what went back to its default
  };
  // Each text holds a single fault, so exactly one problem is expected and all the options
  // compared below must be at their defaults. Values are not converted: 1 is no bool and 1.5 is
  // not rounded. 18446744073709551615 is the largest unsigned 64-bit number and would become -1 if
  // forced into a signed one. The reload on "w" clashes with the default of move_up, which the
  // file does not even mention.
  const std::vector<bad_case> cases{
      {R"({"show_pain_num": "no"})", "show_pain_num"},
      {R"({"fullscreen": 1})", "fullscreen"},
      {R"({"show_fps": null})", "show_fps"},
      {R"({"controls": "wasd"})", "controls"},
      {R"({"controls": {"fire": 32}})", "fire"},
      {R"({"controls": {"reload": ""}})", "reload"},
      {R"({"controls": {"reload": "mouse left"}})", "reload"},  // the mouse is fire's only
      {R"({"controls": {"move_up": "escape"}})", "move_up"},    // Escape goes back everywhere
      {R"({"controls": {"auto_aim": "tab"}})", "auto_aim"},     // the menus' focus key
      {R"({"controls": {"move_left": "W"}})", "move_left"},     // key names are lower case
      {R"({"controls": {"move_left": "aaaaaaaaaaaaaaaaaaaaaaaaa"}})", "move_left"},
      {"{\"controls\": {\"move_left\": \"\\u0007\"}}", "move_left"},  // a control character
      {R"({"controls": {"reload": "w"}})", "controls"},               // two controls on one key: all defaults
      {R"({"controls": {"move_up": "zzzz"}})", "move_up"},            // no key is called that
      {R"({"controls": {"fire": "f25"}})", "fire"},
      {R"({"controls": {"auto_aim": "keypad 10"}})", "auto_aim"},
      {R"({"controls": {"reload": "left shift "}})", "reload"},
      {R"({"free_draw_time": -5})", "free_draw_time"},
      {R"({"free_draw_time": 1.5})", "free_draw_time"},
      {R"({"free_draw_time": 18446744073709551615})", "free_draw_time"},
      {R"({"defense_map": -1})", "defense_map"},
      {R"({"defense_map": "2"})", "defense_map"},
      {R"({"show_pain_num": tr)", "damaged"},
  };
  for (const auto& c : cases) {
    // Each case must produce its own warning, not inherit the one before.
    logged.clear();
    test_files::write_bytes(file(), c.file);
    game_settings s;
    ASSERT_NO_THROW(s = game_settings::load()) << c.file;
    const game_settings defaults;
    EXPECT_EQ(s.show_pain_num, defaults.show_pain_num) << c.file;
    EXPECT_EQ(s.fullscreen, defaults.fullscreen) << c.file;
    EXPECT_EQ(s.show_fps, defaults.show_fps) << c.file;
    EXPECT_EQ(s.controls, defaults.controls) << c.file;
    EXPECT_EQ(s.free_draw_time, 0) << c.file;
    EXPECT_EQ(s.defense_map, 0) << c.file;
    // ASSERT, because problems[0] is read next. The count also shows that one fault is reported
    // once, even when the whole file is damaged.
    ASSERT_EQ(s.problems.size(), 1u) << c.file;
    EXPECT_NE(s.problems[0].find(c.option), std::string::npos) << s.problems[0];
    EXPECT_TRUE(logged_about_file(platform::log_type::warning)) << c.file;
  }
  // Names of real keys are kept, words and numbered ones included.
  test_files::write_bytes(
      file(), R"({"controls": {"fire": "left shift", "reload": "f12", "auto_aim": "keypad 7", "move_up": ";"}})");
  // The accepted neighbours of the refused names above: f12 against f25, keypad 7 against keypad
  // 10, and "left shift" without the trailing space.
  const game_settings named = game_settings::load();
  EXPECT_TRUE(named.problems.empty());
  EXPECT_EQ(named.controls[game_settings::fire], "left shift");
  EXPECT_EQ(named.controls[game_settings::reload], "f12");
  EXPECT_EQ(named.controls[game_settings::auto_aim], "keypad 7");
  EXPECT_EQ(named.controls[game_settings::move_up], ";");
  // A good key beside a bad one is kept.
  test_files::write_bytes(file(), R"({"controls": {"fire": "space", "reload": "escape"}, "show_fps": true})");
  const game_settings mixed = game_settings::load();
  EXPECT_EQ(mixed.controls[game_settings::fire], "space");
  // The refused "escape" gives way to reload's own default. Only a clash between two controls
  // resets them all, so fire keeps "space" here.
  EXPECT_EQ(mixed.controls[game_settings::reload], "r");
  EXPECT_TRUE(mixed.show_fps);
  EXPECT_EQ(mixed.problems.size(), 1u);
}

}  // namespace
