#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/enums.hpp"
#include "data/survivor_enemy_data_textasset.hpp"
#include "data/table_lookup.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/input_state.hpp"
#include "scenes/survivor_scene.hpp"
#include "survivor/exp_point.hpp"
#include "survivor/launcher_survivor_mode.hpp"
#include "survivor/ordinary_bullet_object_pool_survivor_mode.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_mode_enemy_object_pool.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor_ui/survivor_ui_manager.hpp"

// The survival scene in a fresh world, stepped with 0.02 s frames (one fixed step each).
// By default the field has no scenery and the run manager neither spawns nor keeps the clock, so
// a test places exactly the monsters it needs.
class survivor_fixture : public ::testing::Test {
 protected:
  platform::engine world{20240611};
  survivor_mode_manager* manager = nullptr;
  survivor_ui_manager* hud = nullptr;
  bool with_scenery = false;
  bool spawning = false;
  std::filesystem::path data_dir;

  void SetUp() override {
    data_dir = std::filesystem::temp_directory_path() /
               ("ringfall_survivor_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(data_dir);
    platform::files::set_persistent_data_path(data_dir);
    world.register_scene({"survivor_scene", build_survivor_scene});
    reload();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(hud, nullptr);
  }

  // A fresh survival scene, as after the end of a run.
  void reload() {
    world.time().time_scale = 1;
    world.load_scene_now("survivor_scene");
    manager = world.find_object_of_type<survivor_mode_manager>(true);
    hud = world.find_object_of_type<survivor_ui_manager>(true);
  }

  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(data_dir, ec);
  }

  void start_run(int32_t player_id = 0,
                 game_library::survivor_mode_arm_type arm = game_library::survivor_mode_arm_type::Pistol,
                 int32_t map_id = 0) {
    manager->player_id = player_id;
    manager->arm_type = arm;
    manager->map_id = map_id;
    if (!with_scenery) manager->enveriment_gameobjects.clear();
    manager->game_start();
    manager->game_is_start = spawning;
    frames(1);  // the weapon and the pools start
  }

  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }

  survivor_player& player() { return *survivor_player::instance; }
  // The monster table's row for `kind`, so tests follow the balance values.
  game_library::survivor_enemy_data_textasset monster_row(int32_t kind) {
    return game_library::table_record<game_library::survivor_enemy_data_textasset>(manager->enemy_data_textasset, kind,
                                                                                   "enemy_data");
  }
  survivor_arm& arm() { return *player().this_arm; }
  platform::input_state& input() { return world.input(); }

  // A monster of `kind` at `at`; a still one neither chases nor turns.
  survivor_enemy& spawn(int32_t kind, platform::vec2 at, bool still = true) {
    auto& g = survivor_mode_enemy_object_pool::instance->creat_enemy(kind, platform::vec3(at));
    auto& e = *g.get_component<survivor_enemy>();
    if (still) e.move_speed = 0;
    return e;
  }

  // Critical hits never happen.
  void no_crit() {
    arm().crit_pro = 0;
    player().this_zengyi.crit_pro = 0;
  }

  // A pooled player projectile.
  launcher_survivor_mode& shoot(platform::vec2 from, platform::vec2 dir, float attack, int32_t through,
                                float speed = 10, float during = 2) {
    auto& g =
        ordinary_bullet_object_pool_survivor_mode::instance->use_object(platform::vec3(from), during, attack, false);
    auto& l = *g.get_component<launcher_survivor_mode>();
    l.director = dir;
    l.through_num = through;
    l.speed = speed;
    return l;
  }

  template <class C>
  std::vector<C*> all() {
    return world.find_objects_of_type<C>();
  }

  // Damage numbers shown over `target` since the start, oldest first.
  std::vector<int32_t> pain_numbers_on(const platform::game_object& target) {
    std::vector<int32_t> out;
    for (auto& n : hud->last_pain_nums)
      if (n.target.get() == &target) out.push_back(n.pain);
    return out;
  }
};
