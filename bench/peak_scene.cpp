#include "peak_scene.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include <unistd.h>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "scenes/scene_catalog.hpp"
#include "survivor/exp_point.hpp"
#include "survivor/launcher_survivor_mode.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_mode_enemy_object_pool.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_pain_num.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor/survivor_select_character_ui.hpp"
#include "survivor/survivor_summon.hpp"
#include "survivor_ui/survivor_ui_manager.hpp"

using namespace platform;

scene_census take_census(engine& e) {
  scene_census c;
  if (auto* m = e.find_object_of_type<survivor_mode_manager>(true)) c.monsters = m->enemy_count;
  const survivor_player* p = survivor_player::instance;
  const vec2 at = p ? p->owner().position().xy() : vec2{};
  for (auto* en : e.find_objects_of_type<survivor_enemy>())
    if (en->is_burn && !en->removed_by_distance()) ++c.burning;
  // A stopped shot is parked 100 units away until it goes back to the pool.
  for (auto* l : e.find_objects_of_type<launcher_survivor_mode>())
    if (!l->ended() && distance(l->owner().position().xy(), at) < 0.5f * launcher_survivor_mode::park_distance)
      ++c.projectiles;
  for (auto* s : e.find_objects_of_type<survivor_summon>())
    if (s->is_drone() && !s->ended()) ++c.drones;
  c.damage_numbers = static_cast<int32_t>(e.find_objects_of_type<survivor_pain_num>().size());
  c.exp_points = exp_point::num;
  return c;
}

peak_scene::peak_scene(const options& o) : options_(o) {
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
  manager->arm_type = static_cast<game_library::survivor_mode_arm_type>(o.arm);
  manager->game_start();
  frame();
  // Second 700 of the schedule: cap 210 in batches of 20, every ordinary kind, two multiplier rises.
  manager->game_time = 700;
  manager->game_timer = 700 * 50;
  manager->enemy_max_num = o.keep_spawning ? 210 : o.monsters;
  manager->creat_enemy_num = 20;
  manager->monster_pool = {0, 1, 2, 3};
  manager->enemy_zengyi.attack = 1.0f;
  manager->enemy_zengyi.hp = 1.0f;
  manager->game_is_start = o.keep_spawning;
  if (o.pooled_paths_only) {
    manager->exp_point = nullptr;
    manager->ordinary_launcher_attack_effect = nullptr;
  }
  survivor_player* p = survivor_player::instance;
  p->wudi_during = 1e9f;  // the crowd cannot end the benchmark
  p->level = 1000000;     // nor a level-up pause the run
  // A late-run build: burns (stronger, longer), fire rate, pierce, the crit fan, three drones
  // firing bursts, both ways, faster.
  for (int id : {12, 14, 15, 16, 22, 9, 8, 0, 26, 31, 31, 27, 28, 30, 32}) hud->use_deskill(id);
  // The gun at its fire-rate cap with deep pierce (shots pass through the crowd and fly on) and,
  // with the magazine refilled between frames, no reload pause: 60+ shots are in the air.
  p->this_zengyi.attack_speed = 0.8f;
  p->this_zengyi.through_num += 12;
  hud->is_auto_attack = true;
  world_->input().mouse_held[0] = true;
  top_up(o.monsters);
  for (int i = 0; i < 150; ++i) {  // the crowd closes in, shots and numbers start flowing
    frame();
    top_up(o.monsters);
  }
}

peak_scene::~peak_scene() {
  world_.reset();
  std::error_code ec;
  std::filesystem::remove_all(data_dir_, ec);
}

bool peak_scene::paused() const { return world_->time().time_scale == 0; }

// The first crowd is scattered around the player. The peak scene refills the crowd where it stands,
// so it stays packed around the player; the stress scene's newcomers join at the edge of its
// crowd, as the run manager's would on its spawn ring.
void peak_scene::top_up(int32_t monsters) {
  // The clock stays at second 700: the run would end at 720.
  if (manager->game_time >= 705) {
    manager->game_time = 700;
    manager->game_timer = 700 * 50;
  }
  if (survivor_arm* arm = survivor_player::instance->this_arm.get()) arm->now_bullet_num = arm->final_bullet_num();
  auto* pool = survivor_mode_enemy_object_pool::instance;
  vec2 at = survivor_player::instance->owner().position().xy();
  std::mt19937 rng(spawn_seed_++);
  const float outer = std::clamp(14.0f * std::sqrt(static_cast<float>(monsters) / 230.0f), 14.0f, 28.0f);
  const bool first = !crowd_placed_ || !options_.refill_at_edge;
  crowd_placed_ = true;
  std::uniform_real_distribution<float> ang(0, 6.2831853f), rad(3, outer);
  const float ring = std::max(survivor_mode_manager::spawn_radius, outer);
  for (int32_t i = monsters_alive(); i < monsters; ++i) {
    float a = ang(rng), r = first ? rad(rng) : ring;
    pool->creat_enemy(static_cast<int32_t>(i % 4), {at.x + r * std::cos(a), at.y + r * std::sin(a), 0});
  }
}

int32_t peak_scene::monsters_alive() const { return manager->enemy_count; }
