#pragma once
#include <cstdint>
#include <vector>

#include "data/soldiers_deskill.hpp"

namespace platform {
class random_source;
}

// The soldier talent pools and the three-card draw after a wave.
class soldier_deskill_draw {
 public:
  static constexpr int32_t cards_per_choice = 3;

  // Appends the id of every talent of rarity `rare` (0 ordinary, 1 boss), in table order.
  static void append_rarity(std::vector<int32_t>& pool, const std::vector<game_library::soldiers_deskill>& table,
                            int32_t rare);
  // Takes random entries of `pool` and keeps those not drawn yet, until `count` different ids are
  // held or the pool has no other id left; a pool of fewer different ids gives fewer.
  static std::vector<int32_t> draw(const std::vector<int32_t>& pool, int32_t count, platform::random_source& random);
  // How many different ids the pool holds.
  static int32_t distinct_count(const std::vector<int32_t>& pool);
  // "boss" or "ordinary".
  static const char* rarity_name(int32_t rare);
};
