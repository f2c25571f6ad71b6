// A player with only a gamepad, on the virtual pad in an offscreen window: through the menus into a
// run, which the pad walks, fires in, takes a talent in and pauses. Needs the SDL frontend.
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include "../common/window_game.hpp"
#include "platform/ui_text.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor_ui/survivor_ui_manager.hpp"

namespace {
class gamepad_flow_test : public window_game_test {
 protected:
  // Through the start-up gate into the main menu.
  void to_menu() {
    ASSERT_TRUE(frames_until([&] { return shown("Canvas/main_menu"); }, 600)) << "no main menu";
  }
  bool in_run() const { return survivor_player::instance != nullptr; }
};
}  // namespace

TEST_F(gamepad_flow_test, the_pad_walks_the_menus_into_a_run_takes_a_talent_and_pauses_it) {
  to_menu();
  frames(2);
  ASSERT_TRUE(tap_until_focus(SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Canvas/survivor_panel/start_button")) << focus();
  tap(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(frames_until([&] { return shown("Canvas/select_character/start_button"); }, 30));
  // Down the weapons' column to Start.
  ASSERT_TRUE(tap_until_focus(SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Canvas/select_character/start_button")) << focus();
  tap(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(frames_until([&] { return in_run(); }, 30)) << "no run started";
  frames(30);
  // The left stick walks the character.
  const float x0 = survivor_player::instance->owner().position().x;
  pad->left_stick(1, 0);
  frames(30);
  pad->left_stick(0, 0);
  EXPECT_GT(survivor_player::instance->owner().position().x, x0 + 1);
  // The right trigger fires: the magazine empties.
  survivor_ui_manager* hud = world->find_object_of_type<survivor_ui_manager>();
  ASSERT_NE(hud, nullptr);
  pad->right_stick(1, 0);
  pad->right_trigger(true);
  frames(40);
  pad->right_trigger(false);
  pad->right_stick(0, 0);
  const std::string magazine = world->find("Canvas/bullet_num_text")->get_component<platform::ui_text>()->text;
  EXPECT_NE(magazine.substr(0, 2), magazine.substr(magazine.size() - 2)) << "rounds were fired: " << magazine;
  // A level-up: A takes the first card at once and play goes on.
  survivor_player::instance->add_level();
  frames(1);
  ASSERT_EQ(hud->shown_panel(), survivor_ui_manager::panel::deskill);
  const int32_t first = hud->drawn_deskill()[0];
  tap(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(survivor_player::instance->player_deskill.size(), 1u);
  EXPECT_EQ(survivor_player::instance->player_deskill[0], first);
  EXPECT_EQ(hud->shown_panel(), survivor_ui_manager::panel::none);
  EXPECT_EQ(world->time().time_scale, 1);
  // Start pauses and resumes.
  tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(world->time().time_scale, 0);
  EXPECT_TRUE(shown("Canvas/pause_plane"));
  tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(world->time().time_scale, 1);
  EXPECT_FALSE(shown("Canvas/pause_plane"));
}
#endif
