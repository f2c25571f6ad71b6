#pragma once

namespace platform {
class engine;
class game_object;
class ui_button;
}  // namespace platform
class battle_result;

// The result panel of a defense battle, as "battle_result" under `canvas` (its panel
// "battle_result/result_plane" hidden until a result shows). The row across its middle holds
// "result_plane/again_button", `menu_button` (the battle's back-to-menu button, left where it stands
// and drawn over the panel) and "result_plane/continue_button". Without a `menu_button` (the main
// menu's panel) the panel makes its own close button "battle_result/close_button" there.
battle_result& build_battle_result_panel(platform::engine& e, platform::game_object& canvas,
                                         platform::ui_button* menu_button);
