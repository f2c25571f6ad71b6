/*
 * Pairs each scene name with the function that builds it, the fixed scenes first and then one
 * entry for each further battle map.
 */
#include "scenes/scene_catalog.hpp"

#include "platform/engine.hpp"
#include "scenes/battle_maps.hpp"
#include "scenes/classical_scene.hpp"
#include "scenes/gate_scene.hpp"
#include "scenes/main_menu_scene.hpp"
#include "scenes/pain_room_scene.hpp"
#include "scenes/survivor_scene.hpp"

void register_all_scenes(platform::engine& e) {
  e.register_scene({"start", build_gate_scene});
  e.register_scene({"main_menu", build_main_menu_scene});
  e.register_scene({"survivor_scene", build_survivor_scene});
  e.register_scene({"classical_scene", build_classical_scene});
  // An entry put in before others moves the index of all that follow, including the maps added by
  // the loop.
  e.register_scene({"pain_room", build_pain_room_scene});
  // The other battle maps (map 0 is classical_scene).
  for (int32_t map = 1; map < battle_maps::count(); ++map)
    e.register_scene({battle_maps::scene_name(map), [map](platform::engine& w) { build_classical_map_scene(w, map); }});
}
