#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui_text.hpp"
#include "refusing_save_io.hpp"
#include "reliability_fixture.hpp"
#include "save/game_settings.hpp"
#include "save/player_data.hpp"
#include "save/save_error.hpp"
#include "save/w_data.hpp"
#include "session/local_manager.hpp"
#include "survivor/survivor_select_character_ui.hpp"

namespace {

// A data folder that takes no more writes, and what the player is told about it.
struct refusal_case {
  const char* name;
  std::errc error;
  refusing_save_io::step at;
  const char* notice;
};

const refusal_case refusals[] = {
    {"full storage", std::errc::no_space_on_device, refusing_save_io::step::write, "存档失败：存储空间已满"},
    {"read-only storage", std::errc::read_only_file_system, refusing_save_io::step::open,
     "存档失败：存档文件夹是只读的"},
    {"no write permission", std::errc::permission_denied, refusing_save_io::step::open,
     "存档失败：没有存档文件夹的写入权限"},
};

class save_failure_notice_test : public reliability_fixture {
 protected:
  // From the start-up gate into the main menu, as the player gets there.
  void enter_menu() {
    world->load_scene_now("start");
    for (int i = 0; i < 600 && world->active_scene_name() != "main_menu"; ++i) frames(1);
    ASSERT_EQ(world->active_scene_name(), "main_menu");
    frames(2);
  }

  // From the main menu into the character selection of the first map.
  void enter_selection() {
    enter_menu();
    click("Canvas/main_menu/tabs/survivor_tab");
    click("Canvas/survivor_panel/maps/map_0");
    click("Canvas/survivor_panel/start_button");
    for (int i = 0; i < 10 && !world->find_object_of_type<survivor_select_character_ui>(); ++i) frames(1);
    ASSERT_NE(world->find_object_of_type<survivor_select_character_ui>(), nullptr);
    frames(2);  // its start builds the character items
  }

  // The free draw waits four hours after each one; these tests press it again at once.
  static void free_draw_wait_over() {
    game_settings s = game_settings::load();
    s.free_draw_time = 0;
    game_settings::save(s);
  }

  static void set_coins(int32_t coins) {
    player_data p = player_data::load();
    p.glod_coin = coins;
    player_data::save(p);
  }

  // The game goes on after a refused save: frames run, the notice fades after its 3 s of real time.
  void expect_game_goes_on() {
    const int64_t frame_before = world->time().frame_count;
    frames(160);
    EXPECT_EQ(world->time().frame_count, frame_before + 160);
    EXPECT_EQ(notice(), "");
  }
};

TEST_F(save_failure_notice_test, a_refused_lucky_draw_tells_the_player_and_keeps_both_saves) {
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    new_world();
    enter_menu();
    click("Canvas/main_menu/tabs/draw_tab");
    frames(1);
    click("Canvas/draw_panel/timespace_draw_button");  // a first draw fills the prize bag and saves it
    frames(1);
    free_draw_wait_over();
    const std::string player_before = read_bytes(player_file());
    const std::string wdata_before = read_bytes(wdata_file());
    refusing_save_io io(c.error, c.at);
    save_io::set_instance(&io);
    // The draw stops at the refused save, so nothing is granted; the click itself is logged, not thrown.
    log_lines log;
    EXPECT_NO_THROW(click("Canvas/draw_panel/timespace_draw_button"));
    // The draw's first write (the journal that makes bag and prizes one action) is the one refused.
    EXPECT_FALSE(log.errors_with({"/game_data/", "cannot write"}).empty());
    EXPECT_EQ(notice(), c.notice);
    EXPECT_GE(io.refused, 1);
    expect_game_goes_on();
    save_io::set_instance(nullptr);
    EXPECT_EQ(read_bytes(player_file()), player_before);
    EXPECT_EQ(read_bytes(wdata_file()), wdata_before);
    EXPECT_EQ(listing(),
              (std::vector<std::string>{"playerdata.bin", "playerdata.bin.bak", "wdata.bin", "wdata.bin.bak"}));
    // Once the storage takes writes again, the same button works.
    click("Canvas/draw_panel/timespace_draw_button");
    EXPECT_EQ(notice().rfind("获得了", 0), 0u) << notice();
    EXPECT_NE(read_bytes(wdata_file()), wdata_before);
  }
}

// With English chosen the refusal and the prizes are told in English.
TEST_F(save_failure_notice_test, english_notices_for_a_refused_save_and_for_the_prizes) {
  enter_menu();
  local_manager::instance->change_langage(local_manager::language::english);
  click("Canvas/main_menu/tabs/draw_tab");
  frames(1);
  click("Canvas/draw_panel/timespace_draw_button");
  EXPECT_EQ(notice().rfind("Got ", 0), 0u) << notice();
  EXPECT_EQ(notice().find("获得"), std::string::npos) << notice();
  free_draw_wait_over();
  refusing_save_io io(std::errc::no_space_on_device, refusing_save_io::step::write);
  save_io::set_instance(&io);
  log_lines log;
  click("Canvas/draw_panel/timespace_draw_button");
  EXPECT_EQ(notice(), "Saving failed: the storage is full");
  save_io::set_instance(nullptr);
}

