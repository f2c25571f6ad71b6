#include <string>
#include <vector>

#include "data/talent.hpp"
#include "run_fixture.hpp"
#include "save/run_history.hpp"

namespace talent = game_library::talent;

namespace {

const std::string pause_plane = "Canvas/pause_plane";
const std::string question = pause_plane + "/pause_confirm_plane";

class pause_test : public run_fixture {
 protected:
  void key(const char* k) {
    world->input().keys_down.insert(k);
    frames(1);
  }
  int32_t coins() const { return player_data::load().glod_coin; }
};

// Pausing by the button, Escape or the gamepad's Start shows the overlay with the talents held and
// their counts; Resume, the same key or the button again goes back to the run.
TEST_F(pause_test, the_overlay_stops_the_run_and_lists_the_talents_held) {
  start_run();
  hud()->use_deskill(talent::attack_plus_two);
  hud()->use_deskill(talent::attack_plus_two);
  hud()->use_deskill(talent::burning_hits);
  struct pause_case {
    const char* pause;   // a key, or "" for the button
    const char* resume;  // a key, "" for the button, "resume" for the overlay's Resume
  };
  for (const auto& c : std::vector<pause_case>{{"", "resume"}, {"escape", "escape"}, {"pause", ""}}) {
    if (*c.pause) key(c.pause);
    else click("Canvas/stop_button");
    ASSERT_TRUE(shown(pause_plane)) << c.pause;
    EXPECT_EQ(speed(), 0);
    EXPECT_EQ(hud()->shown_panel(), survivor_ui_manager::panel::pause);
    // A no-break space holds each count to its talent's name.
    EXPECT_EQ(text_at(pause_plane + "/held_deskill_text"), "锋利弹头\u00A0×2    燃烧弹");
    const int32_t t = run()->game_time;
    frames(100);
    EXPECT_EQ(run()->game_time, t);
    if (std::string(c.resume) == "resume") click(pause_plane + "/resume_button");
    else if (*c.resume) key(c.resume);
    else click("Canvas/stop_button");
    EXPECT_FALSE(shown(pause_plane)) << c.resume;
    EXPECT_EQ(speed(), 1);
  }
}

// Restart and Main menu ask first; No (or Escape) keeps the pause; Yes leaves and pays nothing.
TEST_F(pause_test, leaving_a_run_asks_first_and_pays_nothing) {
  struct leave_case {
    const char* button;
    bool restart;
  };
  for (const auto& c : std::vector<leave_case>{{"pause_restart_button", true}, {"pause_menu_button", false}}) {
    new_world();
    world->register_scene({"main_menu", [](platform::engine&) {}});  // scene index 1
    start_run(1, 2);
    run()->kill_monster_num = 300;  // a run worth coins if it were collected
    key("escape");
    click(pause_plane + "/" + c.button);
    ASSERT_TRUE(shown(question));
    key("escape");
    EXPECT_FALSE(shown(question));
    EXPECT_TRUE(shown(pause_plane)) << "Escape answers the question, the pause stays";
    click(pause_plane + "/" + c.button);
    click(question + "/pause_cancel_button");
    EXPECT_TRUE(shown(pause_plane));
    const size_t lines = run_history::load().runs.size();
    click(pause_plane + "/" + c.button);
    click(question + "/pause_confirm_button");
    frames(2);
    EXPECT_EQ(coins(), 0) << c.button;
    // The history keeps the run as left, with the score it had and no coins.
    const auto runs = run_history::load().runs;
    ASSERT_EQ(runs.size(), lines + 1) << c.button;
    EXPECT_EQ(runs.back().result, "abandoned");
    EXPECT_EQ(runs.back().kills, 300);
    EXPECT_EQ(runs.back().coins, 0);
    EXPECT_EQ(speed(), 1);
    if (c.restart) {
      EXPECT_EQ(world->active_scene_name(), "survivor_scene");
      ASSERT_NE(player(), nullptr) << "the new run starts at once";
      EXPECT_EQ(run()->player_id, 1);
      EXPECT_EQ(static_cast<int>(run()->arm_type), 2);
      EXPECT_EQ(run()->kill_monster_num, 0);
    } else {
      EXPECT_EQ(world->active_scene_index(), 1);
    }
  }
}

// A level-up's choice cannot be left through the pause; a pause taken while a boss's choice is
// open (the run goes on under it) goes back to that choice.
TEST_F(pause_test, the_pause_and_the_talent_choices) {
  start_run();
  player()->add_level();
  ASSERT_TRUE(shown("Canvas/deskill_plane"));
  ASSERT_EQ(speed(), 0);
  key("escape");
  EXPECT_FALSE(shown(pause_plane)) << "a level-up's choice is already a stop";
  EXPECT_EQ(speed(), 0);
  click("Canvas/deskill_plane/deskill_transform/0");
  click("Canvas/deskill_plane/sure_select");
  if (shown("Canvas/deskill_plane")) {  // talent 20's second choice
    click("Canvas/deskill_plane/deskill_transform/0");
    click("Canvas/deskill_plane/sure_select");
  }
  ASSERT_EQ(speed(), 1);
  hud()->open_soldier_deskill_plane();  // a boss kill
  key("escape");
  ASSERT_TRUE(shown(pause_plane));
  EXPECT_EQ(hud()->shown_panel(), survivor_ui_manager::panel::pause);
  key("escape");
  EXPECT_FALSE(shown(pause_plane));
  EXPECT_EQ(speed(), 1);
  EXPECT_EQ(hud()->shown_panel(), survivor_ui_manager::panel::deskill);
}

}  // namespace
