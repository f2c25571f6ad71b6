/*
 * Builds the battle-preparation screen in code: a tree of boxes, texts, grids and buttons under
 * the canvas, hidden once it is complete. The zhanbei_UI component is added to the screen object
 * first, and the build functions then fill its pointers with the parts it works with. The grids
 * are left empty; the component receives them along with the templates for a list item and a
 * weapon slot. Positions and sizes are fixed pixel values that depend on one another, so a changed
 * cell or gap has to be carried through to the box around it.
 */
#include "scenes/zhanbei_screen.hpp"

#include <string>

#include "platform/engine.hpp"
#include "platform/layout_group.hpp"
#include "platform/rect_transform.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "shell/ordinary_button.hpp"
#include "shell/widget_factory.hpp"
#include "shell/zhanbei_UI.hpp"

using namespace platform;
using wf = widget_factory;

namespace {

constexpr color zb_screen_tint{0.1f, 0.13f, 0.12f, 1};
constexpr color zb_box_tint{0.15f, 0.18f, 0.2f, 1};
constexpr color zb_item_tint{0.24f, 0.3f, 0.34f, 1};
constexpr color zb_confirm_tint{0.3f, 0.56f, 0.38f, 1};
constexpr color zb_unlock_tint{0.62f, 0.42f, 0.16f, 1};
constexpr color zb_gold{0.98f, 0.8f, 0.32f, 1};
// The highlight of the item chosen: a gold frame, apart from the keyboard focus's cyan outline.
constexpr color zb_highlight = zb_gold;
constexpr color zb_label_grey{0.72f, 0.76f, 0.78f, 1};

// Sizes of the items in each container (the grid gives every item its cell).
constexpr vec2 list_cell{290, 84};  // 16 soldiers fill eight rows
// Three cells with two gaps of 30 take 3 * 260 + 2 * 30 = 840, the full width of the skill grid.
constexpr vec2 skill_cell{260, 120};
// Four columns take 4 * 220 + 3 * 14 = 922, the grid's width; two rows take 2 * 76 + 14 = 166 of
// its 170, so eight cells fit and a ninth would leave the area.
constexpr vec2 upgrade_cell{220, 76};
constexpr vec2 slot_cell{96, 96};
// The label column left of the detail rows, and the centre of the rows' content.
constexpr float label_x = -190;
constexpr float content_x = 440;

// Anchored to the parent's edges, `inset` pixels inside them.
void inset_fill(rect_transform& rt, float inset) {
  rt.anchor_min = {0, 0};
  rt.anchor_max = {1, 1};
  rt.pivot = {0.5f, 0.5f};
  rt.anchored_position = {};
  // With the anchors on opposite corners, size_delta is added to the parent's size, so the inset
  // comes off twice per axis: an inset of 8 in a 290 by 84 item leaves 274 by 68.
  rt.size_delta = {-2 * inset, -2 * inset};
}

// A bar along one edge of its parent: `side` is the anchor point of the edge (0 or 1 on one axis).
void edge_bar(engine& e, game_object& parent, const std::string& name, vec2 anchor_min, vec2 anchor_max, vec2 size) {
  game_object& o = e.create_object(name, &parent);
  auto& rt = o.add_component<rect_transform>();
  rt.anchor_min = anchor_min;
  rt.anchor_max = anchor_max;
  // The centred pivot sets the bar astride the edge: with a thickness of 6, 3 pixels lie inside
  // the parent and 3 outside. Along the edge the anchors do the stretching, which is why callers
  // pass 0 for that axis of `size`.
  rt.pivot = {0.5f, 0.5f};
  rt.anchored_position = {};
  rt.size_delta = size;
  auto& img = o.add_component<ui_image>();
  img.shape = image_shape::rect;
  img.tint = zb_highlight;
  // The frames lie over buttons, so the bars stay out of hit testing and a press on them is left
  // to the button.
  img.raycast_target = false;
}

// The container starts empty; its layout_group, not a child's own position, decides where a child
// added later goes.
game_object& grid(engine& e, game_object& parent, const std::string& name, vec2 center, vec2 size, vec2 cell,
                  int columns, float spacing) {
  game_object& g = wf::group(e, parent, name, center, size);
  auto& l = g.add_component<layout_group>();
  l.kind = layout_group::grid;
  l.cell_size = cell;
  l.columns = columns;
  l.spacing = spacing;
  return g;
}

ui_text& row_label(engine& e, game_object& screen, const std::string& name, float y, int32_t line,
                   const std::string& fallback) {
  // Right-aligned in a box 160 wide around x -190, so labels of different lengths all end at x
  // -110, beside the row's content.
  ui_text& t = wf::line_text(e, screen, name, {label_x, y}, {160, 70}, line, fallback, 36, text_align::right);
  t.tint = zb_label_grey;
  return t;
}

// A stat: its localized label over the value field.
ui_text& stat(engine& e, game_object& screen, const std::string& name, float x, int32_t line,
              const std::string& fallback) {
  // The label takes the name with "_label" added, because the bare name belongs to the value field
  // below it.
  ui_text& label = wf::line_text(e, screen, name + "_label", {x, -10}, {270, 50}, line, fallback, 32);
  label.tint = zb_label_grey;
  // Only the value field is returned: the label needs no further handling here, while the value
  // starts empty and is filled through the pointer the caller stores.
  return wf::text(e, screen, name, {x, -62}, {270, 56}, "", 40);
}

void build_list(engine& e, game_object& screen, zhanbei_UI& z) {
  wf::image(e, screen, "list_box", {-620, 0}, {640, 830}, zb_box_tint);
  // Two columns take 2 * 290 + 10 = 590, the grid's width, and eight rows take 8 * 84 + 7 * 10 =
  // 742 of its 756. A ninth row would run out of the box.
  z.select_item_transform = &grid(e, screen, "select_item_transform", {-620, 0}, {590, 756}, list_cell, 2, 10);
  // Keeping the address is sound because the template is a function-local static, which lives
  // until the program ends.
  z.ordinary_select_item_perfab = &zhanbei_item_template();
}

void build_details(engine& e, game_object& screen, zhanbei_UI& z) {
  wf::image(e, screen, "info_box", {340, 330}, {1180, 300}, zb_box_tint);
  z.info_text = &wf::text(e, screen, "info_text", {340, 330}, {1120, 276}, "", 34, text_align::left);

  row_label(e, screen, "skill_label", 100, 66, "技能");
  z.skill_transform = &grid(e, screen, "skill_transform", {content_x, 100}, {840, 120}, skill_cell, 3, 30);

  // The four stats stand 300 apart and are 270 wide, which leaves 30 between neighbours.
  z.data1 = &stat(e, screen, "data1", -120, 28, "生命");
  z.data2 = &stat(e, screen, "data2", 180, 49, "攻击力");
  z.data3 = &stat(e, screen, "data3", 480, 69, "射程");
  z.data4 = &stat(e, screen, "data4", 780, 70, "移动速度");

  row_label(e, screen, "update_label", -200, 67, "升级");
  z.update_transform = &grid(e, screen, "update_transform", {content_x, -200}, {922, 170}, upgrade_cell, 4, 14);
  // Hero levels are not bought on this screen yet: the button waits hidden.
  ui_button& up =
      wf::line_button(e, screen, "up_level_button", {label_x, -260}, {150, 60}, zb_item_tint, 67, "升级", 30);
  up.owner().set_active(false);
  z.up_level_button = &up;

  row_label(e, screen, "arm_label", -350, 68, "武器");
  // The width matches eight slots: 8 * 96 + 7 * 16 = 880. A different weapon_slots needs a new
  // width here.
  z.add_solider_transform =
      &grid(e, screen, "add_solider_transform", {content_x, -350}, {880, 96}, slot_cell, zhanbei_UI::weapon_slots, 16);
  z.add_solider_perfab = &zhanbei_icon_slot_template();
  // Appended in table order, so a weapon's id is its index in arm_small_sprites: id 4 gives
  // "pistol-gun". A second run on the same component would append the names again behind the first
  // 39.
  for (const char* icon : zhanbei_arm_icons) z.arm_small_sprites.emplace_back(icon);
}

// The next hero level and its price, where the unlock offer stands for a locked hero.
void build_upgrade(engine& e, game_object& screen, zhanbei_UI& z) {
  // Same place and size as unlock_plane, so at most one of the two may be active at a time; both
  // are built hidden.
  game_object& plane = wf::image(e, screen, "upgrade_plane", {140, -470}, {800, 110}, zb_box_tint).owner();
  // The text covers x -385 to 135 of the plane and the button 140 to 390, so a wider text would
  // run under the button.
  z.upgrade_text = &wf::text(e, plane, "upgrade_text", {-125, 0}, {520, 104}, "", 22, text_align::left);
  z.upgrade_button = &wf::labelled_button(e, plane, "upgrade_button", {265, 0}, {250, 86}, zb_unlock_tint, "", 30);
  plane.set_active(false);
  z.upgrade_plane = &plane;
}

// The battle maps under the hero list: the chosen one framed, a locked one behind a padlock with
// what opens it. Shown in hero mode while the defense entries are open.
void build_maps(engine& e, game_object& screen, zhanbei_UI& z) {
  game_object& row = wf::group(e, screen, "map_row", {-620, -330}, {620, 160});
  // The loop bound and the button positions are written for exactly three entries; adding a map
  // means changing all of them together.
  const char* icons[] = {"high-grass", "mountain-road", "crossroad"};
  for (int i = 0; i < 3; ++i) {
    // The centres fall at -205, 0 and 205. At 196 wide, neighbours are 9 apart and the outer edges
    // reach 303 of the 310 available on each side.
    ui_button& b = wf::button(e, row, "map_" + std::to_string(i), {-205.0f + 205.0f * static_cast<float>(i), 0},
                              {196, 150}, zb_item_tint);
    // The picture, over it the frame of the chosen map and the padlock of a locked one with what
    // opens it, and the name on top.
    ui_image& pic = wf::image(e, b.owner(), "icon", {0, 18}, {80, 80}, {1, 1, 1, 1});
    pic.shape = image_shape::icon;
    pic.icon = icons[i];
    pic.raycast_target = false;
    game_object& frame = wf::group(e, b.owner(), "chosen", {}, {196, 150});
    edge_bar(e, frame, "top", {0, 1}, {1, 1}, {0, 6});
    edge_bar(e, frame, "bottom", {0, 0}, {1, 0}, {0, 6});
    edge_bar(e, frame, "left", {0, 0}, {0, 1}, {6, 0});
    edge_bar(e, frame, "right", {1, 0}, {1, 1}, {6, 0});
    frame.set_active(false);
    // Smaller than the button by 6 on each side, so the nearly opaque cover hides the picture but
    // leaves the chosen frame visible, whose bars reach 3 inwards. From the top down, the padlock
    // (y 64 to 24), the condition (24 to -28) and the map's name (-28 to -72) share the height
    // without overlapping.
    game_object& lock = wf::image(e, b.owner(), "lock", {}, {184, 138}, {0.07f, 0.08f, 0.09f, 0.95f}).owner();
    lock.get_component<ui_image>()->shape = image_shape::rounded;
    ui_image& pad = wf::image(e, lock, "padlock", {0, 44}, {40, 40}, {0.9f, 0.9f, 0.92f, 1});
    pad.shape = image_shape::icon;
    pad.icon = "padlock";
    wf::text(e, lock, "condition", {0, -2}, {184, 52}, "", 20).tint = zb_gold;
    lock.set_active(false);
    wf::text(e, b.owner(), "label", {0, -50}, {190, 44}, "", 30);
    // Stored in loop order, so the index in map_buttons equals the number in the object's name:
    // map_buttons[2] is "map_2".
    z.map_buttons.emplace_back(&b);
  }
  // Switching off the row hides all three maps at once. It spans y -410 to -250 while the hero
  // list's grid reaches down to -378, so it would cover the lowest rows of a full list.
  row.set_active(false);
  z.map_row = &row;
}

void build_buttons(engine& e, game_object& screen, zhanbei_UI& z) {
  game_object& plane = wf::image(e, screen, "unlock_plane", {140, -470}, {800, 110}, zb_box_tint).owner();
  ui_image& lock = wf::image(e, plane, "lock", {-345, 0}, {70, 70}, zb_gold);
  lock.shape = image_shape::icon;
  lock.icon = "padlock";
  z.unlock_button = &wf::labelled_button(e, plane, "unlock_button", {45, 0}, {680, 90}, zb_unlock_tint, "", 36);
  plane.set_active(false);
  z.unlock_plane = &plane;

  // Starts at x 590, clear of the unlock and upgrade planes, which end at 540 on the same line.
  z.sure_select_hero =
      &wf::labelled_button(e, screen, "sure_select_hero", {750, -470}, {320, 100}, zb_confirm_tint, "确认", 44);

  ui_button& close = wf::button(e, screen, "close_button", {880, 490}, {90, 80}, zb_item_tint);
  ui_image& cross = wf::image(e, close.owner(), "icon", {}, {56, 56}, {1, 1, 1, 1});
  cross.shape = image_shape::icon;
  cross.icon = "cancel";
  // This button is not handed to z: closing is left to the ordinary_button component, which gets
  // the whole screen as its target.
  auto& closer = close.owner().add_component<ordinary_button>();
  closer.use_close_open_object = true;
  closer.close_target_object = &screen;
}

}  // namespace

