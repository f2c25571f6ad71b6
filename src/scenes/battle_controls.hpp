#pragma once

namespace platform {
class engine;
class game_object;
}  // namespace platform
class defense_hud;

// The battle screen's time and leaving controls: the speed and pause buttons in the top right, the
// four-speed coupon question and the retreat offer (both hidden until the battle shows them), and,
// on a canvas of its own under the battle screen, the full-screen element a press drags the view on.
void build_battle_controls(platform::engine& e, platform::game_object& hud, defense_hud& h);
