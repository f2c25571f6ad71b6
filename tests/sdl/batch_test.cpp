// Needs the SDL frontend (the sanitizer build configures without it).
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "demo_scene.hpp"
#include "platform/random_source.hpp"
#include "sdl_fixture.hpp"

using namespace platform;

namespace {
// A busy survival screen: ~230 sprites of mixed kinds and orders, 60 projectiles, 200 damage
// numbers (half world-space, half screen texts) over the demo HUD, in the dark.
void crowd(engine& e, demo_scene& d) {
  const char* kinds[] = {"shambling-zombie", "angular-spider", "bat", "slime", "delivery-drone", "gems", "rock"};
  random_source& rng = e.random();
  // These 215 sprites and the 60 shots below make 275, enough on their own to pass the test's
  // floor of 230 world items.
  for (int i = 0; i < 215; ++i) {
    vec3 p{rng.range_float(-9, 9), rng.range_float(-5, 5), 0};
    // The index picks the kind, so kinds repeat every seven sprites; i % 7 == 5 is "gems", drawn
    // at order 2 beneath the others of this loop at 4. Braced lists evaluate left to right, which
    // keeps the order of the random draws fixed.
    auto& o = d.sprite(e, "m", kinds[i % 7], p, {rng.value(), rng.value(), rng.value(), 1}, 0.8f, i % 7 == 5 ? 2 : 4);
    // Three and seven share no factor, so each kind turns up both mirrored and unmirrored.
    if (i % 3 == 0) o.set_local_scale({-1, 1, 1});
  }
  for (int i = 0; i < 60; ++i) {
    auto& b = d.sprite(e, "shot", "", {rng.range_float(-9, 9), rng.range_float(-5, 5), 0}, {1, 0.9f, 0.3f, 1}, 0.2f, 8);
    b.get_component<sprite_renderer>()->shape = sprite_shape::circle;
  }
  for (int i = 0; i < 100; ++i) {
    auto& c = e.create_object("dmg");
    c.set_position({rng.range_float(-9, 9), rng.range_float(-5, 5), 0});
    // Each number gets a canvas of its own, placed by its object, so the widget sits at the canvas
    // centre and its sizes are in world units.
    c.add_component<ui_canvas>().world_space = true;
    auto& t = d.widget(e, "n", &c, {0, 0}, {2, 0.8f}).add_component<ui_text>();
    t.text = std::to_string(rng.range_int(1, 999));
    t.font_size = 0.5f;
  }
  auto& hud = e.create_object("numbers");
  hud.add_component<ui_canvas>().sort_order = -1;
  for (int i = 0; i < 100; ++i) {
    auto& t = d.widget(e, "n", &hud, {rng.range_float(-900, 900), rng.range_float(-500, 500)}, {120, 50})
                  .add_component<ui_text>();
    t.text = "<color=#ffe040>" + std::to_string(rng.range_int(1, 9999)) + "</color>";
    t.font_size = 30;
  }
}
}  // namespace

TEST_F(sdl_fixture, a_busy_frame_stays_within_fifty_draw_calls) {
  open({});
  demo_scene d;
  d.build(world, 0.3f);
  crowd(world, d);
  frames(3);
  EXPECT_GT(front.last_world_items(), 230);
  EXPECT_LE(front.last_draw_calls(), 50);
  RecordProperty("draw_calls", front.last_draw_calls());
  std::printf("draw calls of the busy frame: %d\n", front.last_draw_calls());
  // The floor keeps the limit above from passing on a frame that drew next to nothing.
  EXPECT_GT(front.last_draw_calls(), 3);
  std::string error;
  EXPECT_TRUE(front.save_png((temp_dir() / "busy.png").string(), error)) << error;
}

#endif  // RINGFALL_HAVE_SDL
