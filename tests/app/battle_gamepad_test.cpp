// A player with only a gamepad in the defense battle, on the virtual pad in an offscreen window: the
// D-pad walks the focus to the wave button and A starts the wave, Start opens and closes the pause
// overlay, and the D-pad reaches a build spot whose panel A raises. Needs the SDL frontend.
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../common/window_game.hpp"
#include "defense/game_manager.hpp"
#include "defense_ui/buildings_space.hpp"
#include "platform/animator.hpp"
#include "save/game_settings.hpp"

namespace {
class battle_gamepad_test : public window_game_test {
 protected:
  // Through the start-up gate into the menu, then into the battle (the defense entries open).
  void to_battle() {
    ASSERT_TRUE(frames_until([&] { return shown("Canvas/main_menu"); }, 600)) << "no main menu";
    game_settings s = game_settings::load();
    s.defense_open = true;
    game_settings::save(s);
    world->load_scene("classical_scene");
    ASSERT_TRUE(frames_until([&] { return game_manager::instance != nullptr; }, 30)) << "no battle";
    frames(2);
  }
  // The D-pad towards `path` as a player steers: the direction the control lies in, one tap at a time.
  bool pad_to(const std::string& path, int most = 40) {
    for (int i = 0; i < most; ++i) {
      if (focus() == path) return true;
      platform::game_object* target = world->find(path);
      platform::rect to, from;
      if (!target || !world->ui().focus_rect(*target, to)) return false;
      platform::game_object* f = world->ui().focused();
      if (!f || !world->ui().focus_rect(*f, from)) {
        tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // no focus yet: the first tap gives one
        continue;
      }
      const platform::vec2 d = to.center() - from.center();
      if (std::fabs(d.x) > std::fabs(d.y))
        tap(d.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT);
      else tap(d.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    }
    return focus() == path;
  }
};
}  // namespace

TEST_F(battle_gamepad_test, the_pad_starts_a_wave_pauses_and_raises_a_spots_panel) {
  to_battle();
  game_manager& m = *game_manager::instance;
  // The coupon question of a fresh save, answered with the D-pad and A.
  ASSERT_TRUE(pad_to("battle_hud/four_speed_plane/cancel")) << focus();
  tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(shown("battle_hud/four_speed_plane"));
  ASSERT_TRUE(pad_to("battle_hud/wave_button")) << focus();
  tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(m.wave, 1) << "A pressed the wave button";
  EXPECT_TRUE(m.is_start_wave);
  tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(m.is_stop_time);
  EXPECT_TRUE(shown("battle_hud/pause_plane"));
  EXPECT_EQ(focus(), "battle_hud/pause_plane/resume_button");
  tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(m.is_stop_time);
  EXPECT_FALSE(shown("battle_hud/pause_plane"));
  // On to the south-west spot, then A raises its panel.
  ASSERT_TRUE(pad_to("building_space_2")) << focus();
  tap(SDL_CONTROLLER_BUTTON_A);
  auto* spot = world->find("building_space_2")->get_component<buildings_space>();
  EXPECT_TRUE(spot->button_animator->get_bool("up"));
}
#endif
