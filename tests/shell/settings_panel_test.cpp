// The settings tab's own options: damage numbers, full screen, frame rate and the keyboard controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/frontend.hpp"
#include "platform/ui_text.hpp"
#include "save/game_settings.hpp"
#include "session/game_options.hpp"
#include "session/local_manager.hpp"
#include "shell/game_settings_panel.hpp"
#include "shell/gamemainmenu.hpp"
#include "shell_fixture.hpp"

namespace settings_panel_cases {

// Works the settings tab of the main menu with a fake window in place of a real one. The tests
// click switches and key buttons, press simulated keys and then compare the labels, the settings
// file and the live input bindings, since a change has to reach these places together. A key
// button starts a wait, and the next key or mouse press ends it by being taken, refused or treated
// as a cancel. The last part covers focus movement by keyboard and the change of language.
const std::string panel_path = "Canvas/settings_panel";

// Remembers what the game asked of the window.
class window_probe : public platform::frontend {
 public:
  void set_fullscreen(bool on) override {
    full = on;
    ++asked;
  }
  bool fullscreen() const override { return full; }
  // Public so that a test can put the fake window back to windowed mode before a new start.
  bool full = false;
  int asked = 0;
};

class settings_panel_test : public shell_fixture {
 protected:
  // The world keeps a pointer to this probe. TearDown destroys the world before the members of the
  // fixture go, so the pointer does not outlive its target.
  window_probe window;

