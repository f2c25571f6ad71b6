/*
 * Works the main menu as a player would and checks what each press does to the screen, the save
 * records, the settings file, the mixer and the active scene. The fixture's tests open the menu
 * with a fixed date, then act through object paths or the menu pointer that open_menu fills. A
 * scene change is checked after a further frame, since the load does not happen inside the press.
 * Files on disk outlive new_world, which lets a test play a restart of the application. The last
 * test checks the volume and number texts without an engine.
 */
#include <gtest/gtest.h>

#include "platform/audio_mixer.hpp"
#include "platform/rect_transform.hpp"
#include "platform/ui_dropdown.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_slider.hpp"
#include "save/game_settings.hpp"
#include "save/player_data.hpp"
#include "session/local_manager.hpp"
#include "session/number_text.hpp"
#include "shell/gamemainmenu.hpp"
#include "shell_fixture.hpp"

namespace {

const date_time may_2{2026, 5, 2, 0, 0, 0};

class main_menu_test : public shell_fixture {
 protected:
  // Belongs to the loaded scene. open_menu fills it again, so a pointer taken before a new world
  // or another scene must not be used afterwards.
  gamemainmenu* menu = nullptr;

  // Opens the menu as the gate does, with a fixed "today".
  void open_menu(date_time today = may_2) {
    world->load_scene_now("main_menu");
    menu = world->find_object_of_type<gamemainmenu>();
    ASSERT_NE(menu, nullptr);
    // Has to be replaced before the first frame, because that is when the menu compares the saved
    // day with today. The date is captured by value since the function outlives this call.
    menu->today = [today] { return today; };
    frames(1);
  }

  static float level(platform::engine& w, const char* name) {
    // No level expected here comes near -999, so a failed read cannot pass for a real one.
    float db = -999;
    EXPECT_TRUE(w.mixer().get_float(name, db));
    return db;
  }

  // A fresh world whose settings file holds `file` (none when null), started with --defense-open
  // when `forced`.
  void new_world_with_settings(const char* file, bool forced) {
    // Removed first so that a null file really means no settings file, not the one left by the
    // previous case.
    std::filesystem::remove(game_settings::file_path());
    if (file) test_files::write_bytes(game_settings::file_path(), file);
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have two
    // different types, and the conditional operator needs a common one.
    set_setting(forced ? +[](platform::app_settings& s) { s.defense_open = true; }
                       : +[](platform::app_settings& s) { s.defense_open = false; });
    // Comes last so that the new world starts with both the file and the option in place.
    new_world();
  }

