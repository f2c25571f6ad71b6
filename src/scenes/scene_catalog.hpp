#pragma once

namespace platform {
class engine;
}

// Registers every scene of the game with the engine, in index order:
// 0 the start-up gate, 1 the main menu, then "survivor_scene".
void register_all_scenes(platform::engine& e);
