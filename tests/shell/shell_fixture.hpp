#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include "../common/test_files.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app_settings.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/ui_system.hpp"
#include "scenes/gate_scene.hpp"
#include "scenes/main_menu_scene.hpp"
#include "session/data_transform.hpp"
#include "shell/ad_sdk_manager.hpp"

// A world with the shell's scenes ("start" 0, "main_menu" 1, an empty "survivor_scene"), its own empty
// data folder, and the settings, ad flags and log put back afterwards. Frames are 0.02 s.
class shell_fixture : public ::testing::Test {
 protected:
  std::unique_ptr<platform::engine> world;

  void SetUp() override {
    sandbox_.emplace("ringfall_shell_");
    root_ = sandbox_->root();
    ad_sdk_manager::rewardVideoAdLoadSuccess = false;
    ad_sdk_manager::interstitialAdLoadSuccess = false;
    new_world();
  }

  void TearDown() override {
    world.reset();
    sandbox_.reset();
  }

  // A fresh application start on the same data folder.
  void new_world() {
    world.reset();
    world = std::make_unique<platform::engine>(42);
    world->register_scene({"start", build_gate_scene});
    world->register_scene({"main_menu", build_main_menu_scene});
    world->register_scene({"survivor_scene", [](platform::engine&) {}});
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(0.02f);
  }

  static void set_setting(void (*change)(platform::app_settings&)) {
    platform::app_settings s = platform::settings();
    change(s);
    platform::set_settings(s);
  }

  // The notice on screen now (empty when none).
  static std::string notice() {
    data_transform* d = data_transform::find();
    return d ? d->tips_text() : std::string{};
  }

  // Clicks an active widget by path; fails the test when there is nothing to click.
  void click(const std::string& path) {
    platform::game_object* o = world->find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(world->ui().simulate_click(*o)) << path;
  }

  std::filesystem::path player_file() const { return root_ / "game_data" / "playerdata.bin"; }
  std::filesystem::path wdata_file() const { return root_ / "game_data" / "wdata.bin"; }

  static std::string read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::optional<test_files::game_sandbox> sandbox_;
  std::filesystem::path root_;
};

// Every log line while it lives.
class log_capture {
 public:
  log_capture() {
    token_ = platform::log::subscribe([this](const platform::log_message& m) { lines.push_back(m); });
  }
  ~log_capture() { platform::log::unsubscribe(token_); }
  log_capture(const log_capture&) = delete;
  log_capture& operator=(const log_capture&) = delete;
  bool has(const std::string& text, platform::log_type type) const {
    return std::any_of(lines.begin(), lines.end(), [&](auto& m) { return m.text == text && m.type == type; });
  }
  bool contains_anywhere(const std::string& needle) const {
    return std::any_of(lines.begin(), lines.end(), [&](auto& m) {
      return m.text.find(needle) != std::string::npos || m.stack_trace.find(needle) != std::string::npos;
    });
  }
  std::vector<platform::log_message> lines;

 private:
  int token_ = 0;
};
