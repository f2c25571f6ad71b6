#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/ui_slider.hpp"
#include "refusing_save_io.hpp"
#include "reliability_fixture.hpp"
#include "save/player_data.hpp"
#include "shell/gamemainmenu.hpp"

namespace {

const char* const tab_paths[] = {"Canvas/main_menu/tabs/survivor_tab", "Canvas/main_menu/tabs/draw_tab",
                                 "Canvas/main_menu/tabs/hero_tab",     "Canvas/main_menu/tabs/shop_tab",
                                 "Canvas/main_menu/tabs/settings_tab", "Canvas/main_menu/tabs/history_tab"};

class menu_refused_save_test : public reliability_fixture {
 protected:
  void enter_menu() {
    world->load_scene_now("start");
    for (int i = 0; i < 600 && world->active_scene_name() != "main_menu"; ++i) frames(1);
    ASSERT_EQ(world->active_scene_name(), "main_menu");
    frames(2);
  }

  int32_t shown_tab() const {
    auto* m = world->find_object_of_type<gamemainmenu>();
    return m ? m->shown_tab() : -2;
  }

  // Every tab opens from the one shown before it, around twice, ending on the settings tab.
  void expect_every_tab_opens() {
    static_assert(std::size(tab_paths) == gamemainmenu::tab_count);
    for (int round = 0; round < 2; ++round)
      for (int32_t i = 1; i <= gamemainmenu::tab_count; ++i) {
        const int32_t t = (gamemainmenu::volume_tab + i) % gamemainmenu::tab_count;  // the settings tab last
        SCOPED_TRACE(tab_paths[t]);
        click(tab_paths[t]);
        EXPECT_EQ(shown_tab(), t);
      }
  }
};

// The settings tab saves the volumes when the player leaves it: a refused save is told, and the
// player is not kept on the tab.
TEST_F(menu_refused_save_test, the_settings_tab_can_be_left_when_its_save_is_refused) {
  struct refusal {
    const char* name;
    std::errc error;
    refusing_save_io::step at;
    const char* notice;
  };
  const refusal refusals[] = {
      {"full storage", std::errc::no_space_on_device, refusing_save_io::step::write, "存档失败：存储空间已满"},
      {"read-only storage", std::errc::read_only_file_system, refusing_save_io::step::open,
       "存档失败：存档文件夹是只读的"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    new_world();
    enter_menu();
    click(tab_paths[gamemainmenu::volume_tab]);
    const std::string before = read_bytes(player_file());
    refusing_save_io io(c.error, c.at);
    save_io::set_instance(&io);
    auto* menu = world->find_object_of_type<gamemainmenu>();
    ASSERT_TRUE(menu && menu->music_slider);
    menu->music_slider->set_value(9);  // as the player drags it
    log_lines log;
    click(tab_paths[0]);
    EXPECT_EQ(shown_tab(), 0) << "the settings tab did not let go";
    EXPECT_EQ(notice(), c.notice);
    EXPECT_GE(io.refused, 1);
    EXPECT_FALSE(log.errors_with({"playerdata.bin"}).empty());
    expect_every_tab_opens();
    save_io::set_instance(nullptr);
    EXPECT_EQ(read_bytes(player_file()), before) << "the refused volumes reached the save";
    // With the storage back, leaving the tab keeps the volume.
    click(tab_paths[0]);
    EXPECT_EQ(player_data::load().music_volume, 9.0f);
  }
}

// A data folder where no save can be written at all: the menu is still wired, every tab opens, and
// a lucky draw grants nothing it could not save.
TEST_F(menu_refused_save_test, every_menu_button_is_wired_when_no_save_can_be_written) {
  write_bytes(game_data(), "not a folder");
  log_lines log;
  enter_menu();
  EXPECT_FALSE(log.errors_with({"game_data"}).empty());
  expect_every_tab_opens();
  click(tab_paths[1]);
  frames(160);  // the start's notice fades
  click("Canvas/draw_panel/timespace_draw_button");
  EXPECT_EQ(notice(), "存档失败：存档文件夹无法创建");
  EXPECT_EQ(read_bytes(game_data()), "not a folder");
  click(tab_paths[0]);
  EXPECT_EQ(shown_tab(), 0);
}

// The temporary name of a save taken by a folder: whatever the store makes of it, the menu answers.
TEST_F(menu_refused_save_test, a_folder_on_the_temporary_name_leaves_the_menu_working) {
  std::filesystem::create_directories(game_data() / "playerdata.bin.tmp");
  enter_menu();
  expect_every_tab_opens();
  click(tab_paths[0]);
  EXPECT_EQ(shown_tab(), 0);
}

}  // namespace
