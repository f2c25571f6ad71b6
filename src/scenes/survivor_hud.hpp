#pragma once

class survivor_ui_manager;
namespace platform {
class engine;
struct object_template;
}  // namespace platform

// The survival run's HUD: a root "Canvas" carrying the HUD manager, with the health, experience,
// time and magazine displays, the reload, auto-aim and pause buttons, the two sticks, and the
// talent, end-of-run, revive and ad panels (hidden until needed). Every widget has a name, so a
// console reaches it by path: "Canvas/deskill_plane/sure_select", "Canvas/reward_plane/reward_button".
survivor_ui_manager& build_survivor_hud(platform::engine& e);

// The floating damage number the HUD copies for every hit.
const platform::object_template& survivor_pain_num_template();
// A talent card of the choice panel (a button with the talent's name in its child "name").
const platform::object_template& survivor_deskill_card_template();
