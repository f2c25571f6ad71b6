#pragma once
// The whole game in an offscreen window with a virtual gamepad plugged in. Needs the SDL frontend
// (the sanitizer build configures without it) and the game's scenes (test binaries that link rf_app).
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../sdl/virtual_pad.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/sdl_frontend.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_system.hpp"
#include "scenes/scene_catalog.hpp"
#include "test_files.hpp"

// Every scene of the game, from the start-up gate, drawn into an offscreen window as a player's
// would be and fed by the window's own input: SDL's events, so the virtual pad's buttons and sticks
// go the same way as a real pad's. An empty data folder of its own; frames of 1/60 s.
class window_game_test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!real_window()) ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    sandbox_.emplace("rf_window_");
    world = std::make_unique<platform::engine>(seed());
    register_all_scenes(*world);
    platform::sdl::sdl_frontend::options o;
    o.offscreen = !real_window();
    window_size(o.width, o.height);
    std::string error;
    ASSERT_TRUE(front.open(o, error)) << error;
    world->set_frontend(&front);
    pad = std::make_unique<virtual_pad>();
    ASSERT_TRUE(pad->attached()) << pad->error();
    world->load_scene_now(world->scenes().front().name);
  }
  void TearDown() override {
    pad.reset();
    if (world) world->set_frontend(nullptr);
    world.reset();
    front.close();
    sandbox_.reset();
  }
  // The seed of the game's random source (a test may choose another before SetUp).
  virtual uint64_t seed() const { return 42; }
  // RINGFALL_TEST_WINDOW=WxH runs these tests in a real window of that size on the display
  // (DISPLAY, an Xvfb say) instead of the offscreen picture.
  virtual bool real_window() const { return window_env() != nullptr; }
  // The window's (or picture's) size in pixels.
  virtual void window_size(int& w, int& h) const {
    w = 1280;
    h = 720;
    if (const char* s = window_env()) std::sscanf(s, "%dx%d", &w, &h);
  }
  static const char* window_env() {
    const char* s = std::getenv("RINGFALL_TEST_WINDOW");
    return s && *s ? s : nullptr;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(1.0f / 60);
  }
  // Frames until `done` holds (true), or `most` frames have gone (false).
  bool frames_until(const std::function<bool()>& done, int most) {
    for (int i = 0; i < most; ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  // One press of a pad button: down for a frame, up for a frame.
  void tap(SDL_GameControllerButton b) {
    pad->press(b);
    frames(1);
    pad->release(b);
    frames(1);
  }
  // Taps `b` until the focus is on `path` (false when `most` taps never got there).
  bool tap_until_focus(SDL_GameControllerButton b, const std::string& path, int most = 30) {
    for (int i = 0; i < most && focus() != path; ++i) tap(b);
    return focus() == path;
  }
  // The path of the focused widget ("" for none).
  std::string focus() const {
    platform::game_object* f = world->ui().focused();
    return f ? f->path() : "";
  }
  bool shown(const std::string& path) const { return world->find(path) != nullptr; }

  std::unique_ptr<platform::engine> world;
  platform::sdl::sdl_frontend front;
  std::unique_ptr<virtual_pad> pad;

 private:
  std::optional<test_files::game_sandbox> sandbox_;
};
#endif
