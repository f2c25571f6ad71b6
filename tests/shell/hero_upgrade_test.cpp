// The preparation screen's progression with the defense entries open: a hero's next level bought
// with coins, and the battle map chosen for the next battle (kept in the settings file).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/defense_map_textasset.hpp"
#include "data/hero_strength_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/hero_upgrade_textasset.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_text.hpp"
#include "save/game_settings.hpp"
#include "save/player_data.hpp"
#include "session/local_manager.hpp"
#include "shell/zhanbei_UI.hpp"
#include "shell_fixture.hpp"

using platform::game_object;
using platform::ui_text;

namespace {

const std::string prep_screen = "Canvas/zhanbei_ui";

class hero_upgrade_test : public shell_fixture {
 protected:
  zhanbei_UI* screen = nullptr;
  std::vector<std::string> loaded;  // battle scenes the menu asked for

  // The base SetUp runs first because it creates the data folder and the world that
  // register_battles adds its scenes to.
  void SetUp() override {
    shell_fixture::SetUp();
    set_setting([](platform::app_settings& s) { s.defense_open = true; });
    register_battles();
  }
  // The scene name is copied into the callback because the loaded table is gone once this loop
  // ends, while the callback runs much later, when a battle starts.
  void register_battles() {
    for (const auto& m : game_library::defense_map_textasset::load())
      world->register_scene({m.scene, [this, name = m.scene](platform::engine&) { loaded.push_back(name); }});
  }
  // Acts as a restart on the same data folder. The new world knows nothing of the battle scenes
  // and the old screen pointer is dead, so both are set up again here.
  void reopen() {
    new_world();
    register_battles();
    open_menu();
  }
  void open_menu() {
    world->load_scene_now("main_menu");
    frames(1);
    // The argument true also finds inactive objects; the screen is hidden until a list is opened
    // and would not be found without it.
    screen = world->find_object_of_type<zhanbei_UI>(true);
    ASSERT_NE(screen, nullptr);
  }
  void open_heroes() {
    click("Canvas/main_menu/tabs/hero_tab");
    click("Canvas/hero_panel/hero_button");
    ASSERT_TRUE(screen->owner().active_self());
  }
  void tap_hero(int i) { click(prep_screen + "/select_item_transform/" + std::to_string(i)); }
  // Loads the record before changing it, so the fields not named here keep their saved values. By
  // default just map 0 is open.
  void save_record(int32_t coins, std::map<int32_t, int32_t> levels, std::vector<int32_t> maps = {0}) {
    player_data p = player_data::load();
    p.glod_coin = coins;
    p.hero_level = std::move(levels);
    p.classical_map_lock = std::move(maps);
    player_data::save(p);
  }
  // A missing object and a hidden one both give false, and a hidden parent hides its children too.
  // Only a true result proves that the path exists.
  bool shown(const std::string& rel) {
    game_object* o = world->find(prep_screen + "/" + rel, true);
    return o && o->active_in_hierarchy();
  }
  // A wrong path returns a text that names it, so a failed comparison shows which widget was not
  // there instead of crashing on a null pointer.
  std::string text_of(const std::string& rel) {
    game_object* o = world->find(prep_screen + "/" + rel, true);
    auto* t = o ? o->get_component_in_children<ui_text>(true) : nullptr;
    return t ? t->text : "<nothing at " + rel + ">";
  }
  std::string button_label() { return text_of("upgrade_plane/upgrade_button"); }
  platform::ui_button& upgrade_button() { return *screen->upgrade_button; }
  // Joins both save files, so a change to either one shows up in a comparison of before and after.
  std::string saves() { return read_bytes(player_file()) + "|" + read_bytes(wdata_file()); }
  // Child 1 of an upgrade item is its reached mark. Item i stands for level i + 1, because level 0
  // is the start and has no item.
  bool reached_mark(int item) {
    return world->find(prep_screen + "/update_transform/" + std::to_string(item), true)->child(1)->active_self();
  }

