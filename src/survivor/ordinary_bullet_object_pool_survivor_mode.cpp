/*
 * Keeps idle player shots as inactive children of its own object, so the children are the free
 * list. use_object takes the first one, or makes one from the template, detaches it, loads its
 * launcher and activates it; when the shot ends, the launcher hands it back through return_object.
 * The flight direction is left to the caller.
 */
#include "survivor/ordinary_bullet_object_pool_survivor_mode.hpp"

#include "platform/reflector.hpp"

#include <stdexcept>

#include "platform/engine.hpp"
#include "survivor/launcher_survivor_mode.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_player.hpp"

using namespace platform;

ordinary_bullet_object_pool_survivor_mode* ordinary_bullet_object_pool_survivor_mode::instance = nullptr;

void ordinary_bullet_object_pool_survivor_mode::start() { instance = this; }

void ordinary_bullet_object_pool_survivor_mode::on_destroy() {
  // Only the current pool clears the pointer, so destroying an older one leaves its successor
  // registered.
  if (instance == this) instance = nullptr;
}

game_object& ordinary_bullet_object_pool_survivor_mode::use_object(vec3 p, float during, float attack,
                                                                   bool is_player_audio) {
  if (owner().child_count() == 0) {
    if (!ordinary_bullet_object_perfab) throw std::runtime_error("the projectile pool has no template");
    game_object* fresh = world().instantiate_in(*ordinary_bullet_object_perfab, owner());
    // This flag makes the launcher return the shot when it ends instead of destroying it.
    if (auto* l = fresh->get_component<launcher_survivor_mode>()) l->is_object_pool = true;
    fresh->set_active(false);
    ++created_;
  }
  game_object* g = owner().child(0);
  g->set_parent(nullptr);
  auto* l = g->get_component<launcher_survivor_mode>();
  if (!l) throw std::runtime_error("pooled projectile '" + g->name + "' has no launcher");
  l->attack = attack;
  survivor_player* player = survivor_player::instance;
  survivor_arm* arm = player ? player->this_arm.get() : nullptr;
  // Without a player or weapon the shot stands still and passes through nothing.
  l->speed = arm ? arm->final_speed() : 0.0f;
  l->through_num = arm ? arm->final_throughnum() : 0;
  l->launcher_from = game_library::creature_team::player;
  l->is_player_audio = is_player_audio;
  l->during = during;
  g->set_position(p);
  // Activation comes last because the launcher's on_enable reads is_player_audio. It also resets
  // park_body_off and the damage source, so callers set those after this returns.
  g->set_active(true);
  return *g;
}

void ordinary_bullet_object_pool_survivor_mode::return_object(game_object& g) {
  if (instance) g.set_parent(&instance->owner());
  g.set_active(false);
}

void ordinary_bullet_object_pool_survivor_mode::reflect(platform::reflector& r) {
  r.field("ordinary_bullet_object_perfab", ordinary_bullet_object_perfab);
  r.field("instance", instance);
}
