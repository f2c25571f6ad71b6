/*
 * Finds everything along a ray by repeating a single-hit raycast, moving each collider's object to
 * a layer the mask excludes. passed and layers_ grow in step, and restore pairs them by index on
 * the normal and the throwing exit alike.
 */
#include "combat/beam_cast.hpp"

#include "platform/collider2d.hpp"
#include "platform/game_object.hpp"
#include "platform/physics_world.hpp"

using namespace platform;

void beam_cast::restore() {
  for (size_t i = 0; i < passed.size(); ++i)
    if (!passed[i]->removed()) passed[i]->owner().layer = layers_[i];
  layers_.clear();
}

void beam_cast::cast(const physics_world& physics, vec2 from, vec2 d, const settings& s) {
  passed.clear();
  layers_.clear();
  last = nullptr;
  const uint32_t mask = s.mask & ~(1u << s.park_layer);
  try {
    auto hit = physics.raycast(from, d, s.range, mask);
    hit_any = hit.has_value();
    while (hit && static_cast<int32_t>(passed.size()) < s.limit && hit->collider->owner().layer != s.obstacle_layer) {
      game_object& o = hit->collider->owner();
      passed.push_back(hit->collider);
      layers_.push_back(o.layer);
      o.layer = s.park_layer;
      hit = physics.raycast(from, d, s.range, mask);
    }
    // A hit still held here was not parked: with limit 2 and three bodies in line, passed holds
    // two and last is the third.
    if (hit) {
      end = hit->point;
      last = hit->collider;
    } else {
      end = from + d * s.range;
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
}
