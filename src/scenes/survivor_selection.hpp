#pragma once

class survivor_select_character_ui;
namespace platform {
class engine;
struct object_template;
}  // namespace platform

// The character selection that opens the survival scene: a root "Canvas" (drawn over the HUD's)
// holding "select_character" with the coin count, the character items, the character's
// statistics, the five-slot weapon carousel with its statistics, the start button and the
// purchase question. Paths: "Canvas/select_character/start_button",
// "Canvas/select_character/character_transform/<id>", "Canvas/select_character/left_button".
survivor_select_character_ui& build_survivor_selection(platform::engine& e);

// A character item: child 0 the lock mark, child 1 the portrait, child 2 the selection frame.
const platform::object_template& survivor_character_item_template();
