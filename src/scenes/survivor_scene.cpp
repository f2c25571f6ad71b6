/*
 * Assembles the survival scene: collision rules, light and camera, then the screens, and last the
 * manager and the object pools. The manager and the pools receive the addresses of templates, not
 * live objects, so those templates must outlive them. Both take their templates from the one
 * shared survivor_templates object, apart from the summons, which have a list of their own.
 */
#include "scenes/survivor_scene.hpp"

#include <initializer_list>
#include <string>

#include "data/table_files.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/light2d.hpp"
#include "platform/physics_world.hpp"
#include "scenes/survivor_hud.hpp"
#include "scenes/survivor_selection.hpp"
#include "scenes/survivor_summon_templates.hpp"
#include "scenes/survivor_templates.hpp"
#include "survivor/ordinary_bullet_object_pool_survivor_mode.hpp"
#include "survivor/survivor_mode_enemy_object_pool.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_run_stats.hpp"
#include "survivor_ui/survivor_ui_manager.hpp"

using namespace platform;

namespace {
using T = survivor_templates;

// Monsters crowd and push each other, the player and the trees; projectiles and pickups are
// triggers that push nothing; trees only stop bodies.
void set_layer_matrix(physics_world& p) {
  const int own[] = {T::enemy_layer,      T::woods_layer, T::player_layer,
                     T::projectile_layer, T::exp_layer,   T::pickup_layer};
  // Clears each of the six layers against all 32 first, so nothing set earlier for them survives
  // and the pairs below are their complete list. Pairs between two other layers keep their
  // setting.
  for (int a : own)
    for (int b = 0; b < 32; ++b) p.set_layer_collision(a, b, false);
  // A pair that is absent does not collide: projectiles pass through trees, for example, because
  // projectile and woods are not listed together.
  const std::pair<int, int> pairs[] = {
      {T::enemy_layer, T::enemy_layer},       {T::enemy_layer, T::woods_layer},  {T::enemy_layer, T::player_layer},
      {T::enemy_layer, T::projectile_layer},  {T::enemy_layer, T::pickup_layer}, {T::player_layer, T::woods_layer},
      {T::player_layer, T::projectile_layer}, {T::player_layer, T::exp_layer},   {T::projectile_layer, T::exp_layer},
      {T::exp_layer, T::exp_layer},           {T::exp_layer, T::pickup_layer},
  };
  for (auto [a, b] : pairs) p.set_layer_collision(a, b, true);
}

void build_manager(engine& e) {
  const T& t = T::get();
  auto& o = e.create_object("survivor_mode_manager");
  auto& m = o.add_component<survivor_mode_manager>();
  o.add_component<survivor_run_stats>();
  // Positions in these lists follow the order of the template collections, so reordering a
  // collection changes what an index into the list refers to.
  for (auto& p : t.players) m.player_gameobjects.push_back(&p);
  for (auto& a : t.arms) m.arm_gameobjects.push_back(&a);
  for (auto& s : survivor_summon_templates()) m.summon_gameobjects.push_back(&s);
  for (auto& s : t.scenery) m.enveriment_gameobjects.push_back(&s);
  m.ordinary_launcher_attack_effect = &t.attack_effect;
  // Gives "shot_0" to "shot_12", so a sound's position in the list equals the number in its name.
  for (int i = 0; i < 13; ++i) m.arm_attack_audio.push_back("shot_" + std::to_string(i));
  m.exp_point = &t.exp_point;
  m.exp_circle_perfab = &t.exp_circle;
  // The template constant is a layer number while this field takes a bit mask: layer 3 would
  // become 1 << 3 = 8.
  m.enemy_layer = 1u << T::enemy_layer;
  using game_library::table_files;
  m.enemy_data_textasset = table_files::survivor_table("enemy_data");
  m.player_data_textasset = table_files::survivor_table("player_data");
  m.arm_data_textasset = table_files::survivor_table("arm_data");
  m.deskill_textasset = table_files::survivor_table("deskill");
  m.summon_data_textasset = table_files::survivor_table("summon_data");
  m.burn_buff_perfab = &t.burn_buff;
  m.small_stone_launcher = &t.small_stone;
}

void build_pools(engine& e) {
  const T& t = T::get();
  auto& enemies = e.create_object("survivor_mode_enemy_object_pool");
  auto& pool = enemies.add_component<survivor_mode_enemy_object_pool>();
  // Monsters need one template for each kind, in the collection's order, whereas the bullet pool
  // below works from a single one.
  for (auto& k : t.enemies) pool.enemy_objects.push_back(&k);
  auto& bullets = e.create_object("ordinary_bullet_object_pool_survivor_mode");
  bullets.add_component<ordinary_bullet_object_pool_survivor_mode>().ordinary_bullet_object_perfab = &t.bullet;
}
}  // namespace

void build_survivor_scene(engine& e) {
  // The matrix belongs to the engine's physics world, not to an object of this scene, so it is set
  // again on each build.
  set_layer_matrix(e.physics());
  auto& light = e.create_object("Global Light 2D");
  auto& global = light.add_component<light2d>();
  global.kind = light2d::global;
  global.intensity = 1.0f;
  auto& cam_o = e.create_object("Main Camera");
  cam_o.set_local_position({0, 0, -10});
  e.set_main_camera(&cam_o.add_component<camera>());
  build_survivor_hud(e);
  build_survivor_selection(e);
  build_manager(e);
  build_pools(e);
}
