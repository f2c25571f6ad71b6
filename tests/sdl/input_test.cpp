// Needs the SDL frontend (the sanitizer build configures without it).
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include "demo_scene.hpp"
#include "platform/key_names.hpp"
#include "platform/sdl/input_mapper.hpp"
#include "platform/sdl/letterbox.hpp"
#include "sdl_fixture.hpp"

using namespace platform;
using platform::sdl::input_mapper;
using platform::sdl::letterbox;

TEST(letterbox, maps_output_pixels_to_canvas_pixels_with_origin_bottom_left) {
  struct row {
    int w, h;
    vec2 output, canvas;
  };
  // In a 1000x1000 window the picture is 1000x562.5 with bars of 218.75 above and below, and one
  // output pixel is 1920/1000 = 1.92 canvas pixels. The point at y 100 is 118.75 pixels above the
  // picture, so it maps to a y beyond 1080 instead of being clamped to the edge.
  const row rows[] = {
      {1920, 1080, {0, 0}, {0, 1080}},        // top-left corner
      {1920, 1080, {1920, 1080}, {1920, 0}},  // bottom-right corner
      {1280, 720, {640, 360}, {960, 540}},    // scaled, centre
      {1280, 720, {0, 720}, {0, 0}},
      {1000, 1000, {500, 500}, {960, 540}},                    // bars above and below
      {1000, 1000, {0, 218.75f}, {0, 1080}},                   // top edge of the picture
      {1000, 1000, {0, 100}, {0, 1080 + 118.75f * 1.92f}},     // in the top bar: above the canvas
      {2000, 1000, {1000 - 1000 * 0.8888889f, 0}, {0, 1080}},  // bars left and right
  };
  for (auto& r : rows) {
    letterbox lb = letterbox::fit(r.w, r.h);
    vec2 c = lb.to_canvas(r.output);
    EXPECT_NEAR(c.x, r.canvas.x, 0.01f) << r.w << "x" << r.h << " at " << r.output.x << "," << r.output.y;
    EXPECT_NEAR(c.y, r.canvas.y, 0.01f) << r.w << "x" << r.h << " at " << r.output.x << "," << r.output.y;
    // The way back must return the starting pixel even for the point in the bar, which would fail
    // if either direction clamped.
    vec2 back = lb.to_output(c);
    EXPECT_NEAR(back.x, r.output.x, 0.01f);
    EXPECT_NEAR(back.y, r.output.y, 0.01f);
  }
  letterbox wide = letterbox::fit(2000, 1000);
  // At 2000x1000 the height sets the scale: the picture is about 1777.8 wide, which leaves a bar
  // of about 111.1 on each side.
  EXPECT_NEAR(wide.x, (2000 - 1000 * 1920.0f / 1080) / 2, 0.01f);
  EXPECT_FLOAT_EQ(wide.y, 0);
}

// The settings accept a control's key only by a name the keyboard gives; every key a player would
// bind must have one.
TEST(input_mapper, every_key_of_a_keyboard_has_a_name_the_settings_know) {
  std::vector<SDL_Keycode> keys;
  for (SDL_Keycode k = SDLK_a; k <= SDLK_z; ++k) keys.push_back(k);
  for (SDL_Keycode k = SDLK_0; k <= SDLK_9; ++k) keys.push_back(k);
  for (SDL_Keycode k = SDLK_F1; k <= SDLK_F12; ++k) keys.push_back(k);
  // F13 to F24 need their own loop because SDL's key codes do not run on from F12.
  for (SDL_Keycode k = SDLK_F13; k <= SDLK_F24; ++k) keys.push_back(k);
  // SDL orders the keypad codes 1 to 9, then 0, then the period, so this range takes in all ten
  // digits.
  for (SDL_Keycode k = SDLK_KP_1; k <= SDLK_KP_PERIOD; ++k) keys.push_back(k);
  for (SDL_Keycode k :
       {SDLK_SPACE,       SDLK_BACKSPACE, SDLK_TAB,         SDLK_RETURN,       SDLK_ESCAPE,       SDLK_DELETE,
        SDLK_INSERT,      SDLK_HOME,      SDLK_END,         SDLK_PAGEUP,       SDLK_PAGEDOWN,     SDLK_UP,
        SDLK_DOWN,        SDLK_LEFT,      SDLK_RIGHT,       SDLK_CAPSLOCK,     SDLK_NUMLOCKCLEAR, SDLK_SCROLLLOCK,
        SDLK_PRINTSCREEN, SDLK_PAUSE,     SDLK_LSHIFT,      SDLK_RSHIFT,       SDLK_LCTRL,        SDLK_RCTRL,
        SDLK_LALT,        SDLK_RALT,      SDLK_LGUI,        SDLK_RGUI,         SDLK_KP_DIVIDE,    SDLK_KP_MULTIPLY,
        SDLK_KP_MINUS,    SDLK_KP_PLUS,   SDLK_KP_ENTER,    SDLK_MENU,         SDLK_APPLICATION,  SDLK_BACKQUOTE,
        SDLK_MINUS,       SDLK_EQUALS,    SDLK_LEFTBRACKET, SDLK_RIGHTBRACKET, SDLK_BACKSLASH,    SDLK_SEMICOLON,
        SDLK_QUOTE,       SDLK_COMMA,     SDLK_PERIOD,      SDLK_SLASH})
    keys.push_back(k);
  for (SDL_Keycode k : keys)
    EXPECT_TRUE(platform::key_names::known(platform::sdl::input_mapper::key_name(k)))
        << "'" << platform::sdl::input_mapper::key_name(k) << "'";
  // Near misses must be refused too: a function key numbered 0, and a keypad digit with a leading
  // zero.
  EXPECT_FALSE(platform::key_names::known("zzzz"));
  EXPECT_FALSE(platform::key_names::known("f0"));
  EXPECT_FALSE(platform::key_names::known("keypad 01"));
}

