#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine.hpp"
#include "platform/sdl/sdl_frontend.hpp"

// An engine and an offscreen SDL frontend (software renderer, dummy video and audio drivers),
// so every test runs without a display or a sound card.
class sdl_fixture : public ::testing::Test {
 protected:
  platform::engine world{42};
  platform::sdl::sdl_frontend front;

  static void use_headless_drivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void open(platform::sdl::sdl_frontend::options o = {}) {
    use_headless_drivers();
    o.offscreen = true;
    std::string error;
    ASSERT_TRUE(front.open(o, error)) << error;
    world.set_frontend(&front);
  }
  void TearDown() override {
    world.set_frontend(nullptr);
    front.close();
  }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }
  // A folder for this test's files, emptied when the test first asks for it.
  std::filesystem::path temp_dir() {
    if (!dir_.empty()) return dir_;
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(::testing::TempDir()) / "ringfall_sdl" /
           (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    return dir_;
  }

 private:
  std::filesystem::path dir_;
};
