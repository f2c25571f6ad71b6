#pragma once
#include <algorithm>
#include <cstdint>

// The whole part of a game value (damage, a count of steps), kept inside the int range; NaN counts as 0.
inline int32_t whole_part(float v) {
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::clamp(v, -2.0e9f, 2.0e9f));
}