// The static is made on the first call and shared by later ones. Its lambda captures nothing and
// builds the item in whichever engine it is given. The order in which the children are created is
// a contract, since users address them by index.
const object_template& zhanbei_item_template() {
  static const object_template t{"select_item", [](engine& e) -> game_object& {
                                   game_object& o = e.create_object("select_item");
                                   // Only a starting size: the children are anchored to the item's
                                   // edges and corner, so they follow when a grid gives it another
                                   // cell.
                                   o.add_component<rect_transform>().size_delta = list_cell;
                                   auto& back = o.add_component<ui_image>();
                                   back.shape = image_shape::rounded;
                                   back.tint = zb_item_tint;
                                   o.add_component<ui_button>();
                                   // child 0: the label, inside the item's edges
                                   game_object& label = e.create_object("label", &o);
                                   inset_fill(label.add_component<rect_transform>(), 8);
                                   auto& text = label.add_component<ui_text>();
                                   text.font_size = 30;
                                   text.best_fit = true;  // a long English name stays whole
                                   // child 1: the in-use mark in the top-right corner, above a one-line label
                                   game_object& mark = e.create_object("in_use", &o);
                                   auto& mrt = mark.add_component<rect_transform>();
                                   // Anchors and pivot all sit on the top-right corner, so the
                                   // offset of -3 leaves a 3 pixel margin and the mark takes up
                                   // the 24 pixels beyond it on both axes.
                                   mrt.anchor_min = mrt.anchor_max = {1, 1};
                                   mrt.pivot = {1, 1};
                                   mrt.anchored_position = {-3, -3};
                                   mrt.size_delta = {24, 24};
                                   auto& check = mark.add_component<ui_image>();
                                   check.shape = image_shape::icon;
                                   check.icon = "check-mark";
                                   check.tint = zb_gold;
                                   check.raycast_target = false;
                                   // child 2: the highlight, a frame along the item's edges
                                   game_object& frame = e.create_object("highlight", &o);
                                   inset_fill(frame.add_component<rect_transform>(), 0);
                                   edge_bar(e, frame, "top", {0, 1}, {1, 1}, {0, 6});
                                   edge_bar(e, frame, "bottom", {0, 0}, {1, 0}, {0, 6});
                                   edge_bar(e, frame, "left", {0, 0}, {0, 1}, {6, 0});
                                   edge_bar(e, frame, "right", {1, 0}, {1, 1}, {6, 0});
                                   // Hidden rather than left out, so the highlight keeps index 2
                                   // and a new item shows neither mark nor frame until one is
                                   // switched on.
                                   mark.set_active(false);
                                   frame.set_active(false);
                                   return o;
                                 }};
  return t;
}

