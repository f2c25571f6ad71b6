#pragma once

namespace platform {
class engine;
}

// The defense battle: the field with its obstacles and spawn rectangles, the battle manager with
// its templates and editor values, the bullet pool and the battle screen.
void build_classical_scene(platform::engine& e);