  // Reads the table of the current language through local_manager, so a menu must have been opened
  // before this is called.
  static std::vector<game_library::hero_textasset> heroes() {
    return game_library::hero_textasset::get_hero_list(local_manager::instance->hero_text_asset);
  }
  // The argument is the level being bought, not the level held: price(1) is the cost of going from
  // 0 to 1.
  static int32_t price(int32_t level) {
    return game_library::hero_upgrade_textasset::price_of(game_library::hero_upgrade_textasset::load(), level);
  }
};

TEST_F(hero_upgrade_test, the_price_shown_is_the_price_paid_level_by_level_up_to_the_top) {
  save_record(100000, {{0, 0}, {1, 0}, {2, 0}});
  open_menu();
  open_heroes();
  tap_hero(1);
  const auto h = heroes()[1];
  // Entry 0 describes the starting level, so eight entries make seven steps and a top level of 7.
  const int32_t top = static_cast<int32_t>(h.update_item.size()) - 1;
  ASSERT_EQ(top, 7);
  int32_t coins = 100000;
  // Buys one level per pass. At level 2 the button asks price(3), items 0 and 1 carry the reached
  // mark and items 2 to 6 do not; after the click the save holds level 3 and that price less in
  // coins.
  for (int32_t level = 0; level < top; ++level) {
    ASSERT_TRUE(shown("upgrade_plane"));
    const int32_t asked = price(level + 1);
    EXPECT_GT(asked, 0) << "level " << level + 1;
    EXPECT_EQ(screen->upgrade_price, asked);
    EXPECT_EQ(button_label(), "升级 " + std::to_string(asked) + " 金币");
    const auto strength = game_library::hero_strength_textasset::row(game_library::hero_strength_textasset::load(), 1);
    // The gain can be empty when two neighbouring levels have the same numbers. The description
    // then ends after the second line, with no empty coloured line below it.
    const std::string gain = zhanbei_UI::level_gain(strength.at(level), strength.at(level + 1));
    EXPECT_EQ(screen->upgrade_text->text, "<color=#f5cc52>等级 " + std::to_string(level) + " / 7 · 下一级：" +
                                              h.update_item_name[static_cast<size_t>(level + 1)] + "</color>\n" +
                                              h.update_item[static_cast<size_t>(level + 1)] +
                                              (gain.empty() ? "" : "\n<color=#9fd8a0>" + gain + "</color>"));
    for (int32_t i = 0; i < top; ++i) EXPECT_EQ(reached_mark(i), i < level) << "level " << level << " item " << i;
    click(prep_screen + "/upgrade_plane/upgrade_button");
    coins -= asked;
    // Loaded from disk again, so the checks below show that the purchase was written and not just
    // drawn.
    const player_data p = player_data::load();
    EXPECT_EQ(p.glod_coin, coins) << "level " << level + 1;
    EXPECT_EQ(p.hero_level.at(1), level + 1);
    EXPECT_EQ(p.hero_level.at(0), 0) << "the other heroes keep their levels";
    EXPECT_EQ(notice(), h.name + " 升到 " + std::to_string(level + 1) + " 级：" +
                            h.update_item_name[static_cast<size_t>(level + 1)]);
  }
  // The top: nothing more to buy, and a press there changes nothing.
  EXPECT_EQ(screen->upgrade_price, 0);
  EXPECT_EQ(button_label(), "已满级");
  EXPECT_FALSE(upgrade_button().interactable);
  const std::string before = saves();
  // Calls the method directly because the button is disabled by now. This tests the refusal inside
  // upgrade_hero itself, which must hold without the button's help.
  screen->upgrade_hero(1);
  EXPECT_EQ(saves(), before);
  EXPECT_EQ(player_data::load().hero_level.at(1), 7);
  // The coin count of the menu follows the spending.
  frames(2);
  EXPECT_EQ(world->find("Canvas/main_menu/top_bar/coins/glod_coin_text")->get_component<ui_text>()->text,
            std::to_string(coins));
}

TEST_F(hero_upgrade_test, without_the_coins_the_upgrade_is_refused_and_the_save_stays_byte_for_byte) {
  // price loads its own table, so it can be asked before a menu is open.
  const int32_t first = price(1);
  // One coin short and no coins at all: the first catches a comparison that is off by one, the
  // second an empty purse.
  for (int32_t coins : {first - 1, 0}) {
    reopen();
    // Written after the menu is up but before the hero screen is shown, so the screen has to read
    // the record at the moment it opens.
    save_record(coins, {{0, 0}, {1, 0}, {2, 0}});
    open_heroes();
    frames(200);  // no notice left from the start
    const std::string before = saves();
    click(prep_screen + "/upgrade_plane/upgrade_button");
    EXPECT_EQ(notice(), "金币不足，无法升级") << coins;
    EXPECT_EQ(saves(), before) << coins;
    EXPECT_EQ(screen->upgrade_price, first) << "still offered";
  }
  // Exactly the price is enough and leaves nothing.
  reopen();
  // The other side of the boundary: coins equal to the price must pass, and the remainder is 0
  // rather than negative.
  save_record(first, {{0, 0}, {1, 0}, {2, 0}});
  open_heroes();
  click(prep_screen + "/upgrade_plane/upgrade_button");
  EXPECT_EQ(player_data::load().glod_coin, 0);
  EXPECT_EQ(player_data::load().hero_level.at(0), 1);
}

// A hero is unlocked when its id is a key of hero_level, whatever the value. Level 0 therefore
// means owned and not yet upgraded, while hero 3, which has no key here, is locked.
TEST_F(hero_upgrade_test, a_locked_hero_shows_no_upgrade_and_closed_defense_entries_show_neither_part) {
  save_record(100000, {{0, 0}, {1, 0}, {2, 0}});
  open_menu();
  open_heroes();
  tap_hero(3);  // not a key of hero_level
  EXPECT_FALSE(shown("upgrade_plane"));
  EXPECT_TRUE(shown("unlock_plane"));
  EXPECT_EQ(screen->upgrade_price, 0);
  const std::string before = saves();
  // The upgrade button is hidden for a locked hero, so the method is called directly to show that
  // it refuses by itself despite 100000 coins.
  screen->upgrade_hero(3);
  EXPECT_EQ(saves(), before) << "a locked hero is unlocked with fragments, never upgraded";
  tap_hero(0);
  EXPECT_TRUE(shown("upgrade_plane"));
  EXPECT_TRUE(shown("map_row"));

  // Soldier mode has neither.
  click(prep_screen + "/close_button");
  // The soldier list uses the same screen and opens only while the defense entries are open, so
  // this check has to come before they are closed below.
  click("Canvas/hero_panel/solider_button");
  EXPECT_FALSE(shown("upgrade_plane"));
  EXPECT_FALSE(shown("map_row"));

  // With the defense entries closed the screen is the plain one.
  set_setting([](platform::app_settings& s) { s.defense_open = false; });
  // The save survives the restart with its coins and levels, so the missing parts below come from
  // the closed entries and not from a different record.
  reopen();
  open_heroes();
  EXPECT_FALSE(shown("upgrade_plane"));
  EXPECT_FALSE(shown("map_row"));
  EXPECT_EQ(screen->upgrade_price, 0);
}

TEST_F(hero_upgrade_test, english_labels_and_the_top_level_of_a_hero_with_five_levels) {
  // Hero 0 stands at 5, its own top level, while hero 1 topped out at 7 above: the limit comes
  // from the hero's table row and is not one number for everybody.
  save_record(0, {{0, 5}, {1, 0}, {2, 0}});
  open_menu();
  // Switched before the hero screen opens, so its labels are built from the English texts.
  local_manager::instance->change_langage(local_manager::language::english);
  open_heroes();
  tap_hero(0);
  EXPECT_EQ(button_label(), "Max level");
  // rfind with position 0 can match at the very start only, so this tests the first line and
  // leaves the description after it open.
  EXPECT_EQ(screen->upgrade_text->text.rfind("<color=#f5cc52>Level 5 / 5 · max level</color>", 0), 0u)
      << screen->upgrade_text->text;
  tap_hero(1);
  EXPECT_EQ(button_label(), "Upgrade: " + std::to_string(price(1)) + " coins");
  click(prep_screen + "/upgrade_plane/upgrade_button");
  EXPECT_EQ(notice(), "Not enough coins to upgrade");
}

TEST(hero_level_gain_test, says_what_a_level_adds_over_the_one_before) {
  using level = game_library::hero_strength_textasset::at_level;
  struct row {
    level from, to;
    std::string says;
  };
  // The four numbers are base health, army health, army attack and population. The first three
  // print as percentages of the difference, so 0.5 to 0.8 gives +30%; population prints as a plain
  // count. Parts that do not change are left out, and two equal rows give an empty text.
  const std::vector<row> rows = {
      {{0.5f, 0, 0, 0}, {0.8f, 0.05f, 0.05f, 0}, "基地生命 +30%，全军生命 +5%，全军攻击 +5%"},
      {{1.1f, 0.1f, 0.1f, 0}, {1.1f, 0.1f, 0.1f, 1}, "人口 +1"},
      {{1.1f, 0.1f, 0.1f, 1}, {1.1f, 0.1f, 0.1f, 1}, ""},
  };
  for (const row& r : rows) EXPECT_EQ(zhanbei_UI::level_gain(r.from, r.to), r.says);
}

TEST_F(hero_upgrade_test, a_fresh_save_opens_map_0_only_and_a_locked_map_cannot_be_chosen_or_started) {
  open_menu();
  open_heroes();
  // No record was written by this test, so this is what player_data gives by default.
  EXPECT_EQ(player_data::load().classical_map_lock, std::vector<int32_t>{0});
  const auto maps = game_library::defense_map_textasset::load();
  // Stops the test here if the table is too short, because the loop below indexes the first three
  // maps.
  ASSERT_GE(maps.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const std::string b = "map_row/map_" + std::to_string(i);
    EXPECT_EQ(text_of(b + "/label"), maps[static_cast<size_t>(i)].name);
    EXPECT_EQ(shown(b + "/lock"), i > 0) << i;
    EXPECT_EQ(shown(b + "/chosen"), i == 0) << i;
  }
  // The condition names the map just before the locked one: map 1 waits for map 0, and map 2 waits
  // for map 1.
  EXPECT_EQ(text_of("map_row/map_1/lock/condition"), "通关 原野 后解锁");
  EXPECT_EQ(text_of("map_row/map_2/lock/condition"), "通关 峡谷 后解锁");
  frames(200);
  click(prep_screen + "/map_row/map_1");
  EXPECT_EQ(notice(), "该地图未解锁：通关 原野 后解锁");
  // The refused click must leave the settings as they were, not merely keep the mark on map 0.
  EXPECT_EQ(game_settings::load().defense_map, 0);
  EXPECT_TRUE(shown("map_row/map_0/chosen"));

  // A settings file that names a locked map starts the open field all the same.
  game_settings s = game_settings::load();
  // Written past the screen, which would refuse this choice. The start of the battle has to
  // compare the setting with the open maps again and fall back to map 0, whose scene is
  // classical_scene.
  s.defense_map = 2;
  game_settings::save(s);
  click(prep_screen + "/close_button");
  click("Canvas/main_menu/tabs/survivor_tab");
  click("Canvas/survivor_panel/classical_room_button");
  frames(1);
  EXPECT_EQ(loaded, std::vector<std::string>{"classical_scene"});
}

TEST_F(hero_upgrade_test, an_open_map_is_chosen_kept_and_started) {
  // The last list opens maps 0 and 1 and leaves map 2 locked, so a single screen shows an open map
  // that can be chosen beside a closed one.
  save_record(0, {{0, 0}, {1, 0}, {2, 0}}, {0, 1});
  open_menu();
  open_heroes();
  click(prep_screen + "/map_row/map_1");
  EXPECT_EQ(game_settings::load().defense_map, 1);
  EXPECT_TRUE(shown("map_row/map_1/chosen"));
  EXPECT_FALSE(shown("map_row/map_0/chosen"));
  EXPECT_FALSE(shown("map_row/map_1/lock"));
  EXPECT_TRUE(shown("map_row/map_2/lock"));
  // Kept across a start of the game.
  reopen();
  open_heroes();
  EXPECT_TRUE(shown("map_row/map_1/chosen"));
  click(prep_screen + "/close_button");
  click("Canvas/main_menu/tabs/survivor_tab");
  click("Canvas/survivor_panel/classical_room_button");
  frames(1);
  // Comparing the whole list also shows that no second battle scene was loaded along with the
  // chosen one.
  EXPECT_EQ(loaded, std::vector<std::string>{"classical_scene_1"});
}

}  // namespace
