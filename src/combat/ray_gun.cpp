/*
 * Fires a continuous beam, one call per step. gun_to_attack first lights the line, then casts the
 * ray, gathers the creatures it met and only then deals damage and counts ammunition. An empty
 * magazine turns the call into stop_attack, which puts the line and its children out. The line is
 * optional: without one the beam still hurts.
 */
#include "combat/ray_gun.hpp"

#include "combat/battle_port.hpp"
#include "combat/creature.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/line_renderer.hpp"
#include "platform/physics_world.hpp"
#include "platform/reflector.hpp"

using namespace platform;

namespace {

void ray_show_child(game_object& line, int i, bool show) {
  // Templates may give the line fewer than two children; a missing one is skipped.
  if (line.child_count() <= i) return;
  game_object* c = line.child(i);
  if (c->active_self() != show) c->set_active(show);
}

bool ray_is_enemy_body(const collider2d& c) { return c.owner().tag == "enemy"; }

}  // namespace

void ray_gun::install(const game_library::arm_textasset& r) {
  ordinary_gun::install(r);
  max_through = r.max_through;
}

line_renderer* ray_gun::beam() const { return owner().get_component_in_children<line_renderer>(true); }

void ray_gun::gun_to_attack(vec2 t, creature& this_creature) {
  if (now_bullet_num <= 0) {
    stop_attack();
    return;
  }
  line_renderer* line = beam();
  const vec3 m = muzzle().position();
  const vec2 from = m.xy();
  const vec2 d = t.normalized();
  if (line) {
    ray_show_child(line->owner(), 0, true);
    line->set_enabled(true);
    if (line->position_count() < 2) line->set_position_count(2);
    line->set_position(0, m);
  }
  beam_cast::settings s;
  s.range = attack_range;
  s.mask = battle().beam_layer();
  // With max_through the pierce is a cap of 1000 creatures, and through_num is ignored.
  s.limit = max_through ? 1000 : through_num;
  s.park_layer = passed_layer;
  s.obstacle_layer = obstacle_layer;
  hurt_.clear();
  // Every layer goes back before any hit is dealt, so a hit that fails leaves nothing parked.
  cast_.cast(world().physics(), from, d, s);
  for (collider2d* p : cast_.passed)
    if (!p->removed() && ray_is_enemy_body(*p))
      if (creature* k = p->owner().get_component_in_parent<creature>()) hurt_.push_back(k);
  // The collider that ended the beam may be an obstacle, so it passes the same tag test before it
  // counts as a target.
  collider2d* last = cast_.last;
  if (last && ray_is_enemy_body(*last))
    if (creature* k = last->owner().get_component_in_parent<creature>()) hurt_.push_back(k);
  const bool hit_any = cast_.hit_any;
  const vec2 end = cast_.end;
  // A hit puts the end at depth 0, while a miss keeps the muzzle's depth.
  if (hit_any) end_point_ = {end.x, end.y, 0};
  else end_point_ = {end.x, end.y, m.z};
  if (line) {
    line->set_position(1, end_point_);
    ray_show_child(line->owner(), 1, hit_any);
    if (hit_any && line->owner().child_count() > 1) line->owner().child(1)->set_position(end_point_);
  }
  // With attack 100 each creature takes 2 a step, which makes 100 over 50 steps.
  for (creature* k : hurt_) creature::pain(this_creature, *k, 0, attack / 50);
  ray_timer += 1;
  // The count survives stop_attack, so short bursts add up: three steps now and two later use one
  // bullet. Ten bullets last 50 steps.
  if (ray_timer >= 5) {
    ray_timer = 0;
    now_bullet_num -= 1;
  }
}

void ray_gun::stop_attack() {
  line_renderer* line = beam();
  if (!line) return;
  if (line->enabled()) line->set_enabled(false);
  ray_show_child(line->owner(), 0, false);
  ray_show_child(line->owner(), 1, false);
}

void ray_gun::reflect(reflector& r) {
  ordinary_gun::reflect(r);
  r.field("ray_timer", ray_timer);
  r.field("max_through", max_through);
}
