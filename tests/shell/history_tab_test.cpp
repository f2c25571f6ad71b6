// The main menu's history tab and the difficulty tier of the map tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save/game_settings.hpp"
#include "save/run_history.hpp"
#include "session/local_manager.hpp"
#include "shell/difficulty_select.hpp"
#include "shell/run_history_panel.hpp"
#include "shell_fixture.hpp"

namespace {

const std::string history = "Canvas/history_panel";
const std::string row = "Canvas/survivor_panel/difficulty_row";

class history_tab_test : public shell_fixture {
 protected:
  void open_menu() {
    world->load_scene_now("main_menu");
    frames(1);
  }
  // The last digit of the score becomes the last digit of the day, so a score of 5000 is dated
  // 2026-12-20. The 125 is the run's length in seconds, shown as 02:05.
  static run_history_entry run(int32_t score, int32_t map, int32_t character, const char* result = "defeat") {
    return {"2026-12-2" + std::to_string(score % 10) + "T09:15:00",
            map,
            character,
            2,
            1,
            result,
            125,
            5,
            241,
            score,
            score / 10};
  }
  // Returns a marker naming the path instead of following a null pointer, so a missing label shows
  // up in the failed comparison.
  std::string text(const std::string& path) {
    auto* o = world->find(path);
    auto* t = o ? o->get_component<platform::ui_text>() : nullptr;
    return t ? t->text : "<nothing at " + path + ">";
  }
  run_history_panel& panel() { return *world->find(history)->get_component<run_history_panel>(); }
};

TEST_F(history_tab_test, best_runs_and_the_last_runs_a_page_at_a_time) {
  run_history h;
  // Scores run from 100 to 112. Odd runs go to map 1, and every third run has character 0. Run 12
  // is even and divisible by three, so its 112 is the best of map 0 with character 0.
  for (int32_t i = 0; i < 13; ++i) h.add(run(100 + i, i % 2, i % 3 == 0 ? 0 : 1));
  h.add(run(5000, 1, 2, "victory"));
  run_history::save(h);
  open_menu();
  click("Canvas/main_menu/tabs/history_tab");
  ASSERT_NE(world->find(history), nullptr);
  // Map 0 with characters 0 and 1, map 1 with 0, 1 and 2.
  EXPECT_EQ(text(history + "/best_rows/4_9"), "5000");
  EXPECT_EQ(text(history + "/best_rows/4_5"), "胜利");
  EXPECT_EQ(text(history + "/best_rows/4_1"), "暗夜");
  EXPECT_EQ(text(history + "/best_rows/4_2"), "重装兵");
  EXPECT_EQ(text(history + "/best_rows/0_9"), "112") << "the best of map 0, character 0";
  // The runs cover five pairs of map and character, so the rows end at 4. The victory is the only
  // run of map 1 with character 2 and takes that last row.
  EXPECT_EQ(world->find(history + "/best_rows/5_0"), nullptr);
  // Newest first: the victory, then run 12, 11, ...
  EXPECT_EQ(text(history + "/recent_rows/0_9"), "5000");
  EXPECT_EQ(text(history + "/recent_rows/1_9"), "112");
  EXPECT_EQ(text(history + "/recent_rows/0_0"), "2026-12-20 09:15");
  EXPECT_EQ(text(history + "/recent_rows/0_3"), "步枪");
  EXPECT_EQ(text(history + "/recent_rows/0_6"), "02:05");
  EXPECT_EQ(text(history + "/page_text"), "1 / 3");
  EXPECT_FALSE(world->find(history + "/previous_button")->get_component<platform::ui_button>()->interactable);
  click(history + "/next_button");
  click(history + "/next_button");
  // Fourteen runs at six a page fill two pages and leave two for the third: scores 101 and 100 in
  // rows 0 and 1, with no row 2.
  EXPECT_EQ(text(history + "/page_text"), "3 / 3");
  EXPECT_EQ(text(history + "/recent_rows/1_9"), "100") << "the oldest run, last on the last page";
  EXPECT_EQ(world->find(history + "/recent_rows/2_9"), nullptr);
  EXPECT_FALSE(world->find(history + "/next_button")->get_component<platform::ui_button>()->interactable);
  click(history + "/previous_button");
  EXPECT_EQ(text(history + "/page_text"), "2 / 3");
  // The names follow the language.
  local_manager::instance->change_langage(local_manager::language::english);
  frames(1);
  EXPECT_EQ(text(history + "/best_rows/4_1"), "Dark Night");
  EXPECT_EQ(text(history + "/best_rows/title_9"), "Score");
  EXPECT_EQ(text(history + "/title"), "History");
  EXPECT_EQ(text("Canvas/main_menu/tabs/history_tab/label"), "History");
}

TEST_F(history_tab_test, an_empty_or_damaged_history_says_there_are_no_runs) {
  for (const char* bytes : {"", "{\"runs\": [{}]}"}) {
    new_world();
    // The empty string stands for no history file at all; the other case writes a run without
    // fields.
    if (*bytes) test_files::write_bytes(run_history::file_path(), bytes);
    open_menu();
    click("Canvas/main_menu/tabs/history_tab");
    EXPECT_EQ(text(history + "/best_rows/empty"), "还没有战绩") << bytes;
    EXPECT_EQ(text(history + "/page_text"), "1 / 1");
    // Both sides are booleans: the notice must name the damaged file when one was written and must
    // not name it when there was none.
    EXPECT_EQ(notice().find("history.json.damaged") != std::string::npos, *bytes != 0) << bytes;
  }
}

TEST_F(history_tab_test, the_difficulty_row_shows_once_a_tier_is_open_and_keeps_the_choice) {
  open_menu();
  EXPECT_EQ(world->find(row), nullptr) << "the plain game's map tab, until a victory";
  game_settings s;
  // Opens tiers 0 to 2. The value lies in the settings file, which outlives the world, so the menu
  // built next finds it.
  s.difficulty_unlocked = 2;
  game_settings::save(s);
  new_world();
  open_menu();
  ASSERT_NE(world->find(row), nullptr);
  EXPECT_EQ(text(row + "/difficulty_text"), "难度 0");
  EXPECT_FALSE(world->find(row + "/lower_button")->get_component<platform::ui_button>()->interactable);
  click(row + "/higher_button");
  click(row + "/higher_button");
  EXPECT_EQ(game_settings::load().difficulty, 2);
  EXPECT_EQ(text(row + "/difficulty_text"), "难度 2");
  EXPECT_EQ(text(row + "/difficulty_info"), "怪物生命攻击 +50%  速度 +10%  金币 +40%");
  EXPECT_FALSE(world->find(row + "/higher_button")->get_component<platform::ui_button>()->interactable)
      << "tier 3 is not open yet";
  auto* select = world->find("Canvas/survivor_panel")->get_component<difficulty_select>();
  // Called directly because the button no longer takes a press at tier 2. A step to 3 must be
  // refused by change itself, not just by the disabled button.
  select->change(1);
  EXPECT_EQ(game_settings::load().difficulty, 2) << "a tier that is not open cannot be chosen";
  click(row + "/lower_button");
  EXPECT_EQ(game_settings::load().difficulty, 1);
  // Tier 0 has a text of its own instead of a list of zero percentages.
  EXPECT_EQ(difficulty_select::tier_info(0), "标准难度");
}

}  // namespace
