#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include "../common/test_files.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"
#include "save/player_data.hpp"
#include "scenes/session_objects.hpp"
#include "scenes/survivor_scene.hpp"
#include "session/data_transform.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_mode_enemy_object_pool.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_pain_num.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor/survivor_select_character_ui.hpp"
#include "survivor_ui/survivor_ui_manager.hpp"

// The survival scene as the game loads it (with the session objects of the first scene), on an
// empty data folder of its own, driven by 0.02 s frames with seed 42.
class run_fixture : public ::testing::Test {
 protected:
  std::unique_ptr<platform::engine> world;

  void SetUp() override {
    sandbox_.emplace("ringfall_prog_");
    root_ = sandbox_->root();
    errors_before_ = platform::log::error_count();
    new_world();
  }

  void TearDown() override {
    EXPECT_EQ(platform::log::error_count(), errors_before_) << "the run logged errors";
    world.reset();
    sandbox_.reset();
  }

  // A fresh start of the application; with `keep_save` on the saves of the world before.
  void new_world(bool keep_save = false) {
    world.reset();
    if (!keep_save) {
      std::filesystem::remove_all(root_);
      std::filesystem::create_directories(root_);
    }
    world = std::make_unique<platform::engine>(42);
    world->register_scene({"survivor_scene", [](platform::engine& e) {
                             build_session_objects(e);
                             build_survivor_scene(e);
                           }});
    world->load_scene_now("survivor_scene");
    frames(1);
  }

  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) world->frame(dt);
  }

  // Clicks the button at `path` as a pointer would; fails the test when it is not clickable.
  void click(const std::string& path) {
    platform::game_object* o = world->find(path);
    ASSERT_NE(o, nullptr) << path << " is not shown";
    ASSERT_TRUE(world->ui().simulate_click(*o)) << path << " is not an active, interactable button";
  }
  bool shown(const std::string& path) const { return world->find(path) != nullptr; }
  std::string text_at(const std::string& path) const {
    platform::game_object* o = world->find(path, true);
    auto* t = o ? o->get_component<platform::ui_text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }

  // Starts a run from the selection screen with a character and a weapon.
  void start_run(int character = 0, int weapon = 0) {
    frames(1);  // a scene loaded at the end of the last frame starts its objects in this one
    auto* s = selection();
    ASSERT_NE(s, nullptr);
    if (character != 0) {
      player_data p = player_data::load();
      if (std::find(p.unlock_survivor_character.begin(), p.unlock_survivor_character.end(), character) ==
          p.unlock_survivor_character.end()) {
        p.unlock_survivor_character.push_back(character);
        player_data::save(p);
      }
      s->character_creat();
      click("Canvas/select_character/character_transform/" + std::to_string(character));
    }
    for (int i = 0; i < weapon; ++i) click("Canvas/select_character/right_button");
    click("Canvas/select_character/start_button");
    frames(2);
    ASSERT_NE(player(), nullptr);
  }

  survivor_select_character_ui* selection() const { return world->find_object_of_type<survivor_select_character_ui>(); }
  survivor_ui_manager* hud() const { return world->find_object_of_type<survivor_ui_manager>(true); }
  survivor_mode_manager* run() const { return world->find_object_of_type<survivor_mode_manager>(true); }
  survivor_player* player() const { return survivor_player::instance; }
  data_transform* session() const { return data_transform::find(); }
  float speed() const { return world->time().time_scale; }
  std::string notice() const { return session() ? session()->tips_text() : std::string{}; }

 private:
  std::optional<test_files::game_sandbox> sandbox_;
  std::filesystem::path root_;
  int errors_before_ = 0;
};
