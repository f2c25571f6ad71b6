#pragma once
#include <array>

class zhanbei_UI;
namespace platform {
class engine;
class game_object;
struct object_template;
}  // namespace platform

// The small picture of each defense weapon, in the weapon table's order (id = position).
inline constexpr std::array<const char*, 39> zhanbei_arm_icons{"musket",
                                                               "uzi",
                                                               "winchester-rifle",
                                                               "blunderbuss",
                                                               "pistol-gun",
                                                               "ray-gun",
                                                               "machine-gun",
                                                               "minigun",
                                                               "missile-launcher",
                                                               "flamethrower",
                                                               "cluster-bomb",
                                                               "field-gun",
                                                               "cloak-dagger",
                                                               "healing",
                                                               "fireball",
                                                               "fangs",
                                                               "grenade",
                                                               "robot-grab",
                                                               "wizard-staff",
                                                               "hunting-horn",
                                                               "plasma-bolt",
                                                               "incoming-rocket",
                                                               "falling-rocks",
                                                               "chain-lightning",
                                                               "ak47",
                                                               "claws",
                                                               "laser-blast",
                                                               "mortar",
                                                               "crossbow",
                                                               "warhammer",
                                                               "crystal-wand",
                                                               "sawed-off-shotgun",
                                                               "shadow-grasp",
                                                               "acid-blob",
                                                               "acid",
                                                               "slime",
                                                               "transparent-slime",
                                                               "droplets",
                                                               "thor-hammer"};

// The battle-preparation screen of the main menu, built hidden as "zhanbei_ui" under `canvas` (drawn
// over the whole menu). Paths: "Canvas/zhanbei_ui/select_item_transform/<index>" (heroes or soldiers),
// "Canvas/zhanbei_ui/skill_transform/<0..2>", "Canvas/zhanbei_ui/update_transform/<index>",
// "Canvas/zhanbei_ui/add_solider_transform/<0..7>", "Canvas/zhanbei_ui/unlock_plane/unlock_button",
// "Canvas/zhanbei_ui/sure_select_hero", "Canvas/zhanbei_ui/close_button".
zhanbei_UI& build_zhanbei_screen(platform::engine& e, platform::game_object& canvas);

// A list item: a button; child 0 its label, child 1 the in-use marker, child 2 the highlight frame.
const platform::object_template& zhanbei_item_template();
// A weapon icon slot: a tile whose child 0 is the picture.
const platform::object_template& zhanbei_icon_slot_template();