  void open_settings() {
    // Attached before the menu loads, so that a full screen option already saved can reach the
    // window during the start.
    world->set_frontend(&window);
    world->load_scene_now("main_menu");
    frames(1);
    click("Canvas/main_menu/tabs/settings_tab");
    frames(1);
  }
  game_settings_panel* panel() const { return world->find_object_of_type<game_settings_panel>(); }
  // Looks for the text on the object itself and not in its children, so the path has to end at the
  // label.
  std::string text_of(const std::string& path) const {
    auto* o = world->find(path, true);
    auto* t = o ? o->get_component<platform::ui_text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  // A switch shows its state by which of two children is active. Finding on is not enough; off
  // must be gone as well, so a switch drawing both counts as not on.
  bool shows_on(const std::string& button) const {
    return world->find(panel_path + "/" + button + "/on") != nullptr &&
           world->find(panel_path + "/" + button + "/off") == nullptr;
  }
  // A key pressed for one frame, as the console's `key` does.
  void press(const std::string& key) {
    // The key goes into both sets because a real press is newly down and held in the same frame.
    // It is released afterwards so that the next press starts with no key held.
    world->input().keys_held.insert(key);
    world->input().keys_down.insert(key);
    frames(1);
    world->input().keys_held.erase(key);
  }
  // The button that sets a control is named after it with _key added, as in move_up_key, and its
  // text sits in a child called label.
  std::string key_label(const std::string& control) const { return text_of(panel_path + "/" + control + "_key/label"); }
};

TEST_F(settings_panel_test, each_switch_is_saved_at_once_and_takes_effect) {
  open_settings();
  struct switch_case {
    const char* button;
    // A pointer to member lets one loop read a different option from the loaded settings in each
    // case.
    bool game_settings::*option;
    bool on_at_start;
  };
  const switch_case cases[] = {{"pain_num_button", &game_settings::show_pain_num, true},
                               {"fullscreen_button", &game_settings::fullscreen, false},
                               {"fps_button", &game_settings::show_fps, false},
                               {"auto_fire_button", &game_settings::auto_fire, false},
                               {"keep_auto_aim_button", &game_settings::keep_auto_aim, false},
                               {"hp_bar_button", &game_settings::show_hp_bar, true}};
  // Clicks each switch once, so after the loop all six options are the opposite of their defaults.
  // The checks that follow rely on this: full screen and the frame rate are now on, and damage
  // numbers are off.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_EQ(shows_on(c.button), c.on_at_start);
    click(panel_path + "/" + c.button);
    EXPECT_EQ(game_settings::load().*c.option, !c.on_at_start) << "saved at once";
    EXPECT_EQ(shows_on(c.button), !c.on_at_start);
  }
  EXPECT_TRUE(window.full) << "the window went to full screen";
  // 30 frames of 0.02 s make 0.6 s, just past one measuring period, and 1 / 0.02 gives the 50
  // expected below.
  frames(30);  // the frame rate is measured over half a second of real time
  ASSERT_NE(world->find("data_transform/frame_rate_text"), nullptr);
  EXPECT_EQ(text_of("data_transform/frame_rate_text"), "FPS 50") << "frames of 0.02 s";
  click(panel_path + "/fullscreen_button");
  click(panel_path + "/fps_button");
  EXPECT_FALSE(window.full);
  frames(1);
  // With the option off the text must not be found at all; an old number left on screen would fail
  // here.
  EXPECT_EQ(world->find("data_transform/frame_rate_text"), nullptr);
  // A new start of the game finds the options as they were left.
  game_settings s = game_settings::load();
  // Edits the loaded settings instead of fresh ones, so the options changed by the loop stay in
  // the file and can be checked after the restart.
  s.fullscreen = true;
  s.show_fps = true;
  game_settings::save(s);
  new_world();
  // The probe lives on across the restart. Clearing the flag makes sure that the true below was
  // set by the new start.
  window.full = false;
  open_settings();
  EXPECT_TRUE(window.full);
  EXPECT_FALSE(shows_on("pain_num_button"));
  EXPECT_TRUE(shows_on("fps_button"));
  EXPECT_NE(world->find("data_transform/frame_rate_text"), nullptr);
}

TEST_F(settings_panel_test, a_control_takes_the_next_key_and_drives_the_game_with_it) {
  open_settings();
  EXPECT_EQ(key_label("move_up"), "W");
  EXPECT_EQ(key_label("fire"), "鼠标左键");
  EXPECT_EQ(key_label("pause"), "Escape");
  click(panel_path + "/move_up_key");
  EXPECT_EQ(key_label("move_up"), "请按键…");
  EXPECT_FALSE(world->ui().keyboard_focus) << "the menu's keys rest while a key is chosen";
  press("i");
  EXPECT_EQ(key_label("move_up"), "I");
  // The file and the input bindings hold the key's own lower-case name, while the label shows a
  // readable form.
  EXPECT_EQ(game_settings::load().controls[game_settings::move_up], "i");
  EXPECT_EQ(world->input().axis_keys[0], "i");
  EXPECT_TRUE(world->ui().keyboard_focus);
  // Fire takes a key or a mouse button; reload gets the key fire had.
  click(panel_path + "/fire_key");
  press("space");
  EXPECT_EQ(key_label("fire"), "空格");
  EXPECT_EQ(world->input().bindings["fire"], "space");
  // Fire holds space at this point and reload holds r. Giving space to reload would leave two
  // controls on one key, so fire receives r in exchange.
  click(panel_path + "/reload_key");
  press("space");
  EXPECT_EQ(key_label("reload"), "空格");
  EXPECT_EQ(key_label("fire"), "R") << "the two controls swapped their keys";
  const game_settings s = game_settings::load();
  EXPECT_EQ(s.controls[game_settings::reload], "space");
  EXPECT_EQ(s.controls[game_settings::fire], "r");
  EXPECT_EQ(world->input().bindings["reload"], "space");
  click(panel_path + "/fire_key");
  // Button 0 is the left one. The wait was started by a click on this same button, so the mouse
  // press has to come as a separate event in a later frame to count as the choice.
  world->input().mouse_down[0] = true;
  frames(1);
  EXPECT_EQ(key_label("fire"), "鼠标左键");
}

TEST_F(settings_panel_test, keys_that_cannot_be_used_and_escape_leave_the_controls_as_they_were) {
  open_settings();
  // Kept as raw bytes, so that the comparison after the refusal and the cancel covers the whole
  // file and not just the two controls tried.
  const std::string before = read_bytes(game_settings::file_path());
  click(panel_path + "/reload_key");
  // Tab moves the focus in the menu and cannot be given to a control; the refusal names the key
  // and the old label comes back.
  press("tab");
  EXPECT_EQ(notice(), "这个按键不能使用：Tab");
  EXPECT_EQ(key_label("reload"), "R");
  // Escape ends the wait and does not leave the tab; a second Escape does.
  click(panel_path + "/auto_aim_key");
  press("escape");
  EXPECT_EQ(key_label("auto_aim"), "Q");
  // Tab 4 is the settings tab and tab 0 is the one that Escape returns to.
  EXPECT_EQ(world->find_object_of_type<gamemainmenu>()->shown_tab(), 4);
  press("escape");
  EXPECT_EQ(world->find_object_of_type<gamemainmenu>()->shown_tab(), 0);
  EXPECT_EQ(read_bytes(game_settings::file_path()), before);
  // Pause alone may take Escape; a click elsewhere stops the wait of a key control.
  click("Canvas/main_menu/tabs/settings_tab");
  click(panel_path + "/pause_key");
  // Pause is moved to K first. Starting from its default, an Escape that was accepted and one that
  // just cancelled would show the same label.
  press("k");
  EXPECT_EQ(key_label("pause"), "K");
  click(panel_path + "/pause_key");
  press("escape");
  EXPECT_EQ(key_label("pause"), "Escape");
  click(panel_path + "/move_down_key");
  // The fire control took this same mouse button as its new key. For a movement control it ends
  // the wait instead and leaves S in place.
  world->input().mouse_down[0] = true;
  frames(1);
  EXPECT_EQ(key_label("move_down"), "S");
  // The value -1 means that no control is waiting for a key.
  EXPECT_EQ(panel()->waiting_control, -1);
}

TEST_F(settings_panel_test, a_damaged_settings_file_is_told_once_and_the_defaults_hold) {
  // The file is well-formed JSON with values of the wrong type: a number where a key name belongs
  // and a text where a switch belongs. It is written before the first scene loads, so the start is
  // what meets it.
  test_files::write_bytes(game_settings::file_path(), R"({"controls": {"fire": 7}, "show_fps": "yes"})");
  world->load_scene_now("start");
  frames(2);
  EXPECT_EQ(notice(), "设置文件中有无效的设置，已改用默认值");
  EXPECT_EQ(world->input().bindings["fire"], "mouse left");
  EXPECT_EQ(world->input().axis_keys[0], "w");
  world->load_scene_now("main_menu");
  // 200 frames are 4 s. The menu is loaded first, so an empty notice afterwards also shows that
  // the change of scene did not raise it again.
  frames(200);  // the notice fades and a later scene does not show it again
  EXPECT_EQ(notice(), "");
  click("Canvas/main_menu/tabs/settings_tab");
  EXPECT_EQ(key_label("fire"), "鼠标左键");
  // The text "yes" is not read as true; the option falls back to its default, which is off.
  EXPECT_FALSE(shows_on("fps_button"));
}

// The keyboard walks the tab as it is drawn: Tab down the options, then down the controls, the
// quit button last; the arrows keep to a row or a column and reach the quit button only by going
// straight down to it from the last control.
TEST_F(settings_panel_test, the_keyboard_walks_the_columns_and_reaches_quit_only_on_purpose) {
  open_settings();
  const std::string p = panel_path + "/";
  // The first ten names are the options column, indexes 0 to 9, and the loops below depend on that
  // split. The controls follow in the order of control_names, so a new control joins the walk
  // without a change here.
  std::vector<std::string> order = {
      "language_select",   "music_slider", "music_effect_slider", "defense_open_button",  "pain_num_button",
      "fullscreen_button", "fps_button",   "auto_fire_button",    "keep_auto_aim_button", "hp_bar_button"};
  for (const char* c : game_settings::control_names) order.push_back(std::string(c) + "_key");
  order.push_back("end_button");
  auto focus = [&] {
    platform::game_object* f = world->ui().focused();
    return f ? f->path() : std::string("none");
  };
  // The focus is placed on the first entry by hand, which is why the loop starts at 1: each Tab
  // must land on the next name in the list.
  world->ui().set_focus(world->find(p + "language_select"));
  for (size_t i = 1; i < order.size(); ++i) {
    press("tab");
    EXPECT_EQ(focus(), p + order[i]) << "tab " << i;
  }
  // From every control, left goes to the options' column; from every switch, right to the controls.
  for (const char* c : game_settings::control_names) {
    world->ui().set_focus(world->find(p + c + "_key"));
    press("left");
    EXPECT_NE(focus(), p + "end_button") << "left from " << c;
    // Cuts the panel path off the focused widget and looks for the rest among the first ten names.
    // Any entry of the options column will do, since the nearest one depends on the row.
    EXPECT_NE(std::find(order.begin(), order.begin() + 10, focus().substr(p.size())), order.begin() + 10)
        << "left from " << c << " went to " << focus();
  }
  // Entries 0 to 2 are the language box and the two sliders, so the switches begin at index 3.
  for (size_t i = 3; i < 10; ++i) {
    world->ui().set_focus(world->find(p + order[i]));
    press("right");
    // Position 0 means that the focus is still inside the settings panel. Which widget gets it is
    // left open, apart from the quit button, ruled out next.
    EXPECT_EQ(focus().find(p), 0u) << "right from " << order[i] << " went to " << focus();
    EXPECT_NE(focus(), p + "end_button") << "right from " << order[i];
  }
  world->ui().set_focus(world->find(p + "pause_key"));
  press("down");
  EXPECT_EQ(focus(), p + "end_button") << "straight down from the last control";
}

TEST_F(settings_panel_test, labels_follow_the_language) {
  open_settings();
  EXPECT_EQ(text_of(panel_path + "/pain_num_button_label"), "伤害数字");
  EXPECT_EQ(text_of(panel_path + "/controls_title"), "键盘按键");
  local_manager::instance->change_langage(local_manager::language::english);
  // The labels are compared one frame after the change of language, with the tab still open the
  // whole time.
  frames(1);
  EXPECT_EQ(text_of(panel_path + "/pain_num_button_label"), "Damage numbers");
  EXPECT_EQ(text_of(panel_path + "/fps_button_label"), "Frame rate");
  EXPECT_EQ(text_of(panel_path + "/controls_title"), "Keyboard controls");
  EXPECT_EQ(text_of(panel_path + "/pause_label"), "Pause");
  EXPECT_EQ(key_label("fire"), "Left mouse") << "the key names follow the language too";
  click(panel_path + "/fire_key");
  EXPECT_EQ(key_label("fire"), "Press a key…");
  // Cancelling has to bring back the key's name in the current language, not the text that stood
  // there when the tab was opened.
  press("escape");
  EXPECT_EQ(key_label("fire"), "Left mouse");
  click("Canvas/main_menu/tabs/draw_tab");
  EXPECT_EQ(text_of("Canvas/draw_panel/timespace_draw_button/label"), "Free draw");
  EXPECT_EQ(text_of("Canvas/draw_panel/coin_draw_button/label"), "Coin draw");
}

}  // namespace settings_panel_cases
