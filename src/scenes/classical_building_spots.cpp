/*
 * Creates the build spots and hooks them up to the battle. Each spot is a trigger box with a plate
 * and a picture, and owns a panel of four buttons that starts lowered and hidden. The animator
 * flag "up" links the parts: panel_slide reads it to move the panel between its two places. The
 * manager receives the layer mask and the building pictures, and the HUD receives the list of
 * spots.
 */
#include "scenes/classical_building_spots.hpp"

#include <string>

#include "defense/game_manager.hpp"
#include "defense_ui/buildings_space.hpp"
#include "defense_ui/defense_hud.hpp"
#include "platform/animator.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/physics_world.hpp"
#include "platform/rect_transform.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"
#include "platform/world_space_button.hpp"
#include "scenes/panel_slide.hpp"
#include "scenes/sprite_parts.hpp"

using namespace platform;

namespace {
// Open ground round the base, clear of the rocks and of the ways in from the spawns.
const vec2 spot_places[] = {{-5, 4}, {5, 4}, {-5, -4}, {5, -4}};

// World units, like the other sizes here; the plate and the press area share it, so they must
// change together.
constexpr float spot_size = 2.2f;
constexpr vec2 button_size{2.0f, 1.1f};
// Distance between button centres, not the space between buttons: 2.15 - 2.0 and 1.25 - 1.1 both
// leave 0.15.
constexpr vec2 button_gap{2.15f, 1.25f};  // the panel is a grid of two by two
// The panel's back is 2.7 high, so raised it begins at 2.75 - 1.35 = 1.4, above the spot's top
// edge at 1.1, and leaves the spot uncovered.
constexpr vec2 panel_up{0, 2.75f};        // the panel's place over its spot while raised
constexpr vec2 panel_down{0, 0.4f};       // where it sinks to (and hides) when lowered
constexpr int spot_order = -8;            // under the creatures
constexpr int panel_order = 50;           // over them (and their bars)
constexpr int label_order = 3;            // the labels' world canvas

// Switches off contacts with all 32 layers, the layer itself included, so creatures and shots pass
// over these boxes.
void no_collisions(physics_world& p, int layer) {
  for (int b = 0; b < 32; ++b) p.set_layer_collision(layer, b, false);
}

world_space_button& build_button(engine& e, game_object& panel, int i) {
  game_object& b = e.create_object("select_button_" + std::to_string(i), &panel);
  b.layer = classical_building_spots::button_layer;
  // Fills the grid row by row from the upper left: button 0 lands at (-1.075, 0.625), button 3 at
  // (1.075, -0.625).
  const float column = static_cast<float>(i % 2), row = static_cast<float>(i / 2);
  b.set_local_position({(column - 0.5f) * button_gap.x, (0.5f - row) * button_gap.y, 0});
  sprite_parts::shape(b, sprite_shape::rect, {0.25f, 0.45f, 0.7f, 1}, button_size, panel_order + 1).outline = {
      0.08f, 0.12f, 0.2f, 1};
  auto& box = b.add_component<box_collider2d>();
  box.size = button_size;
  box.is_trigger = true;
  auto& button = b.add_component<world_space_button>();
  game_object& canvas = e.create_object("label", &b);
  auto& c = canvas.add_component<ui_canvas>();
  c.world_space = true;
  c.sort_order = label_order;
  game_object& t = e.create_object("text", &canvas);
  t.add_component<rect_transform>().set_center_size({}, button_size);
  auto& text = t.add_component<ui_text>();
  // The canvas is in world space, so this is in world units too: half the button's height of 1.1.
  text.font_size = 0.55f;
  text.outline = true;
  return button;
}

game_object& build_spot(engine& e, int index, vec2 at) {
  game_object& s = e.create_object("building_space_" + std::to_string(index));
  s.layer = classical_building_spots::spot_layer;
  s.tag = "building";
  s.set_local_position({at.x, at.y, 0});
  game_object& plate = e.create_object("plate", &s);
  sprite_parts::shape(plate, sprite_shape::stone, {0.42f, 0.38f, 0.33f, 0.9f}, {spot_size, spot_size}, spot_order);
  sprite_parts::icon(s, "", {0.95f, 0.9f, 0.8f, 1}, spot_size * 0.75f, spot_order + 1);
  auto& box = s.add_component<box_collider2d>();
  box.size = {spot_size, spot_size};
  box.is_trigger = true;
  s.add_component<animator>().set_bool("up", false);  // the panel's flag, lowered
  auto& space = s.add_component<buildings_space>();

  game_object& panel = e.create_object("select_plane", &s);
  // Starts at the slide's out position, matching the lowered flag, so the panel has no way to
  // travel at the start.
  panel.set_local_position({panel_down.x, panel_down.y, 0});
  game_object& back = e.create_object("back", &panel);
  // The buttons cover 4.15 by 2.35 and the back 4.55 by 2.7, so a rim of about 0.2 shows round
  // them.
  sprite_parts::shape(back, sprite_shape::rect, {0.1f, 0.11f, 0.13f, 0.92f},
                      {2 * button_gap.x + 0.25f, 2 * button_gap.y + 0.2f}, panel_order);
  for (int i = 0; i < 4; ++i) space.select_buttons[static_cast<size_t>(i)] = &build_button(e, panel, i);
  panel.set_active(false);

  auto& slide = s.add_component<panel_slide>();
  // Must be the same name as the animator flag set above, or the panel would not follow it.
  slide.flag = "up";
  slide.target = &panel;
  slide.in_position = panel_up;
  slide.out_position = panel_down;
  slide.seconds = 0.2f;
  slide.hide_when_out = true;
  return s;
}
}  // namespace

void classical_building_spots::build(engine& e, game_manager& m, defense_hud& h) {
  no_collisions(e.physics(), spot_layer);
  no_collisions(e.physics(), button_layer);
  // The full-screen background that drags the view lets presses through to the spots' buttons.
  e.ui().world_press_through = game_manager::drag_background_name;
  // A bit mask, not a layer number: layer 12 gives 4096.
  m.building_layer = 1u << spot_layer;
  m.default_sprite = "stone-crafting";
  // The position in this list is the building's id, so new pictures go at the end.
  m.all_building_sprites = {"military-fort"};  // building 0, the barracks
  int i = 0;
  // Spots are numbered in the order of spot_places, which is also their order in the HUD's list.
  for (vec2 at : spot_places) h.all_building_spaces.emplace_back(&build_spot(e, i++, at));
}
