#pragma once
#include <cstdint>

namespace platform {
class engine;
}

// The defense battle: the field with its obstacles and spawn rectangles, the battle manager with
// its templates and editor values, the bullet pool and the battle screen.
void build_classical_scene(platform::engine& e);
// The same battle on map `map_id` (see battle_maps): its field, spawns and the map's own rules.
void build_classical_map_scene(platform::engine& e, int32_t map_id);