TEST_F(save_failure_notice_test, a_refused_purchase_keeps_the_coins_and_the_character_locked) {
  const std::string screen = "Canvas/select_character";
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    new_world();
    set_coins(2500);
    enter_selection();
    click(screen + "/character_transform/1");
    ASSERT_NE(world->find(screen + "/unlock_ask_plane"), nullptr);
    const std::string before = read_bytes(player_file());
    refusing_save_io io(c.error, c.at);
    save_io::set_instance(&io);
    log_lines log;
    EXPECT_NO_THROW(click(screen + "/unlock_ask_plane/sure_unlock_button"));
    EXPECT_FALSE(log.errors_with({"playerdata.bin"}).empty());
    EXPECT_EQ(notice(), c.notice);
    save_io::set_instance(nullptr);
    EXPECT_EQ(read_bytes(player_file()), before);
    const player_data p = player_data::load();
    EXPECT_EQ(p.glod_coin, 2500);
    EXPECT_EQ(p.unlock_survivor_character, std::vector<int32_t>{0});
    expect_game_goes_on();
    // The selection still answers: a run starts with the character the player has.
    click(screen + "/character_transform/0");
    click(screen + "/start_button");
    frames(3);
    EXPECT_EQ(world->find(screen), nullptr);
  }
}

// A player's tap runs the button inside the frame: the refused save must end there, logged, and the
// frames go on, as they do for an error in any other callback.
TEST_F(save_failure_notice_test, a_tap_whose_save_is_refused_does_not_stop_the_game) {
  enter_menu();
  tap("Canvas/main_menu/tabs/draw_tab");
  frames(1);
  tap("Canvas/draw_panel/timespace_draw_button");
  free_draw_wait_over();
  const std::string wdata_before = read_bytes(wdata_file());
  log_lines log;
  refusing_save_io io(std::errc::no_space_on_device, refusing_save_io::step::write);
  save_io::set_instance(&io);
  EXPECT_NO_THROW(tap("Canvas/draw_panel/timespace_draw_button"));
  EXPECT_EQ(notice(), "存档失败：存储空间已满");
  // The store's own error, with the file, is in the log for the developers.
  EXPECT_FALSE(log.errors_with({"/game_data/", "cannot write"}).empty());
  EXPECT_NO_THROW(expect_game_goes_on());
  save_io::set_instance(nullptr);
  EXPECT_EQ(read_bytes(wdata_file()), wdata_before);
  EXPECT_NO_THROW(tap("Canvas/draw_panel/timespace_draw_button"));
  EXPECT_EQ(notice().rfind("获得了", 0), 0u) << notice();
}

TEST_F(save_failure_notice_test, a_data_folder_that_cannot_be_made_is_told_at_start_and_the_menu_opens) {
  // A file where the save folder should be: even root cannot make the folder there.
  write_bytes(game_data(), "not a folder");
  log_lines log;
  world->load_scene_now("start");
  EXPECT_EQ(notice(), "存档失败：存档文件夹无法创建");
  for (int i = 0; i < 600 && world->active_scene_name() != "main_menu"; ++i) frames(1);
  EXPECT_EQ(world->active_scene_name(), "main_menu");
  EXPECT_FALSE(log.errors_with({"game_data", "cannot create folder"}).empty());
  EXPECT_EQ(read_bytes(game_data()), "not a folder");
}

TEST(save_failure_notice, rarer_causes_keep_the_stores_reason) {
  const save_error e("/x/game_data/playerdata.bin", "cannot write: Input/output error");
  EXPECT_EQ(data_transform::save_failure_notice(e), "存档失败：读写存储设备出错");
  const save_error odd("/x/game_data/playerdata.bin", "cannot write: Too many open files");
  EXPECT_EQ(data_transform::save_failure_notice(odd), "存档失败：cannot write: Too many open files");
}

TEST_F(save_failure_notice_test, only_the_session_object_that_stays_listens) {
  enter_menu();
  EXPECT_TRUE(base_save::save_failure_listener);
  // The menu's own copy of the session object discarded itself; saving still reaches the first one.
  refusing_save_io io(std::errc::no_space_on_device, refusing_save_io::step::write);
  save_io::set_instance(&io);
  EXPECT_THROW(player_data::save(player_data{}), save_error);
  EXPECT_EQ(notice(), "存档失败：存储空间已满");
  save_io::set_instance(nullptr);
  world.reset();
  EXPECT_FALSE(base_save::save_failure_listener);
}

}  // namespace
