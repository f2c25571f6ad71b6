#include "defense/game_manager.hpp"

game_manager* game_manager::instance = nullptr;
