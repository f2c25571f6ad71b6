// The virtual pad reaches the game as a real one would: plugged in, its buttons, sticks and
// trigger through SDL's controller events into the input state and the menu focus. Needs the SDL
// frontend (the sanitizer build configures without it).
#if RINGFALL_HAVE_SDL
#include "virtual_pad.hpp"

#include <gtest/gtest.h>

#include "demo_scene.hpp"
#include "platform/ui_system.hpp"
#include "sdl_fixture.hpp"

using namespace platform;

namespace {
class virtual_pad_test : public sdl_fixture {
 protected:
  void SetUp() override {
    open({});
    ASSERT_TRUE(pad.attached()) << pad.error();
    frames(1);  // the frontend opens the pad on its "added" event
  }
  void tap(SDL_GameControllerButton b) {
    pad.press(b);
    frames(1);
    pad.release(b);
    frames(1);
  }
  virtual_pad pad;
};
}  // namespace

TEST_F(virtual_pad_test, buttons_sticks_and_the_trigger_reach_the_input_state) {
  // Read as the engine reads it at the start of a frame.
  input_state in;
  auto sample = [&] {
    in.end_frame();
    front.sample_input(world, in);
  };
  sample();
  EXPECT_TRUE(in.pad_connected);
  EXPECT_FALSE(in.pad_fire) << "a trigger at rest does not fire";
  pad.press(SDL_CONTROLLER_BUTTON_START);
  sample();
  EXPECT_TRUE(in.get_key_down("pause")) << "Start is the pause key";
  sample();
  EXPECT_FALSE(in.get_key_down("pause")) << "held, not pressed again";
  EXPECT_TRUE(in.get_key("pause"));
  pad.release(SDL_CONTROLLER_BUTTON_START);
  sample();
  EXPECT_FALSE(in.get_key("pause"));

  pad.left_stick(1, 0);
  pad.right_stick(0, 1);
  pad.right_trigger(true);
  sample();
  EXPECT_NEAR(in.pad_left.x, 1, 1e-3f);
  EXPECT_NEAR(in.get_axis_raw("Horizontal"), 1, 1e-3f) << "the left stick walks";
  EXPECT_NEAR(in.pad_right.y, 1, 1e-3f);
  EXPECT_TRUE(in.pad_fire);
  EXPECT_TRUE(in.mouse_held[0]) << "the trigger holds fire as the mouse button does";
  pad.left_stick(0.1f, 0);  // inside the dead zone
  pad.right_trigger(false);
  sample();
  EXPECT_EQ(in.pad_left, vec2{});
  EXPECT_FALSE(in.pad_fire);

  pad.detach();
  sample();
  EXPECT_FALSE(in.pad_connected) << "unplugged";
}

TEST_F(virtual_pad_test, the_dpad_moves_the_focus_and_a_clicks_it) {
  demo_scene d;
  d.build(world, 1);
  int clicks = 0;
  d.start_button->get_component<ui_button>()->add_listener([&] { ++clicks; });
  world.ui().set_focus(nullptr);
  for (int i = 0; i < 8 && world.ui().focused() != d.start_button; ++i) tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  ASSERT_EQ(world.ui().focused(), d.start_button) << "the D-pad never reached the start button";
  tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(clicks, 1);
}
#endif
