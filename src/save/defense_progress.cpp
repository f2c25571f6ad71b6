/*
 * Answers questions about defense progress from the player record and the settings file. Opening a
 * map changes only the record in memory, so writing it to disk stays with the caller.
 */
#include "save/defense_progress.hpp"

#include <algorithm>

#include "save/game_settings.hpp"
#include "save/player_data.hpp"

int32_t defense_progress::top_level(const game_library::hero_textasset& h) {
  return h.update_item.empty() ? 0 : static_cast<int32_t>(h.update_item.size()) - 1;
}

bool defense_progress::map_open(const player_data& p, int32_t map) {
  return std::find(p.classical_map_lock.begin(), p.classical_map_lock.end(), map) != p.classical_map_lock.end();
}

bool defense_progress::open_after_victory(player_data& p, int32_t map, int32_t map_count) {
  const int32_t next = map + 1;
  if (next < 0 || next >= map_count || map_open(p, next)) return false;
  p.classical_map_lock.push_back(next);
  return true;
}

// A stored map 3 with only 0 and 1 open gives 0.
int32_t defense_progress::chosen_map(const player_data& p, int32_t map_count) {
  const int32_t m = game_settings::load().defense_map;
  return m >= 0 && m < map_count && map_open(p, m) ? m : 0;
}
