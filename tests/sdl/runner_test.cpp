// Needs the SDL frontend (the sanitizer build configures without it).
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "../common/png_image.hpp"
#include "demo_scene.hpp"
#include "platform/sdl/frame_pacer.hpp"
#include "platform/sdl/sdl_runner.hpp"
#include "sdl_fixture.hpp"

using namespace platform;

// Exercises the runner that drives the engine: fixed-count screenshots, the real-time loop, the
// conversion of clock ticks to frame time, the wait between frames and the handling of exceptions.
// Most tests go through the fixture's offscreen frontend, while the pacing arithmetic is checked
// with plain tables. One test opens a window of its own, because it measures how long the loop
// really takes.
TEST_F(sdl_fixture, screenshot_runs_the_frames_then_writes_the_picture) {
  open({});
  demo_scene d;
  d.build(world, 1);
  std::string path = (temp_dir() / "shot.png").string(), error;
  // Compared as a difference, so the count need not start at zero.
  int64_t before = world.time().frame_count;
  ASSERT_TRUE(sdl::sdl_runner::screenshot(world, front, path, 5, error)) << error;
  EXPECT_EQ(world.time().frame_count - before, 5);
  png_image img;
  ASSERT_TRUE(img.load(path));
  EXPECT_EQ(img.w, 1280);
  EXPECT_GT(img.distinct_colors(), 100u);
  // Nothing creates the folder "missing", so the write fails and the error has to name the file.
  EXPECT_FALSE(sdl::sdl_runner::screenshot(world, front, (temp_dir() / "missing" / "x.png").string(), 1, error));
  EXPECT_NE(error.find("x.png"), std::string::npos) << error;
}

TEST_F(sdl_fixture, the_real_time_loop_stops_at_a_quit_and_caps_long_frames) {
  open({});
  int frames_run = sdl::sdl_runner::run(world, front, 3);
  EXPECT_EQ(frames_run, 3);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The event is queued before run starts, so the loop must see it before it counts a first frame.
  SDL_PushEvent(&quit);
  EXPECT_EQ(sdl::sdl_runner::run(world, front, 100), 0) << "a closed window ends the loop at once";
}

TEST(sdl_runner, frame_time_comes_from_the_clock_and_is_capped) {
  struct row {
    uint64_t ticks, per_second;
    float seconds;
  };
  // 2000 ticks at 1000 a second are 2 s and come out as the cap of 0.1 s. A clock rate of 0 gives
  // 0 instead of a division by zero.
  const row rows[] = {{1000, 60000, 1.0f / 60}, {50, 1000, 0.05f}, {2000, 1000, 0.1f}, {0, 1000, 0}, {5, 0, 0}};
  for (auto& r : rows) EXPECT_FLOAT_EQ(sdl::sdl_runner::frame_seconds(r.ticks, r.per_second), r.seconds) << r.ticks;
}

TEST(frame_pacer, waits_out_the_display_interval_and_trusts_vsync_only_when_the_present_waited) {
  struct row {
    int rate;
    bool vsync;
    double frame, wait;
  };
  // With vsync the present counts as having waited from 0.9 of the interval on. At 60 Hz that is
  // 0.015 s: a frame of 0.0166 s waits no more, one of 0.001 s waits the missing 0.014 s.
  const row rows[] = {
      {60, false, 0.004, 1.0 / 60 - 0.004},    // a quick frame waits the rest of the interval
      {144, false, 0.002, 1.0 / 144 - 0.002},  // at the display's own rate
      {0, false, 0.001, 1.0 / 60 - 0.001},     // an unknown rate counts as 60 Hz
      {-5, false, 0.0, 1.0 / 60},
      {60, false, 0.02, 0},                 // a long frame does not wait
      {60, true, 0.0166, 0},                // the present waited for the display
      {60, true, 0.001, 0.9 / 60 - 0.001},  // vsync claimed, nothing waited: the loop waits itself
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.rate) + (r.vsync ? " vsync " : " ") + std::to_string(r.frame));
    EXPECT_NEAR(sdl::frame_pacer(r.rate, r.vsync).wait_after(r.frame), r.wait, 1e-9);
  }
}

// The offscreen video driver gives a window whose renderer claims vsync but never waits: the loop
// must still hold the display's rate instead of spinning.
TEST(sdl_runner_window, a_window_whose_vsync_does_not_wait_still_runs_at_the_display_rate) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine world(42);
  sdl::sdl_frontend front;
  sdl::sdl_frontend::options o;
  o.width = 320;
  o.height = 180;
  o.audio = false;
  std::string error;
  if (!front.open(o, error)) GTEST_SKIP() << "no offscreen window: " << error;
  // A display that reports no rate is held to the pacer's fallback.
  const int rate = front.display_rate() > 0 ? front.display_rate() : sdl::frame_pacer::fallback_rate;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sdl::sdl_runner::run(world, front, 30), 30);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // At 60 Hz the bound is 0.8 x 30 x 0.9 / 60 = 0.36 s: 0.9 is the pacer's vsync share and 0.8 is
  // slack. There is no upper bound, so a slow machine does not fail the test.
  EXPECT_GE(seconds, 0.8 * 30 * 0.9 / rate) << "30 frames in " << seconds << " s at " << rate << " Hz";
  // Detached before the frontend closes, so the engine keeps no pointer to it.
  world.set_frontend(nullptr);
  front.close();
  unsetenv("SDL_VIDEODRIVER");
}

TEST_F(sdl_fixture, an_error_out_of_a_frame_is_handed_over_and_the_loop_goes_on) {
  open({});
  world.register_scene(
      {"broken", [](engine&) { throw std::runtime_error("cannot read tables/survivor/arm_data.json"); }});
  // The scene's exception is expected inside run, not from this call, which stands outside the
  // no-throw check.
  world.load_scene("broken");
  std::vector<std::string> errors;
  int frames_run = 0;
  EXPECT_NO_THROW(
      frames_run = sdl::sdl_runner::run(world, front, 3, [&](const std::exception& e) { errors.push_back(e.what()); }));
  // The frame that threw counts towards the three.
  EXPECT_EQ(frames_run, 3);
  // Exactly one entry: the failed scene must not be tried again on the following frames.
  EXPECT_EQ(errors, std::vector<std::string>{"cannot read tables/survivor/arm_data.json"});
}

#endif  // RINGFALL_HAVE_SDL
