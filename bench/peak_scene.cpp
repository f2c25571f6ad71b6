#include "peak_scene.hpp"

#include <cmath>
#include <random>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "scenes/scene_catalog.hpp"
#include "survivor/launcher_survivor_mode.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_mode_enemy_object_pool.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor/survivor_select_character_ui.hpp"
#include "survivor_ui/survivor_ui_manager.hpp"

using namespace platform;

peak_scene::peak_scene(int32_t monsters, bool keep_spawning) {
  data_dir_ = std::filesystem::temp_directory_path() / ("ringfall_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(data_dir_);
  files::set_persistent_data_path(data_dir_);
  log::set_echo(false);
  world_ = std::make_unique<engine>(7);
  register_all_scenes(*world_);
  world_->load_scene_now("survivor_scene");
  manager = world_->find_object_of_type<survivor_mode_manager>(true);
  hud = world_->find_object_of_type<survivor_ui_manager>(true);
  if (auto* sel = world_->find_object_of_type<survivor_select_character_ui>(true)) world_->destroy(sel->owner());
  manager->player_id = 0;
  manager->arm_type = game_library::survivor_mode_arm_type::light_machine_gun;
  manager->game_start();
  frame();
  // Second 700 of the schedule.
  manager->game_time = 700;
  manager->game_timer = 700 * 50;
  manager->enemy_max_num = keep_spawning ? 210 : monsters;
  manager->creat_enemy_num = 20;
  manager->monster_pool = {0, 1, 2, 3};
  manager->enemy_zengyi.attack = 1.0f;
  manager->enemy_zengyi.hp = 1.0f;
  manager->game_is_start = keep_spawning;
  survivor_player* p = survivor_player::instance;
  p->wudi_during = 1e9f;  // the crowd cannot end the benchmark
  for (int id : {12, 14, 15, 16, 22, 9, 26, 31, 31}) hud->use_deskill(id);  // burn, fire rate, pierce, 3 drones
  hud->is_auto_attack = true;
  world_->input().mouse_held[0] = true;
  top_up(monsters);
  for (int i = 0; i < 150; ++i) frame();  // the crowd closes in, shots and numbers start flowing
  top_up(monsters);
}

peak_scene::~peak_scene() {
  world_.reset();
  std::error_code ec;
  std::filesystem::remove_all(data_dir_, ec);
}

void peak_scene::top_up(int32_t monsters) {
  auto* pool = survivor_mode_enemy_object_pool::instance;
  vec2 at = survivor_player::instance->owner().position().xy();
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> ang(0, 6.2831853f), rad(3, 14);
  for (int32_t i = monsters_alive(); i < monsters; ++i) {
    float a = ang(rng), r = rad(rng);
    pool->creat_enemy(static_cast<int32_t>(i % 4), {at.x + r * std::cos(a), at.y + r * std::sin(a), 0});
  }
}

int32_t peak_scene::monsters_alive() const { return manager->enemy_count; }

int32_t peak_scene::projectiles_in_flight() const {
  return static_cast<int32_t>(world_->find_objects_of_type<launcher_survivor_mode>().size());
}
