#pragma once
#include <cstdint>
#include <vector>

#include "platform/math.hpp"

namespace platform {
class collider2d;
class game_object;
class physics_world;
}  // namespace platform

// The nearest monster to a point, as the gun and the summons look for it: a circle that grows from
// 3 units by 1 until it finds a monster, then the nearest hit (the first of equally near ones).
// Past 100 units there is none. A larger circle holds everything a smaller one does, so the first
// radius that finds anything is found by halving the range; the small circle is tried first, since
// in a crowd it settles the search with one cheap query.
class nearest_monster_search {
 public:
  static constexpr int32_t first_radius = 3;
  static constexpr int32_t last_radius = 100;

  // The monster's object, or null when none is within 100 units.
  platform::game_object* find(const platform::physics_world& physics, platform::vec2 here, uint32_t monster_mask);

 private:
  bool within(const platform::physics_world& physics, platform::vec2 here, uint32_t mask, int32_t radius);
  std::vector<platform::collider2d*> hits_;  // kept between searches: no allocation per search
};
