/*
 * Ties the area around the player to its light and to two talents. On map 1 the light's radius
 * follows the circle's scale; elsewhere awake removes the light, and light_is_run stops the work
 * of each step. Monsters that enter or leave have their speed and damage bonuses shifted through
 * apply_aura.
 */
#include "survivor/survivor_mode_exp_circle.hpp"

#include <cmath>

#include "data/talent.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"

using namespace platform;
namespace talent = game_library::talent;

void survivor_mode_exp_circle::awake() {
  auto* m = world().find_object_of_type<survivor_mode_manager>(true);
  if (m && m->map_id == 1) return;
  // Only the dark map needs the player's light.
  light_is_run = false;
  if (light2d* l = player_light.get()) world().destroy(l->owner());
}

void survivor_mode_exp_circle::fixed_update() {
  if (!light_is_run) return;
  if (light2d* l = player_light.get()) l->point_light_outer_radius = 6 * std::fabs(owner().lossy_scale().x);
}

// sign is +1 on entering and -1 on leaving. With both talents, entering takes 0.2 off the speed
// bonus and lifts zengshang from 0 to 0.2, so pain_enemy turns 10 damage into 12.
void survivor_mode_exp_circle::apply_aura(collider2d& other, float sign) {
  if (other.owner().tag != "enemy") return;
  survivor_player* p = survivor_player::instance;
  auto* e = other.body_object().get_component<survivor_enemy>();
  if (!p || !e) return;
  if (p->has_deskill(talent::slowing_aura)) e->movespeedzengyi -= sign * aura;
  if (p->has_deskill(talent::vulnerability_aura)) e->zengshang += sign * aura;
}

void survivor_mode_exp_circle::on_trigger_enter(collider2d& other) { apply_aura(other, 1); }
void survivor_mode_exp_circle::on_trigger_exit(collider2d& other) { apply_aura(other, -1); }

void survivor_mode_exp_circle::reflect(platform::reflector& r) {
  r.field("player_light", player_light);
  r.field("light_is_run", light_is_run);
}
