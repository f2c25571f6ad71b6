#pragma once
#include <cstdint>

namespace platform {

// The one seedable random source of game logic. Bounds are inclusive: range_int(1, 3) may give 3,
// range_float(0, 1) may give 1. Implemented by hand (xoshiro128**) so a seed plays the same everywhere.
class random_source {
 public:
  explicit random_source(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t seed() const { return seed_; }
  uint32_t next_u32();
  float value();  // uniform in [0, 1]
  float range_float(float min, float max);
  int32_t range_int(int32_t min, int32_t max);  // inclusive on both ends

 private:
  uint32_t s_[4] = {};
  uint64_t seed_ = 1;
};

}  // namespace platform
