#pragma once
#include <cstdint>
#include <vector>

#include "platform/math.hpp"

namespace platform {
class collider2d;
class physics_world;
}  // namespace platform

// A ray that passes through what it hits: it casts again and again, parking each body it passed on
// a layer left out of the mask, until the pass limit is reached, an obstacle stops it or nothing
// more is hit. The parked layers are put back before it returns, so the world is as it was. The
// lists are kept between casts: a warm beam allocates nothing. Beams of both modes cast with it.
class beam_cast {
 public:
  struct settings {
    float range = 0;          // length of the ray, units
    uint32_t mask = 0;        // layers it hits (the park layer is taken out)
    int32_t limit = 0;        // bodies it passes through before it stops at the next one
    int park_layer = 4;       // where passed bodies wait during the cast
    int obstacle_layer = -1;  // bodies of this layer stop the ray; -1 none
  };
  // Colliders passed through, nearest first (parked and restored).
  std::vector<platform::collider2d*> passed;
  // The collider the ray stopped at (the obstacle or the body past the limit), or null.
  platform::collider2d* last = nullptr;
  bool hit_any = false;  // anything was hit at all
  platform::vec2 end{};  // where the ray ended: the last hit's point, else its full length

  // Casts from `from` along the unit direction `d`.
  void cast(const platform::physics_world& physics, platform::vec2 from, platform::vec2 d, const settings& s);

 private:
  std::vector<int> layers_;  // the passed bodies' own layers
  void restore();
};
