#pragma once

namespace platform {
class engine;
}

// Builds the survival scene: run manager, monster and projectile pools, HUD, main camera, global
// light and the layer matrix of the run. The character selection starts the run later.
void build_survivor_scene(platform::engine& e);
