/*
 * Finds the smallest whole-number radius whose circle touches a monster, then picks the nearest
 * body among those hits.
 */
#include "survivor/nearest_monster_search.hpp"

#include "platform/collider2d.hpp"
#include "platform/game_object.hpp"
#include "platform/physics_world.hpp"

using namespace platform;

bool nearest_monster_search::within(const physics_world& physics, vec2 here, uint32_t mask, int32_t radius) {
  physics.overlap_circle_all(here, static_cast<float>(radius), mask, hits_);
  return !hits_.empty();
}

game_object* nearest_monster_search::find(const physics_world& physics, vec2 here, uint32_t mask) {
  if (!within(physics, here, mask, first_radius)) {
    if (!within(physics, here, mask, last_radius)) return nullptr;
    // The circle of radius found has a hit and that of empty has none. With the nearest edge at
    // 10.4 the radii tried are 51, 27, 15, 9, 12, 10 and 11, ending at 11.
    int32_t found = last_radius, empty = first_radius;
    while (found - empty > 1) {
      const int32_t mid = (found + empty) / 2;
      if (within(physics, here, mask, mid)) found = mid;
      else empty = mid;
    }
    // The last radius tried may have been a miss that left hits_ empty, so it is filled again.
    within(physics, here, mask, found);
  }
  float best = static_cast<float>(last_radius);
  game_object* nearest = nullptr;
  for (collider2d* c : hits_) {
    game_object& o = c->body_object();
    const float d = distance(here, o.position().xy());
    if (d < best) {
      best = d;
      nearest = &o;
    }
  }
  return nearest;
}