TEST(input_mapper, sticks_have_a_dead_zone_and_y_up) {
  // Each axis is at about 0.09 of its range, so even the diagonal, about 0.13, stays inside the
  // dead zone of 0.2.
  EXPECT_EQ(input_mapper::stick(3000, -3000), vec2{});
  // SDL reports a stick pushed up as negative y, and the mapper turns the sign round.
  vec2 full_up = input_mapper::stick(0, -32768);
  EXPECT_NEAR(full_up.y, 1, 1e-4f);
  EXPECT_NEAR(full_up.x, 0, 1e-4f);
  vec2 half_right = input_mapper::stick(16384, 0);
  // What lies beyond the dead zone is stretched back to the full range: half deflection gives (0.5
  // - 0.2) / 0.8 = 0.375, so the value starts from 0 at the zone's edge without a jump.
  EXPECT_NEAR(half_right.x, (0.5f - 0.2f) / 0.8f, 0.01f);
  // Both axes at full would make a vector about 1.41 long, so the length has to be limited to 1.
  EXPECT_LE(input_mapper::stick(32767, 32767).magnitude(), 1.0001f);
}

namespace {
// Fills in the key code but leaves the scancode at zero, so these tests work only while keys are
// read by key code.
SDL_Event key_event(SDL_Keycode k, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}
SDL_Event mouse_event(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so motion and button events must each fill their own member. Motion is
  // sent with the left button held, which makes it a drag.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  }
  return e;
}
}  // namespace

TEST_F(sdl_fixture, keys_axes_and_the_letterboxed_mouse_reach_the_input_state) {
  sdl::sdl_frontend::options o;
  o.width = 1000;
  o.height = 1000;
  open(o);
  for (SDL_Event e :
       {key_event(SDLK_d, true), key_event(SDLK_UP, true), key_event(SDLK_SPACE, true), key_event(SDLK_ESCAPE, true),
        key_event(SDLK_F11, true), key_event(SDLK_RETURN, true), key_event(SDLK_7, true)})
    SDL_PushEvent(&e);
  // The picture starts at x 0 and ends at y 781.25 in this window. So x is 250 * 1.92 = 480, and
  // y, measured from the bottom, is (781.25 - 500) * 1.92 = 540.
  SDL_Event move = mouse_event(SDL_MOUSEMOTION, 250, 500);
  SDL_PushEvent(&move);
  input_state in;
  // Sampled straight into a local state, without running a frame, so the test decides when
  // end_frame clears the presses.
  front.sample_input(world, in);
  EXPECT_EQ(in.get_axis_raw("Horizontal"), 1);
  EXPECT_EQ(in.get_axis_raw("Vertical"), 1);
  for (const char* k : {"d", "up", "space", "escape", "f11", "return", "7"}) {
    EXPECT_TRUE(in.get_key_down(k)) << k;
    EXPECT_TRUE(in.get_key(k)) << k;
  }
  // 1000x1000: the canvas is 1000x562.5 starting at y 218.75.
  EXPECT_NEAR(in.mouse_position.x, 480, 0.01f);
  EXPECT_NEAR(in.mouse_position.y, 540, 0.01f);
  EXPECT_FALSE(in.android);
  // Ends the presses but keeps the held keys, which is the difference the checks on "up" below
  // rely on.
  in.end_frame();
  SDL_Event up = key_event(SDLK_d, false), left = key_event(SDLK_LEFT, true);
  SDL_PushEvent(&up);
  SDL_PushEvent(&left);
  front.sample_input(world, in);
  // D is released and Left pressed in the same batch, so the axis must swing from 1 to -1 with no
  // trace of the old key.
  EXPECT_EQ(in.get_axis_raw("Horizontal"), -1);
  EXPECT_FALSE(in.get_key_down("up")) << "held, not pressed again";
  EXPECT_TRUE(in.get_key("up"));
}

