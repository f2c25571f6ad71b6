// A player with only a keyboard goes through the whole loop in the real game, driven through the
// automation console's key presses: into the menu, English chosen, a run started, paused, left
// for the main menu and the game quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../common/app_process.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class keyboard_flow_test : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = fs::temp_directory_path() / ("rf_keys_" + std::to_string(::getpid()));
    fs::remove_all(data_);
    fs::create_directories(data_);
    console_ = std::make_unique<console_process>(std::vector<std::string>{"--data-dir", data_.string()});
  }
  void TearDown() override {
    console_.reset();
    std::error_code ec;
    fs::remove_all(data_, ec);
  }
  json must(const std::string& line) {
    json r = console_->send(line);
    EXPECT_TRUE(r.value("ok", false)) << line << " -> " << r.dump();
    return r;
  }
  std::string focus() {
    const json f = must("focus").value("focus", json());
    return f.is_string() ? f.get<std::string>() : "";
  }
  // Tab until the focus reaches `path` (as a player reads the outline), then Enter.
  void press(const std::string& path, const char* key = "return") {
    for (int i = 0; i < 40 && focus() != path; ++i) must("key tab");
    ASSERT_EQ(focus(), path) << "Tab never reached it";
    must(std::string("key ") + key);
  }
  json hud() { return behaviour_of(must("dump Canvas"), "survivor_ui_manager"); }
  int language() { return behaviour_of(must("dump data_transform"), "local_manager").value("now_langage", -1); }

  fs::path data_;
  std::unique_ptr<console_process> console_;
};

TEST_F(keyboard_flow_test, menu_english_run_pause_main_menu_and_quit) {
  must("frames 6");
  ASSERT_FALSE(must("find gamemainmenu").value("paths", std::vector<std::string>{}).empty());
  // Arrows move the focus too; Escape goes back to the first tab.
  must("key right");
  EXPECT_FALSE(focus().empty());
  press("Canvas/main_menu/tabs/settings_tab");
  press("Canvas/settings_panel/language_select", "space");
  EXPECT_EQ(language(), 1) << "Space on the language choice takes the next language";
  must("key escape");
  EXPECT_EQ(behaviour_of(must("dump Canvas/main_menu"), "gamemainmenu").value("shown_tab", -1), 0);

  press("Canvas/survivor_panel/start_button");
  must("frames 2");
  ASSERT_FALSE(must("find survivor_select_character_ui").value("paths", std::vector<std::string>{}).empty());
  press("Canvas/select_character/start_button");
  ASSERT_FALSE(must("find survivor_player").value("paths", std::vector<std::string>{}).empty());
  must("steps 100");
  // While the run plays the arrows walk: the focus stays off the HUD's buttons.
  must("key down");
  EXPECT_EQ(focus(), "");

  must("key escape");
  ASSERT_EQ(hud().value("shown_panel", ""), "pause");
  press("Canvas/pause_plane/pause_menu_button");
  EXPECT_EQ(focus(), "Canvas/pause_plane/pause_confirm_plane/pause_cancel_button") << "No is offered first";
  press("Canvas/pause_plane/pause_confirm_plane/pause_confirm_button");
  must("frames 2");
  ASSERT_FALSE(must("find gamemainmenu").value("paths", std::vector<std::string>{}).empty());
  json saves = must("save")["saves"]["playerdata"];
  EXPECT_EQ(saves.value("glod_coin", -1), 0) << "leaving a run pays nothing";
  EXPECT_EQ(saves.value("language", -1), 1);

  press("Canvas/main_menu/tabs/settings_tab");
  press("Canvas/settings_panel/end_button");
  EXPECT_EQ(console_->finish(), 0) << "the quit button ends the game";
}

}  // namespace