// Unlike a list item, a slot has no button and neither of its images takes presses: it is for
// display only.
const object_template& zhanbei_icon_slot_template() {
  static const object_template t{"icon_slot", [](engine& e) -> game_object& {
                                   game_object& o = e.create_object("icon_slot");
                                   o.add_component<rect_transform>().size_delta = slot_cell;
                                   auto& tile = o.add_component<ui_image>();
                                   tile.shape = image_shape::rounded;
                                   tile.tint = zb_item_tint;
                                   tile.raycast_target = false;
                                   // child 0: the weapon's picture
                                   game_object& pic = e.create_object("picture", &o);
                                   inset_fill(pic.add_component<rect_transform>(), 10);
                                   auto& img = pic.add_component<ui_image>();
                                   // No icon name is set here; whoever makes a slot has to supply
                                   // the weapon's picture.
                                   img.shape = image_shape::icon;
                                   img.raycast_target = false;
                                   return o;
                                 }};
  return t;
}

zhanbei_UI& build_zhanbei_screen(engine& e, game_object& canvas) {
  game_object& screen = wf::stretch(e, canvas, "zhanbei_ui");
  auto& back = screen.add_component<ui_image>();
  back.shape = image_shape::rect;
  back.tint = zb_screen_tint;  // takes the presses: the menu below stays untouched
  // Has to exist before the build functions run, as they write their pointers into it. The map row
  // is built last, over the list box it stands on.
  auto& z = screen.add_component<zhanbei_UI>();
  build_list(e, screen, z);
  build_details(e, screen, z);
  build_buttons(e, screen, z);
  build_upgrade(e, screen, z);
  build_maps(e, screen, z);
  // The caller gets a reference to a component owned by the hidden screen, so it is valid only as
  // long as that object lives.
  screen.set_active(false);
  return z;
}
