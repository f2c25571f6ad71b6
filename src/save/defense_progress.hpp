#pragma once
#include <cstdint>
#include <vector>

#include "data/hero_textasset.hpp"

class player_data;

// The defense mode's progression over the save's fixed keys: the hero levels bought with coins
// (`hero_level`) and the battle maps opened by victories (`classical_map_lock`, [0] on a fresh save).
class defense_progress {
 public:
  // A hero's top level: the index of its last upgrade text (0 when it lists none).
  static int32_t top_level(const game_library::hero_textasset& h);
  // Whether map `map` is open in the save.
  static bool map_open(const player_data& p, int32_t map);
  // A victory on `map` opens the next map of `map_count` once; true when the save changed.
  static bool open_after_victory(player_data& p, int32_t map, int32_t map_count);
  // The map the preparation screen chose (the settings file), when it exists and is open; else map 0.
  static int32_t chosen_map(const player_data& p, int32_t map_count);
};
