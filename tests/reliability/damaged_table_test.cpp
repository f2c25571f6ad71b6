#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/table_files.hpp"
#include "reliability_fixture.hpp"
#include "survivor/exp_point.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor/survivor_select_character_ui.hpp"

namespace {

// The monster table as shipped, changed by `damage`.
std::string monster_table(void (*damage)(nlohmann::ordered_json&)) {
  auto rows = nlohmann::ordered_json::parse(game_library::table_files::survivor_table("enemy_data"));
  damage(rows);
  return rows.dump();
}

struct damaged_case {
  const char* name;
  std::string table;             // the manager's monster table for the run
  int32_t start_second;          // the run's clock is set here before it goes on (0: from the start)
  std::vector<std::string> log;  // what the logged error names
};

std::vector<damaged_case> damaged_cases() {
  return {
      {"cut off text", "[{", 0, {"table enemy_data", "bad JSON", "row 0"}},
      {"a row of the wrong type",
       monster_table([](nlohmann::ordered_json& t) { t[3]["max_hp"] = "lots"; }),
       0,
       {"table enemy_data", "row 3", "max_hp"}},
      // The last boss arrives at 660 s; its row is not there.
      {"the last boss's row missing",
       monster_table([](nlohmann::ordered_json& t) { t.erase(6); }),
       659,
       {"table enemy_data: row 6 does not exist (6 rows)"}},
  };
}

class damaged_table_test : public reliability_fixture {
 protected:
  // The selection screen of a run, reached from the menu as the player does.
  void enter_selection() {
    world->load_scene_now("main_menu");
    frames(2);
    click("Canvas/main_menu/tabs/survivor_tab");
    click("Canvas/survivor_panel/maps/map_0");
    click("Canvas/survivor_panel/start_button");
    frames(3);
    ASSERT_NE(world->find_object_of_type<survivor_select_character_ui>(), nullptr);
  }

  survivor_mode_manager* manager() const { return world->find_object_of_type<survivor_mode_manager>(true); }

  // Monsters in the scene that take part in the run (active and not being destroyed).
  int32_t active_monsters() const {
    int32_t n = 0;
    for (auto* e : world->find_objects_of_type<survivor_enemy>())
      if (!e->owner().destroy_pending()) ++n;
    return n;
  }
};

TEST_F(damaged_table_test, a_damaged_monster_table_is_logged_by_name_and_row_and_the_run_goes_on) {
  for (const auto& c : damaged_cases()) {
    SCOPED_TRACE(c.name);
    new_world();
    enter_selection();
    manager()->enemy_data_textasset = c.table;
    click("Canvas/select_character/start_button");
    frames(2);
    survivor_player* p = survivor_player::instance;
    ASSERT_NE(p, nullptr);
    p->wudi_during = 1e9f;  // the check is about the table, not about surviving
    if (c.start_second > 0) {
      manager()->game_time = c.start_second;
      manager()->game_timer = c.start_second * 50;
    }
    log_lines log;
    const int64_t frame_before = world->time().frame_count;
    const float x_before = p->owner().position().x;
    world->input().horizontal = 1;
    frames(150);
    world->input().horizontal = 0;

    EXPECT_EQ(world->time().frame_count, frame_before + 150);
    EXPECT_GT(p->owner().position().x, x_before + 1.0f) << "the player stood still";
    const auto named = log.errors_with(c.log);
    ASSERT_FALSE(named.empty()) << "none of the " << log.error_count() << " logged errors names the table and the row";
    // The error comes from the monster's set-up and says where (the engine adds the callback).
    EXPECT_FALSE(named.front().stack_trace.empty());
    // No half-made monster walks about: the count of monsters agrees with the scene.
    EXPECT_EQ(manager()->enemy_count, active_monsters());
    EXPECT_EQ(exp_point::num, static_cast<int32_t>(world->find_objects_of_type<exp_point>(true).size()));
    EXPECT_EQ(world->active_scene_name(), "survivor_scene");
  }
}

TEST_F(damaged_table_test, a_failed_monster_does_not_count_as_a_kill_or_drop_experience) {
  new_world();
  enter_selection();
  manager()->enemy_data_textasset = "[{";
  click("Canvas/select_character/start_button");
  frames(2);
  ASSERT_NE(survivor_player::instance, nullptr);
  survivor_player::instance->wudi_during = 1e9f;
  frames(200);
  EXPECT_EQ(manager()->kill_monster_num, 0);
  EXPECT_EQ(manager()->enemy_count, 0);
  EXPECT_EQ(active_monsters(), 0);
  EXPECT_TRUE(world->find_objects_of_type<exp_point>(true).empty());
}

}  // namespace
