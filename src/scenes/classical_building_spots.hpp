#pragma once

namespace platform {
class engine;
}
class defense_hud;
class game_manager;

// The build spots of the defense battle: four spots round the base, each with its panel of four
// world-space buttons, handed to the battle manager with the buildings' pictures.
struct classical_building_spots {
  static constexpr int spot_layer = 12;    // the spots' own colliders (the manager's building layer)
  static constexpr int button_layer = 13;  // the panels' buttons
  static void build(platform::engine& e, game_manager& m, defense_hud& h);
};
