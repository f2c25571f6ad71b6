#include "combat/ray_gun.hpp"

#include "combat/creature.hpp"
#include "defense/game_manager.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/line_renderer.hpp"
#include "platform/physics_world.hpp"
#include "platform/reflector.hpp"

using namespace platform;

namespace {

void ray_show_child(game_object& line, int i, bool show) {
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

void ray_gun::restore_layers() {
  for (const passed& p : passed_)
    if (!p.collider->removed()) p.collider->owner().layer = p.layer;
  passed_.clear();
}

// Casts again and again, parking each creature passed on the passed layer, until the pierce limit
// is reached, an obstacle stops the beam or nothing more is hit. `last` is the last hit, if any.
void ray_gun::cast(vec2 from, vec2 d, uint32_t mask, int32_t limit, bool& hit_any, vec2& end, collider2d*& last) {
  const physics_world& physics = world().physics();
  auto hit = physics.raycast(from, d, attack_range, mask);
  hit_any = hit.has_value();
  last = nullptr;
  while (hit && static_cast<int32_t>(passed_.size()) < limit && hit->collider->owner().layer != obstacle_layer) {
    game_object& o = hit->collider->owner();
    passed_.push_back({hit->collider, o.layer});
    o.layer = passed_layer;
    hit = physics.raycast(from, d, attack_range, mask);
  }
  if (hit) {
    end = hit->point;
    last = hit->collider;
  } else {
    end = from + d * attack_range;
  }
}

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
  const uint32_t mask = battle().laser_check_layer & ~(1u << passed_layer);
  const int32_t limit = max_through ? 1000 : through_num;
  bool hit_any = false;
  vec2 end{};
  collider2d* last = nullptr;
  hurt_.clear();
  try {
    cast(from, d, mask, limit, hit_any, end, last);
  } catch (...) {
    restore_layers();
    throw;
  }
  // Every layer goes back before any hit is dealt, so a hit that fails leaves nothing parked.
  for (const passed& p : passed_)
    if (ray_is_enemy_body(*p.collider))
      if (creature* k = p.collider->owner().get_component_in_parent<creature>()) hurt_.push_back(k);
  restore_layers();
  if (last && ray_is_enemy_body(*last))
    if (creature* k = last->owner().get_component_in_parent<creature>()) hurt_.push_back(k);
  if (hit_any) end_point_ = {end.x, end.y, 0};
  else end_point_ = {end.x, end.y, m.z};
  if (line) {
    line->set_position(1, end_point_);
    ray_show_child(line->owner(), 1, hit_any);
    if (hit_any && line->owner().child_count() > 1) line->owner().child(1)->set_position(end_point_);
  }
  for (creature* k : hurt_) creature::pain(this_creature, *k, 0, attack / 50);
  ray_timer += 1;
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