// Shift down, Tab down, Tab up, Shift up, all between two frames (as a quick hand or xdotool types
// them): the frame reads Shift+Tab, and the next frame holds neither.
TEST_F(sdl_fixture, a_chord_typed_within_one_frame_reads_as_the_chord) {
  open({});
  for (SDL_Event e : {key_event(SDLK_LSHIFT, true), key_event(SDLK_TAB, true), key_event(SDLK_TAB, false),
                      key_event(SDLK_LSHIFT, false)})
    SDL_PushEvent(&e);
  input_state in;
  front.sample_input(world, in);
  EXPECT_TRUE(in.get_key_down("tab"));
  EXPECT_TRUE(in.get_key("left shift"));
  in.end_frame();
  // No new events arrive before this sample, so the releases seen in the first one must have been
  // kept back until now. Dropping them would leave both keys stuck.
  front.sample_input(world, in);
  EXPECT_FALSE(in.get_key("left shift"));
  EXPECT_FALSE(in.get_key("tab"));
}

TEST_F(sdl_fixture, a_mouse_click_presses_the_button_under_it_through_the_letterbox) {
  sdl::sdl_frontend::options o;
  o.width = 1000;
  o.height = 1000;
  open(o);
  demo_scene d;
  d.build(world, 1);
  int clicks = 0;
  d.start_button->get_component<ui_button>()->add_listener([&] { ++clicks; });
  letterbox lb = front.view();
  // Goes from the canvas back to window pixels, since SDL events carry those. The casts below cut
  // off less than a pixel, which does not matter at the centre of a button.
  vec2 at = lb.to_output(d.start_button->get_component<rect_transform>()->screen_rect().center());
  SDL_Event down = mouse_event(SDL_MOUSEBUTTONDOWN, static_cast<int>(at.x), static_cast<int>(at.y));
  SDL_PushEvent(&down);
  // Press and release go into separate frames so that the pressed state in between can be checked.
  frames(1);
  EXPECT_TRUE(d.start_button->get_component<ui_button>()->pressed);
  EXPECT_EQ(clicks, 0) << "a click happens on release";
  SDL_Event up = mouse_event(SDL_MOUSEBUTTONUP, static_cast<int>(at.x), static_cast<int>(at.y));
  SDL_PushEvent(&up);
  frames(1);
  EXPECT_EQ(clicks, 1);
  // Outside the picture (the bar above it) nothing is hit.
  SDL_Event bar_down = mouse_event(SDL_MOUSEBUTTONDOWN, static_cast<int>(at.x), 20);
  // The picture starts at y 218.75, so y 20 is in the bar although x is still in line with the
  // button. Press and release share one frame here, and the count must stay at 1.
  SDL_Event bar_up = mouse_event(SDL_MOUSEBUTTONUP, static_cast<int>(at.x), 20);
  SDL_PushEvent(&bar_down);
  SDL_PushEvent(&bar_up);
  frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(sdl_fixture, touch_mode_turns_mouse_and_fingers_into_touches_for_the_joystick) {
  sdl::sdl_frontend::options o;
  o.touch = true;
  open(o);
  demo_scene d;
  d.build(world, 1);
  auto* stick = d.stick->get_component<ui_joystick>();
  // Clears whatever direction the scene was built with, so the value checked below can come only
  // from the drag.
  stick->direction = {};
  rect r = d.stick->get_component<rect_transform>()->screen_rect();
  letterbox lb = front.view();
  // The drag ends half the stick's width to the right of its centre, which is full deflection, so
  // direction.x should be 1.
  vec2 c = lb.to_output(r.center()), right = lb.to_output(r.center() + vec2{r.w / 2, 0});
  SDL_Event down = mouse_event(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.x), static_cast<int>(c.y));
  SDL_Event drag = mouse_event(SDL_MOUSEMOTION, static_cast<int>(right.x), static_cast<int>(right.y));
  SDL_PushEvent(&down);
  SDL_PushEvent(&drag);
  // The touch begins and moves within one frame, and the stick must already follow the later
  // position.
  frames(1);
  EXPECT_TRUE(world.input().is_android());
  EXPECT_TRUE(stick->is_use_handel);
  EXPECT_NEAR(stick->direction.x, 1, 0.02f);
  EXPECT_FALSE(world.input().mouse_held[0]) << "in touch mode the mouse is a finger, not a mouse";
  SDL_Event up = mouse_event(SDL_MOUSEBUTTONUP, static_cast<int>(right.x), static_cast<int>(right.y));
  SDL_PushEvent(&up);
  frames(1);
  EXPECT_FALSE(stick->is_use_handel);
  // A real finger: normalized window coordinates.
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 77;
  // SDL gives finger positions as fractions of the window, so the pixel position is divided by the
  // window size, which this test leaves at its default.
  f.tfinger.x = c.x / 1280.0f;
  f.tfinger.y = c.y / 720.0f;
  SDL_PushEvent(&f);
  frames(1);
  EXPECT_TRUE(stick->is_use_handel);
  // Reuses the event with the same finger id, so the release belongs to the touch that holds the
  // stick.
  f.type = SDL_FINGERUP;
  SDL_PushEvent(&f);
  frames(1);
  EXPECT_FALSE(stick->is_use_handel);
}

#endif  // RINGFALL_HAVE_SDL