  std::string text_of(const std::string& path) {
    auto* o = world->find(path);
    EXPECT_NE(o, nullptr) << path;
    auto* t = o ? o->get_component<platform::ui_text>() : nullptr;
    return t ? t->text : std::string{};
  }
};

TEST_F(main_menu_test, daily_ad_counter_starts_again_on_a_new_day_only) {
  struct day_case {
    date_time saved_day;
    int32_t saved_ads;
    int32_t ads_after;
  };
  // The 2027 case has the same month and day as today, so a comparison that ignored the year would
  // wrongly keep its 3.
  const std::vector<day_case> cases{
      {date_time{}, 0, 0},            // fresh save: the minimum date
      {{2026, 5, 1, 0, 0, 0}, 3, 0},  // yesterday
      {{2026, 5, 2, 0, 0, 0}, 2, 2},  // today already
      {{2027, 5, 2, 0, 0, 0}, 3, 0},  // a clock set back: any other day starts afresh
  };
  for (const auto& c : cases) {
    new_world();
    player_data p = player_data::load();
    p.ad_time = c.saved_day;
    p.ad_num = c.saved_ads;
    player_data::save(p);
    open_menu();
    // Loaded afresh, because p still holds the values from before the menu opened and would not
    // show what the menu saved.
    player_data after = player_data::load();
    EXPECT_EQ(after.ad_num, c.ads_after) << c.saved_day.to_iso();
    EXPECT_EQ(after.ad_time, may_2) << c.saved_day.to_iso();
  }
}

TEST_F(main_menu_test, tabs_show_one_panel_and_mark_their_button) {
  open_menu();
  const std::vector<std::string> tabs{"survivor_tab", "draw_tab",     "hero_tab",
                                      "shop_tab",     "settings_tab", "history_tab"};
  const std::vector<std::string> panels{"survivor_panel", "draw_panel",     "hero_panel",
                                        "shop_panel",     "settings_panel", "history_panel"};
  EXPECT_EQ(menu->shown_tab(), 0);
  // Visits all six tabs, each from a different one. Tab 0 is already open at the start, so it is
  // picked late to prove that coming back to it works.
  for (int pick : {3, 1, 5, 4, 0, 2}) {
    click("Canvas/main_menu/tabs/" + tabs[static_cast<size_t>(pick)]);
    EXPECT_EQ(menu->shown_tab(), pick);
    for (size_t i = 0; i < tabs.size(); ++i) {
      bool on = static_cast<int>(i) == pick;
      auto* tab = world->find("Canvas/main_menu/tabs/" + tabs[i]);
      ASSERT_NE(tab, nullptr);
      // Children 0 and 1 are both marks of the open tab and must go on and off together.
      EXPECT_EQ(tab->child(0)->active_self(), on);
      EXPECT_EQ(tab->child(1)->active_self(), on);
      EXPECT_EQ(tab->get_component<platform::ui_image>()->tint,
                (on ? menu->button_open_sprites : menu->button_close_sprites)[i].tint);
      // Without a second argument find passes over inactive objects, so a closed panel comes back
      // as null although it still exists.
      EXPECT_EQ(world->find("Canvas/" + panels[i]) != nullptr, on) << panels[i];
    }
  }
}

TEST_F(main_menu_test, closed_modes_show_the_not_open_notice) {
  open_menu();
  struct closed_case {
    const char* tab;
    const char* button;
  };
  const std::vector<closed_case> cases{{"survivor_tab", "Canvas/survivor_panel/classical_room_button"},
                                       {"survivor_tab", "Canvas/survivor_panel/classical_room_test_button"},
                                       {"hero_tab", "Canvas/hero_panel/solider_button"},
                                       {"shop_tab", "Canvas/shop_panel/shop_button"}};
  for (const auto& c : cases) {
    frames(200);  // the previous notice has gone (3 s)
    // The four buttons give the same text, so a notice left from the previous case would let a
    // silent button pass.
    ASSERT_EQ(notice(), "");
    click(std::string("Canvas/main_menu/tabs/") + c.tab);
    click(c.button);
    EXPECT_EQ(notice(), "未开放,敬请期待") << c.button;
    frames(1);
    EXPECT_EQ(world->active_scene_index(), 1);
  }
}

TEST_F(main_menu_test, the_defense_switch_opens_the_battle_and_the_damage_test_room) {
  struct room_case {
    const char* file;  // settings file (null: none)
    bool forced;       // --defense-open
    const char* button;
    const char* scene;  // null: the notice, and the menu stays
  };
  const char* battle = "Canvas/survivor_panel/classical_room_button";
  const char* room = "Canvas/survivor_panel/classical_room_test_button";
  // Either the option or the file is enough to open the rooms. Without the option, a file that
  // says false and a missing file both lead to the notice.
  const std::vector<room_case> cases{{nullptr, true, battle, "classical_scene"},
                                     {nullptr, true, room, "pain_room"},
                                     {"{\"defense_open\": true}", false, battle, "classical_scene"},
                                     {"{\"defense_open\": true}", false, room, "pain_room"},
                                     {"{\"defense_open\": false}", false, battle, nullptr},
                                     {nullptr, false, room, nullptr}};
  for (const auto& c : cases) {
    new_world_with_settings(c.file, c.forced);
    // Empty scenes under the two names let the load succeed without building a battle. They are
    // registered on the current world, so each new world needs them again.
    world->register_scene({"classical_scene", [](platform::engine&) {}});
    world->register_scene({"pain_room", [](platform::engine&) {}});
    open_menu();
    click("Canvas/main_menu/tabs/survivor_tab");
    click(c.button);
    EXPECT_EQ(notice(), c.scene ? "" : "未开放,敬请期待") << c.button;
    frames(1);
    EXPECT_EQ(world->active_scene_name(), c.scene ? c.scene : "main_menu") << c.button;
  }
  set_setting(+[](platform::app_settings& s) { s.defense_open = false; });
}

TEST_F(main_menu_test, hero_button_opens_the_preparation_screen_in_hero_mode) {
  open_menu();
  ASSERT_NE(menu->zhanbei_ui.get(), nullptr);
  EXPECT_FALSE(menu->zhanbei_ui->owner().active_self());
  click("Canvas/main_menu/tabs/hero_tab");
  click("Canvas/hero_panel/hero_button");
  // One screen serves both lists, and now_type tells them apart: 1 after the hero button, 2 after
  // the soldier button.
  EXPECT_EQ(menu->zhanbei_ui->now_type, 1);
  EXPECT_TRUE(menu->zhanbei_ui->owner().active_self());
  EXPECT_EQ(notice(), "");
  // The screen covers the menu: a press on a tab under it reaches the screen, not the tab.
  auto* tab = world->find("Canvas/main_menu/tabs/survivor_tab");
  platform::vec2 at = tab->get_component<platform::rect_transform>()->screen_rect().center();
  EXPECT_EQ(world->ui().hit_test(at), &menu->zhanbei_ui->owner());
}

TEST_F(main_menu_test, defense_switch_is_kept_in_the_settings_file_and_opens_the_soldier_list) {
  struct switch_case {
    const char* file;  // settings file at start (null: none)
    bool forced;       // --defense-open
    bool on_at_start;
  };
  // A file that cannot be parsed counts as off, and the option wins over a file that says false.
  const std::vector<switch_case> cases{{nullptr, false, false},
                                       {"{\"defense_open\": true}", false, true},
                                       {"not json", false, false},
                                       {"{\"defense_open\": false}", true, true}};
  for (const auto& c : cases) {
    new_world_with_settings(c.file, c.forced);
    open_menu();
    // The settings tab is not the open one, so the lookup has to include inactive objects.
    auto* sw = world->find("Canvas/settings_panel/defense_open_button", true);
    ASSERT_NE(sw, nullptr);
    // Child 0 is the mark for on and child 1 the mark for off; exactly one of them shows.
    EXPECT_EQ(sw->child(0)->active_self(), c.on_at_start) << c.file;
    EXPECT_EQ(sw->child(1)->active_self(), !c.on_at_start) << c.file;
    // With the option given, the button takes no press, which is why the forced case skips the
    // flip below.
    EXPECT_EQ(sw->get_component<platform::ui_button>()->interactable, !c.forced);
    click("Canvas/main_menu/tabs/hero_tab");
    click("Canvas/hero_panel/solider_button");
    EXPECT_EQ(menu->zhanbei_ui->owner().active_self(), c.on_at_start) << c.file;
    EXPECT_EQ(notice(), c.on_at_start ? "" : "未开放,敬请期待") << c.file;
    if (c.on_at_start) { EXPECT_EQ(menu->zhanbei_ui->now_type, 2); }
    if (c.forced) continue;
    // The switch flips the file, never the save records.
    menu->zhanbei_ui->hide();
    // Both save files are compared as raw bytes, so a change to any field would show, not just to
    // the ones this test knows about.
    const std::string saves = read_bytes(player_file()) + read_bytes(wdata_file());
    click("Canvas/main_menu/tabs/settings_tab");
    click("Canvas/settings_panel/defense_open_button");
    EXPECT_EQ(game_settings::load().defense_open, !c.on_at_start) << c.file;
    EXPECT_EQ(sw->child(0)->active_self(), !c.on_at_start) << c.file;
    EXPECT_EQ(read_bytes(player_file()) + read_bytes(wdata_file()), saves);
  }
}

TEST_F(main_menu_test, survival_room_opens_only_unlocked_maps) {
  open_menu();
  click("Canvas/survivor_panel/maps/map_1");
  // A locked map can still be chosen; the lock is checked only when the start button is pressed.
  EXPECT_EQ(data_transform::find()->map_id, 1);
  auto* map1 = world->find("Canvas/survivor_panel/maps/map_1");
  auto* map0 = world->find("Canvas/survivor_panel/maps/map_0");
  EXPECT_TRUE(map1->child(0)->active_self());
  EXPECT_FALSE(map0->child(0)->active_self());
  click("Canvas/survivor_panel/start_button");
  EXPECT_EQ(notice(), "该地图未解锁,需要单人生存模式通关 森林 才能解锁");
  frames(1);
  EXPECT_EQ(world->active_scene_index(), 1);

  // After a victory on the forest map the dark map opens; the chosen map survives the scene change.
  player_data p = player_data::load();
  // The menu is not opened again after this, so the start button must read the opened maps from
  // the save at the moment of the press.
  p.survivour_map_lock.push_back(1);
  player_data::save(p);
  click("Canvas/survivor_panel/start_button");
  frames(1);
  EXPECT_EQ(world->active_scene_name(), "survivor_scene");
  EXPECT_EQ(data_transform::find()->map_id, 1);
}

TEST_F(main_menu_test, forest_map_is_open_from_the_first_start) {
  open_menu();
  click("Canvas/survivor_panel/maps/map_0");
  click("Canvas/survivor_panel/start_button");
  frames(1);
  EXPECT_EQ(world->active_scene_name(), "survivor_scene");
}

TEST_F(main_menu_test, language_choice_is_saved_and_comes_back_at_the_next_start) {
  open_menu();
  EXPECT_EQ(text_of("Canvas/main_menu/tabs/survivor_tab/label"), "生存模式");
  click("Canvas/main_menu/tabs/settings_tab");
  auto* drop = world->find("Canvas/settings_panel/language_select")->get_component<platform::ui_dropdown>();
  EXPECT_EQ(drop->value(), 0);
  // Setting the value runs the change handler at once: the save, the language and the tab labels
  // are all checked without a frame in between.
  drop->set_value(1);
  EXPECT_EQ(player_data::load().language, 1);
  EXPECT_EQ(local_manager::instance->now_langage, local_manager::language::english);
  EXPECT_EQ(text_of("Canvas/main_menu/tabs/survivor_tab/label"), "Survival");

  new_world();  // the application starts again
  open_menu();
  EXPECT_EQ(local_manager::instance->now_langage, local_manager::language::english);
  EXPECT_EQ(text_of("Canvas/main_menu/tabs/survivor_tab/label"), "Survival");
  click("Canvas/main_menu/tabs/settings_tab");
  // The list must take its value from the save too, or it would show entry 0 beside English
  // labels.
  EXPECT_EQ(world->find("Canvas/settings_panel/language_select")->get_component<platform::ui_dropdown>()->value(), 1);
}

TEST_F(main_menu_test, volumes_apply_at_once_and_are_saved_when_a_tab_is_pressed) {
  player_data p = player_data::load();
  p.music_volume = 0;  // the slider's own start value: applied all the same
  p.music_effect_volume = 10;
  player_data::save(p);
  open_menu();
  // The slider runs from 0 to 10 and each step is worth 4 dB around the middle: (0 - 5) * 4 = -20
  // and (10 - 5) * 4 = 20.
  EXPECT_FLOAT_EQ(level(*world, "music_volume"), -20);
  EXPECT_FLOAT_EQ(level(*world, "music_effect_volume"), 20);

  click("Canvas/main_menu/tabs/settings_tab");
  EXPECT_EQ(text_of("Canvas/settings_panel/music_slider_text"), "0%");
  EXPECT_EQ(text_of("Canvas/settings_panel/music_effect_slider_text"), "100%");
  auto slider = [&](const char* name) {
    return world->find(std::string("Canvas/settings_panel/") + name)->get_component<platform::ui_slider>();
  };
  // A moved slider changes label and mixer at once, while the save waits for a tab press or for
  // the slider to be released.
  slider("music_slider")->set_value(7.5f);
  slider("music_effect_slider")->set_value(5);
  EXPECT_EQ(text_of("Canvas/settings_panel/music_slider_text"), "75%");
  EXPECT_FLOAT_EQ(level(*world, "music_volume"), 10);
  EXPECT_FLOAT_EQ(level(*world, "music_effect_volume"), 0);
  EXPECT_FLOAT_EQ(player_data::load().music_volume, 0);  // not saved yet

  click("Canvas/main_menu/tabs/draw_tab");
  EXPECT_FLOAT_EQ(player_data::load().music_volume, 7.5f);
  EXPECT_FLOAT_EQ(player_data::load().music_effect_volume, 5);

  // Pressing a tab while the volume panel is closed stores nothing.
  p = player_data::load();
  // The closed slider still stands at 7.5, so if this tab press stored it, the 2 written here
  // would be lost.
  p.music_volume = 2;
  player_data::save(p);
  click("Canvas/main_menu/tabs/hero_tab");
  EXPECT_FLOAT_EQ(player_data::load().music_volume, 2);
}

TEST_F(main_menu_test, volume_moved_without_pressing_a_tab_is_not_saved) {
  open_menu();
  click("Canvas/main_menu/tabs/settings_tab");
  world->find("Canvas/settings_panel/music_slider")->get_component<platform::ui_slider>()->set_value(9);
  EXPECT_FLOAT_EQ(level(*world, "music_volume"), 16);
  // Called directly, so no tab is pressed on the way and nothing triggers the save. The record
  // keeps the 5 of a fresh save.
  menu->survivour_room_button_click();  // straight into a run
  frames(1);
  EXPECT_EQ(world->active_scene_name(), "survivor_scene");
  EXPECT_FLOAT_EQ(player_data::load().music_volume, 5);
}

// A slider the player lets go of is saved at once, as whole percent on its label.
TEST_F(main_menu_test, a_released_volume_slider_is_saved) {
  open_menu();
  click("Canvas/main_menu/tabs/settings_tab");
  auto* slider = world->find("Canvas/settings_panel/music_slider")->get_component<platform::ui_slider>();
  slider->set_value(9.516128f);  // where a drag stopped
  EXPECT_EQ(text_of("Canvas/settings_panel/music_slider_text"), "95%");
  EXPECT_FLOAT_EQ(player_data::load().music_volume, 5) << "not while it is dragged";
  slider->release();
  // The label drops the fraction of 95.16 percent, but the record keeps the full value, so the
  // slider comes back exactly where it was let go.
  EXPECT_FLOAT_EQ(player_data::load().music_volume, 9.516128f);
}

// The survival tab marks the map the start button will use and locks the maps not yet opened.
TEST_F(main_menu_test, the_chosen_map_is_marked_and_a_locked_map_shows_its_lock) {
  open_menu();
  auto* map0 = world->find("Canvas/survivor_panel/maps/map_0");
  auto* map1 = world->find("Canvas/survivor_panel/maps/map_1");
  EXPECT_TRUE(map0->child(0)->active_self()) << "the session's map 0 is marked from the start";
  EXPECT_FALSE(map1->child(0)->active_self());
  EXPECT_FALSE(world->find("Canvas/survivor_panel/maps/map_0/lock"));
  EXPECT_TRUE(world->find("Canvas/survivor_panel/maps/map_1/lock"));
  EXPECT_EQ(text_of("Canvas/survivor_panel/maps/map_1/lock/condition"), "通关 森林 后解锁");
  // Choosing the locked map here also sets the session's map to 1, which the second visit below
  // relies on.
  click("Canvas/survivor_panel/maps/map_1");
  local_manager::instance->change_langage(local_manager::language::english);
  // The lock's text changes with the language straight away, while the panel stays open.
  EXPECT_EQ(text_of("Canvas/survivor_panel/maps/map_1/lock/condition"), "Survive on Forest to unlock");
  click("Canvas/survivor_panel/start_button");
  EXPECT_EQ(notice(), "This map is locked: survive a run on Forest to unlock it");

  // Opened by a victory: the next visit shows no lock and keeps the chosen map marked.
  player_data p = player_data::load();
  p.survivour_map_lock.push_back(1);
  player_data::save(p);
  // Loads the scene again in the same world: the session keeps its chosen map while the locks are
  // built anew from the save. The objects found earlier belong to the previous scene, so the
  // checks look them up again.
  open_menu();
  EXPECT_FALSE(world->find("Canvas/survivor_panel/maps/map_1/lock"));
  EXPECT_TRUE(world->find("Canvas/survivor_panel/maps/map_1")->child(0)->active_self());
}

TEST_F(main_menu_test, escape_closes_the_language_list_then_goes_back_to_the_first_tab) {
  for (const char* key : {"escape", "pad_b"}) {
    open_menu();
    click("Canvas/main_menu/tabs/settings_tab");
    auto* drop = world->find("Canvas/settings_panel/language_select")->get_component<platform::ui_dropdown>();
    drop->expanded = true;
    // One press does one thing. The first closes the open list and leaves tab 4 showing; only the
    // second, entered anew for its own frame, goes back to tab 0.
    world->input().keys_down.insert(key);
    frames(1);
    EXPECT_FALSE(drop->expanded) << key;
    EXPECT_EQ(menu->shown_tab(), 4) << key;
    world->input().keys_down.insert(key);
    frames(1);
    EXPECT_EQ(menu->shown_tab(), 0) << key;
  }
}

// A notice (a closed mode, a locked map) never covers a panel's title.
TEST_F(main_menu_test, notices_keep_off_the_panel_titles) {
  open_menu();
  auto rect_of = [&](const std::string& path) {
    auto* o = world->find(path, true);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->get_component<platform::rect_transform>()->screen_rect() : platform::rect{};
  };
  // The notice and four of the five panels are inactive at this point, so rect_of searches
  // inactive objects as well.
  const platform::rect notice = rect_of("data_transform/global_tips_plane");
  for (const char* panel : {"survivor_panel", "draw_panel", "hero_panel", "shop_panel", "settings_panel"}) {
    const platform::rect t = rect_of(std::string("Canvas/") + panel + "/title");
    // Two rectangles overlap only if they do so on both axes. The comparisons are strict, so a
    // notice that ends at the height where a title begins does not count as covering it.
    EXPECT_FALSE(notice.x < t.x + t.w && t.x < notice.x + notice.w && notice.y < t.y + t.h && t.y < notice.y + notice.h)
        << panel;
  }
}

TEST_F(main_menu_test, coins_are_shown_and_follow_a_coin_draw) {
  player_data p = player_data::load();
  p.glod_coin = 5;
  player_data::save(p);
  open_menu();
  EXPECT_EQ(text_of("Canvas/main_menu/top_bar/coins/glod_coin_text"), "5");
  click("Canvas/main_menu/tabs/draw_tab");
  frames(1);  // the draw panel starts with its first frame on screen
  click("Canvas/draw_panel/coin_draw_button");
  frames(1);
  // Compared with the saved amount, not with a fixed number, so the test does not depend on what
  // the draw costs or gives.
  EXPECT_EQ(text_of("Canvas/main_menu/top_bar/coins/glod_coin_text"), std::to_string(player_data::load().glod_coin));
  // Without this check a draw that did nothing would pass, since label and save would both still
  // say 5.
  EXPECT_NE(player_data::load().glod_coin, 5);
}

TEST_F(main_menu_test, menu_plays_the_theme_music) {
  open_menu();
  data_transform* d = data_transform::find();
  ASSERT_TRUE(d->bgm_audio);
  EXPECT_EQ(d->bgm_audio->clip, d->theme_bgm);
  EXPECT_TRUE(d->bgm_audio->is_playing());
  // The group has the name of the mixer level that the music slider sets, which ties the theme to
  // that slider.
  EXPECT_EQ(d->bgm_audio->mixer_group, "music_volume");
}

TEST_F(main_menu_test, quit_button_quits) {
  open_menu();
  click("Canvas/main_menu/tabs/settings_tab");
  EXPECT_FALSE(world->quit_requested());
  click("Canvas/settings_panel/end_button");
  // The button only raises a request on the world, so the test itself keeps running and can read
  // it.
  EXPECT_TRUE(world->quit_requested());
}

TEST_F(main_menu_test, every_button_lies_on_the_canvas_and_takes_a_pointer_at_its_centre) {
  open_menu();
  const std::vector<std::pair<std::string, std::vector<std::string>>> panels{
      {"survivor_tab",
       {"survivor_panel/maps/map_0", "survivor_panel/maps/map_1", "survivor_panel/start_button",
        "survivor_panel/classical_room_button", "survivor_panel/classical_room_test_button"}},
      {"draw_tab", {"draw_panel/timespace_draw_button", "draw_panel/coin_draw_button"}},
      {"hero_tab", {"hero_panel/hero_button", "hero_panel/solider_button"}},
      {"shop_tab", {"shop_panel/shop_button"}},
      {"settings_tab",
       {"settings_panel/language_select", "settings_panel/music_slider", "settings_panel/music_effect_slider",
        "settings_panel/defense_open_button", "settings_panel/end_button"}},
  };
  for (const auto& [tab, paths] : panels) {
    // The panel has to be open first: a closed one is not found by its path.
    click("Canvas/main_menu/tabs/" + tab);
    std::vector<std::string> all = paths;
    // The tab buttons are checked again with each panel open, so a panel that reaches over the tab
    // bar is caught.
    for (auto& t : {"survivor_tab", "draw_tab", "hero_tab", "shop_tab", "settings_tab"})
      all.push_back(std::string("main_menu/tabs/") + t);
    for (const auto& p : all) {
      auto* o = world->find("Canvas/" + p);
      ASSERT_NE(o, nullptr) << p;
      platform::rect r = o->get_component<platform::rect_transform>()->screen_rect();
      EXPECT_GE(r.x, 0) << p;
      EXPECT_GE(r.y, 0) << p;
      EXPECT_LE(r.x + r.w, 1920) << p;
      EXPECT_LE(r.y + r.h, 1080) << p;
      // The hit must be the control itself. An overlay or a child that caught the pointer at the
      // centre would come back as a different object.
      EXPECT_EQ(world->ui().hit_test(r.center()), o) << p;
    }
  }
}

TEST_F(main_menu_test, a_pointer_click_on_a_tab_switches_it) {
  open_menu();
  auto* tab = world->find("Canvas/main_menu/tabs/shop_tab");
  platform::vec2 at = tab->get_component<platform::rect_transform>()->screen_rect().center();
  auto& in = world->input();
  in.mouse_position = at;
  // A click spans two frames: down and held in the first, up and no longer held in the second.
  // Both are fed in as raw pointer state, so the press has to find the tab by its position.
  in.mouse_down[0] = in.mouse_held[0] = true;
  frames(1);
  in.mouse_held[0] = false;
  in.mouse_up[0] = true;
  frames(1);
  EXPECT_EQ(menu->shown_tab(), 3);
}

TEST(volume_text, label_and_level_of_a_slider_value) {
  struct volume_case {
    float v;
    const char* label;
    float db;
  };
  // The levels follow (v - 5) * 4 and the labels v * 10 in whole percent: 3.3 gives -6.8 and 33%,
  // and 9.516128 gives 18.064512 and 95%.
  for (const auto& c : std::vector<volume_case>{{5, "50%", 0},
                                                {0, "0%", -20},
                                                {10, "100%", 20},
                                                {7.5f, "75%", 10},
                                                {3.3f, "33%", -6.8f},
                                                {9.516128f, "95%", 18.064512f}}) {
    EXPECT_EQ(gamemainmenu::volume_label(c.v), c.label) << c.v;
    // Compared with a tolerance because values such as 3.3 have no exact float form, so the
    // computed level may differ in the last digits.
    EXPECT_NEAR(gamemainmenu::volume_db(c.v), c.db, 1e-4) << c.v;
  }
  // The nearest float to 0.1 is slightly larger than 0.1; the text must show the short form
  // without those extra digits.
  EXPECT_EQ(number_text::of(0.1f), "0.1");
  EXPECT_EQ(number_text::of(-2.25f), "-2.25");
}

}  // namespace
