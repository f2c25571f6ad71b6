// The history battle_tab's battles: the switch between survival runs and defense battles, the best battle
// of each map and hero as a table, and the last battles with their own columns.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui_text.hpp"
#include "save/run_history.hpp"
#include "session/local_manager.hpp"
#include "shell_fixture.hpp"

namespace {

// The root that text() and shown() put in front of their relative paths.
const std::string battle_tab = "Canvas/history_panel";

// Opens the history page of the main menu and reads it by object path, so the tests see what the
// player would.
class battle_history_tab_test : public shell_fixture {
 protected:
  // Loads the menu scene anew each time and lets a frame pass before the click.
  void open_history() {
    world->load_scene_now("main_menu");
    frames(1);
    click("Canvas/main_menu/tabs/history_tab");
  }
  // A missing object or label gives a marker string with its path, so a wrong path shows as a
  // readable mismatch instead of a null access.
  std::string text(const std::string& rel) {
    auto* o = world->find(battle_tab + "/" + rel, true);
    auto* t = o ? o->get_component_in_children<platform::ui_text>(true) : nullptr;
    return t ? t->text : "<nothing at " + rel + ">";
  }
  // False both for an object that doesn't exist and for one hidden by itself or a parent.
  bool shown(const std::string& rel) {
    auto* o = world->find(battle_tab + "/" + rel, true);
    return o && o->active_in_hierarchy();
  }
  // Level is fixed at 4 and kills follow from the waves, 120 for 20 waves, so a test names only
  // what it checks.
  static run_history_entry battle(int32_t map, int32_t hero, const char* result, int32_t waves, int32_t coins,
                                  const char* date) {
    run_history_entry e;
    e.date = date;
    e.mode = run_history_entry::defense_mode;
    e.map = map;
    e.hero = hero;
    e.level = 4;
    e.result = result;
    e.waves = waves;
    e.kills = 100 + waves;
    e.coins = coins;
    return e;
  }
};

TEST_F(battle_history_tab_test, the_switch_shows_the_battles_with_their_best_per_map_and_hero) {
  open_history();
  EXPECT_FALSE(shown("mode_button")) << "no battle and the defense entries closed: the plain battle_tab";

  run_history h;
  // Two battles on map 0 with hero 1, to make the best one a choice, and one on map 2 with hero 3.
  // They are added oldest first, the reverse of how the page lists them.
  h.add(battle(0, 1, "defeat", 9, 2, "2026-12-25T09:00:00"));
  h.add(battle(0, 1, "victory", 20, 150, "2026-12-25T10:00:00"));
  h.add(battle(2, 3, "retreat", 20, 88, "2026-12-25T11:00:00"));
  run_history::save(h);
  // A new world has to take the battles from the saved history.
  new_world();
  open_history();
  ASSERT_TRUE(shown("mode_button"));
  EXPECT_EQ(text("mode_button"), "生存模式");
  EXPECT_EQ(text("best_rows/empty"), "还没有战绩") << "the survival runs first";
  click(battle_tab + "/mode_button");
  EXPECT_EQ(text("mode_button"), "防守模式");
  EXPECT_EQ(text("best_title"), "最佳战斗");
  // The best battles: a row per map, a column per hero.
  EXPECT_EQ(text("best_rows/title_2"), "护盾专家艾拉");
  // Cells are named row_column. Column 0 holds the map's name, so a hero stands one column further
  // on: hero 1 in column 2, hero 3 in column 4.
  EXPECT_EQ(text("best_rows/0_0"), "原野");
  // The victory with 20 waves wins over the defeat with 9.
  EXPECT_EQ(text("best_rows/0_2"), "胜利 · 150 金币");
  EXPECT_EQ(text("best_rows/0_1"), "—");
  // A battle that was not won shows its waves in place of the victory word.
  EXPECT_EQ(text("best_rows/2_4"), "20 波 · 88 金币");
  // The last battles, newest first.
  EXPECT_EQ(text("recent_rows/title_5"), "波次");
  // Row 0 is the retreat, row 1 the victory and row 2 the defeat. The saved date loses its T and
  // its seconds.
  EXPECT_EQ(text("recent_rows/0_0"), "2026-12-25 11:00");
  EXPECT_EQ(text("recent_rows/0_1"), "十字路口");
  EXPECT_EQ(text("recent_rows/0_2"), "血法师莫甘");
  EXPECT_EQ(text("recent_rows/0_3"), "4");
  EXPECT_EQ(text("recent_rows/0_4"), "撤退");
  EXPECT_EQ(text("recent_rows/2_4"), "失败");
  EXPECT_EQ(text("recent_rows/1_7"), "150");
  EXPECT_EQ(text("page_text"), "1 / 1");
  // The page stays open: the texts on it must follow the language within a frame.
  local_manager::instance->change_langage(local_manager::language::english);
  frames(1);
  EXPECT_EQ(text("best_rows/0_2"), "Victory · 150 coins");
  EXPECT_EQ(text("recent_rows/0_1"), "Crossroads");
  EXPECT_EQ(text("recent_rows/0_4"), "Retreat");
  EXPECT_EQ(text("mode_button"), "Defense");
  click(battle_tab + "/mode_button");
  EXPECT_EQ(text("mode_button"), "Survival");
}

TEST_F(battle_history_tab_test, with_the_defense_entries_open_the_switch_shows_before_any_battle) {
  // Set before the page opens, with no battle saved, so the setting alone brings up the switch.
  set_setting([](platform::app_settings& s) { s.defense_open = true; });
  open_history();
  ASSERT_TRUE(shown("mode_button"));
  click(battle_tab + "/mode_button");
  EXPECT_EQ(text("recent_rows/empty"), "还没有战斗");
  EXPECT_EQ(text("best_rows/0_0"), "原野") << "the maps are listed, their cells empty";
  EXPECT_EQ(text("best_rows/0_1"), "—");
}

}  // namespace
