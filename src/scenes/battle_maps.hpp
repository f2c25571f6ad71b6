#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "defense/game_manager.hpp"
#include "platform/math.hpp"

// A rock or a wall of the battlefield: a box that stops walkers and shots.
struct battle_obstacle {
  platform::vec2 centre;  // world units
  platform::vec2 size;    // world units
};

// What a battle map's field holds: the ground, the walkable area and its obstacles (the border
// included), the spawn rectangles in the order the waves open them, and where the view starts. The
// base always stands at the origin; a map places its field around it.
struct battle_map_layout {
  platform::vec2 field_min;                // lower-left corner of the walkable field (world units)
  platform::vec2 field_max;                // upper-right corner (world units)
  platform::vec2 camera_start;             // where the view is centred at the start (world units)
  platform::color ground;                  // the ground's colour
  std::vector<battle_obstacle> obstacles;  // rocks and walls, then the border round the field
  std::vector<spawn_rect> spawns;          // x min, x max, y min, y max; the boss comes from the first
};

// The battle maps of the defense mode, by map id (the same ids as the map table). Map 0 is the
// open field; map 1 a long canyon whose only ways in are from the east; map 2 a crossroads where
// attackers come from every side along short roads.
class battle_maps {
 public:
  static int32_t count();
  // The layout of map `id`; throws std::out_of_range for a map that does not exist.
  static const battle_map_layout& layout(int32_t id);
  // The battle scene of map `id`: "classical_scene" for map 0, "classical_scene_<id>" for the others.
  static std::string scene_name(int32_t id);
};
