// Needs the SDL frontend (the sanitizer build configures without it).
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include <filesystem>

#include "demo_scene.hpp"
#include "platform/sdl/sdl_runner.hpp"
#include "png_image.hpp"
#include "sdl_fixture.hpp"

using namespace platform;

TEST_F(sdl_fixture, screenshot_runs_the_frames_then_writes_the_picture) {
  open({});
  demo_scene d;
  d.build(world, 1);
  std::string path = (temp_dir() / "shot.png").string(), error;
  int64_t before = world.time().frame_count;
  ASSERT_TRUE(sdl::sdl_runner::screenshot(world, front, path, 5, error)) << error;
  EXPECT_EQ(world.time().frame_count - before, 5);
  png_image img;
  ASSERT_TRUE(img.load(path));
  EXPECT_EQ(img.w, 1280);
  EXPECT_GT(img.distinct_colors(), 100u);
  EXPECT_FALSE(sdl::sdl_runner::screenshot(world, front, (temp_dir() / "missing" / "x.png").string(), 1, error));
  EXPECT_NE(error.find("x.png"), std::string::npos) << error;
}

TEST_F(sdl_fixture, the_real_time_loop_stops_at_a_quit_and_caps_long_frames) {
  open({});
  int frames_run = sdl::sdl_runner::run(world, front, 3);
  EXPECT_EQ(frames_run, 3);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(sdl::sdl_runner::run(world, front, 100), 0) << "a closed window ends the loop at once";
}

TEST(sdl_runner, frame_time_comes_from_the_clock_and_is_capped) {
  struct row {
    uint64_t ticks, per_second;
    float seconds;
  };
  const row rows[] = {{1000, 60000, 1.0f / 60}, {50, 1000, 0.05f}, {2000, 1000, 0.1f}, {0, 1000, 0}, {5, 0, 0}};
  for (auto& r : rows) EXPECT_FLOAT_EQ(sdl::sdl_runner::frame_seconds(r.ticks, r.per_second), r.seconds) << r.ticks;
}

#endif  // RINGFALL_HAVE_SDL
