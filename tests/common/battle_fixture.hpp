#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "combat/creature.hpp"
#include "data/enemy_textasset.hpp"
#include "data/table_lookup.hpp"
#include "defense/game_manager.hpp"
#include "defense_ui/defense_hud.hpp"
#include "platform/app_settings.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/nav_world.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"
#include "save/player_data.hpp"
#include "scenes/classical_scene.hpp"
#include "scenes/pain_room_scene.hpp"
#include "scenes/session_objects.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"
#include "test_files.hpp"

// The defense battle as the game loads it ("classical_scene" with the session objects of the first
// scene: the battle manager with every template, the base of the chosen hero, the bullet pool, the
// navmesh of the field and the battle screen), on an empty data folder of its own, driven by 0.02 s
// frames (one fixed step each) with seed 42. A test calls start_battle first.
//
// The field spans x -24..24, y -13.5..13.5; the base stands at the origin (radius 1.3); obstacles
// (layer 8) stand at (11, 2.5) 1.5x4, (-11, -2.5) 1.5x4, (0, 6.5) 5x1.2, (4, -6.5) 4x1.2, (-8, 7) 2x2,
// (14, -8) 2.5x1.5. Open ground for tests: around (-5, -8), (8, 9), (-16, 8), (16, -2).
class battle_fixture : public ::testing::Test {
 protected:
  std::unique_ptr<platform::engine> world;

  void SetUp() override {
    sandbox_.emplace("ringfall_battle_");
    platform::app_settings s = platform::settings();
    s.fangchenmi_is_test = true;
    platform::set_settings(s);
    errors_before_ = platform::log::error_count();
  }

  void TearDown() override {
    if (check_errors) { EXPECT_EQ(platform::log::error_count(), errors_before_) << "the battle logged errors"; }
    world.reset();
    sandbox_.reset();
  }

  // Saves hero `hero` at `level` as the chosen one, loads the battle and runs its first frame (the
  // manager has started, the navmesh is built, the base is in `players`).
  void start_battle(int hero = 0, int level = 0, uint64_t seed = 42) {
    start_scene("classical_scene", build_classical_scene, hero, level, seed);
  }
  // The damage-test room the same way (hero `hero` at level 0).
  void start_room(int hero = 0) { start_scene("pain_room", build_pain_room_scene, hero, 0, 42); }
  void start_scene(const char* name, void (*build)(platform::engine&), int hero, int level, uint64_t seed) {
    player_data p = player_data::load();
    p.now_select_hero = hero;
    p.hero_level[hero] = level;
    player_data::save(p);
    world.reset();
    world = std::make_unique<platform::engine>(seed);
    world->register_scene({"start", [](platform::engine&) {}});
    world->register_scene({name, [build](platform::engine& e) {
                             build_session_objects(e);
                             build(e);
                           }});
    world->load_scene_now(name);
    frames(1);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(0.02f);
  }
  void seconds(float s) { frames(static_cast<int>(s * 50 + 0.5f)); }

  game_manager& manager() const {
    EXPECT_NE(game_manager::instance, nullptr) << "start_battle first";
    return *game_manager::instance;
  }
  // The battle screen on the manager's object.
  defense_hud& hud() const {
    defense_hud* h = manager().owner().get_component<defense_hud>();
    EXPECT_NE(h, nullptr) << "the battle has no screen";
    return *h;
  }

  // An enemy of kind `id` with its table weapon (or `arm_id`), as a wave would place it. It starts
  // (reads its record, joins `enemys`, takes up its weapon) in the next frame.
  creature* spawn_enemy(int id, platform::vec2 at, int arm_id = -2) {
    if (arm_id == -2)
      arm_id = game_library::table_record<game_library::enemy_textasset>(local_manager::instance->enemys_data_textasset,
                                                                         id, "enemys_data")
                   .arm_id;
    return manager().creat_creature(id, game_library::creature_team::enemy, at, arm_id, true);
  }
  // A soldier of kind `id` carrying weapon `arm_id`, as the soldier panel would place it.
  creature* spawn_soldier(int id, int arm_id, platform::vec2 at, bool counted = true) {
    return manager().creat_creature(id, game_library::creature_team::player, at, arm_id, counted);
  }

  // Clicks the button at `path` as a pointer would; fails the test when it is not clickable.
  void click(const std::string& path) {
    platform::game_object* o = world->find(path);
    ASSERT_NE(o, nullptr) << path << " is not shown";
    ASSERT_TRUE(world->ui().simulate_click(*o)) << path << " is not an active, interactable button";
  }
  std::string notice() const {
    data_transform* d = data_transform::find();
    return d ? d->tips_text() : std::string{};
  }
  float speed() const { return world->time().time_scale; }

  bool check_errors = true;  // a test that provokes logged errors clears it

 private:
  std::optional<test_files::game_sandbox> sandbox_;
  int errors_before_ = 0;
};
