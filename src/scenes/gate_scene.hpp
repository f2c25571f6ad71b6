#pragma once

namespace platform {
class engine;
}

// Scene 0: the start-up gate and the anti-addiction service's screen.
void build_gate_scene(platform::engine& e);
