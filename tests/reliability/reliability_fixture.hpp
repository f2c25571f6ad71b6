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
#include "platform/rect_transform.hpp"
#include "platform/ui_system.hpp"
#include "save/base_save.hpp"
#include "save/save_io.hpp"
#include "scenes/scene_catalog.hpp"
#include "session/data_transform.hpp"

// The whole game (every scene as the application registers them) on an empty data folder of its
// own, driven by 0.02 s frames with seed 42. Puts the settings, file operations and log back.
class reliability_fixture : public ::testing::Test {
 protected:
  std::unique_ptr<platform::engine> world;

  void SetUp() override {
    sandbox_.emplace("ringfall_rel_");
    root_ = sandbox_->root();
    platform::app_settings s = platform::settings();
    s.fangchenmi_is_test = true;  // the gate lets the player in without the play-time service
    platform::set_settings(s);
    new_world();
  }

  void TearDown() override {
    world.reset();
    save_io::set_instance(nullptr);
    EXPECT_FALSE(base_save::save_failure_listener) << "the session object left its listener behind";
    sandbox_.reset();
  }

  // A fresh start of the application on the same data folder.
  void new_world() {
    world.reset();
    world = std::make_unique<platform::engine>(42);
    register_all_scenes(*world);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(0.02f);
  }

  // Presses and releases the pointer on the widget at `path` over two frames, as a player's tap;
  // fails the test when the widget is not on screen.
  void tap(const std::string& path) {
    platform::game_object* o = world->find(path);
    ASSERT_NE(o, nullptr) << path << " is not shown";
    auto* r = o->get_component<platform::rect_transform>();
    ASSERT_NE(r, nullptr) << path << " is no widget";
    platform::input_state& in = world->input();
    in.mouse_position = r->screen_rect().center();
    in.mouse_down[0] = in.mouse_held[0] = true;
    frames(1);
    in.mouse_held[0] = false;
    in.mouse_up[0] = true;
    frames(1);
  }

  // Clicks an active, interactable button by path as scripts and the bot do.
  void click(const std::string& path) {
    platform::game_object* o = world->find(path);
    ASSERT_NE(o, nullptr) << path << " is not shown";
    ASSERT_TRUE(world->ui().simulate_click(*o)) << path << " is not an active, interactable button";
  }

  // The notice on screen now (empty when none).
  static std::string notice() {
    data_transform* d = data_transform::find();
    return d ? d->tips_text() : std::string{};
  }

  std::filesystem::path data_root() const { return root_; }
  std::filesystem::path game_data() const { return root_ / "game_data"; }
  std::filesystem::path player_file() const { return game_data() / "playerdata.bin"; }
  std::filesystem::path wdata_file() const { return game_data() / "wdata.bin"; }

  static std::string read_bytes(const std::filesystem::path& p) { return test_files::read_bytes(p); }
  static void write_bytes(const std::filesystem::path& p, const std::string& b) { test_files::write_bytes(p, b); }

  // Names in the save folder, sorted.
  std::vector<std::string> listing() const { return test_files::sorted_names(game_data()); }

 private:
  std::optional<test_files::game_sandbox> sandbox_;
  std::filesystem::path root_;
};

// Every log line while it lives.
class log_lines {
 public:
  log_lines() {
    token_ = platform::log::subscribe([this](const platform::log_message& m) { lines.push_back(m); });
  }
  ~log_lines() { platform::log::unsubscribe(token_); }
  log_lines(const log_lines&) = delete;
  log_lines& operator=(const log_lines&) = delete;

  // Errors and exceptions whose text holds every one of `parts`.
  std::vector<platform::log_message> errors_with(const std::vector<std::string>& parts) const {
    std::vector<platform::log_message> out;
    for (const auto& m : lines) {
      if (m.type != platform::log_type::error && m.type != platform::log_type::exception) continue;
      if (std::all_of(parts.begin(), parts.end(),
                      [&](const std::string& p) { return m.text.find(p) != std::string::npos; }))
        out.push_back(m);
    }
    return out;
  }
  int error_count() const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const platform::log_message& m) {
      return m.type == platform::log_type::error || m.type == platform::log_type::exception;
    }));
  }

  std::vector<platform::log_message> lines;

 private:
  int token_ = 0;
};
