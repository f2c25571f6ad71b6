#pragma once

namespace platform {
class engine;
class game_object;
}  // namespace platform
class defense_hud;

// The battle screen's overlays beyond its controls: the preview of the next wave over the wave
// button, the card of the attacker under the pointer, the floating damage numbers and the pause
// overlay (over everything else of the battle screen).
void build_battle_overlays(platform::engine& e, platform::game_object& hud, defense_hud& h);
