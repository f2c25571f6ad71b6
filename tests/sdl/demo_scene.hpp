/*
 * Builds a fixed scene into an engine that the caller supplies and keeps pointers to the objects
 * that tests want to reach. build() makes the camera and the global light, then the world sprites,
 * then the UI. The helpers sprite(), widget() and button() do most of the creating, and a test can
 * call them on its own to add more. The objects are created through the engine and only pointed at
 * here, so the pointers are of use only while the engine keeps them.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/light2d.hpp"
#include "platform/line_renderer.hpp"
#include "platform/rect_transform.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_dropdown.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_joystick.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_text.hpp"

// A small scene that uses every drawable model: a camera, icon sprites of several kinds and tints
// (one mirrored, one turned), shape projectiles, a chain line, a dark map with a point light, and a
// screen canvas with panels, a health bar, buttons, a slider, a drop-down, a joystick and Chinese
// text with markup; a world-space canvas holds a damage number.
struct demo_scene {
  platform::camera* cam = nullptr;
  platform::light2d* global = nullptr;
  platform::light2d* torch = nullptr;
  platform::game_object* canvas = nullptr;
  platform::game_object* start_button = nullptr;
  platform::game_object* locked_button = nullptr;
  platform::game_object* title = nullptr;  // white and gold Chinese text
  platform::game_object* panel = nullptr;
  platform::game_object* slider = nullptr;
  platform::game_object* stick = nullptr;
  // Filled in the order zombie, spider, drone, so an index names a fixed monster; the boss is left
  // out.
  std::vector<platform::game_object*> monsters;
  platform::game_object* player = nullptr;

  static constexpr platform::color zombie_green{0.35f, 0.85f, 0.3f, 1};
  static constexpr platform::color spider_purple{0.7f, 0.35f, 0.95f, 1};
  static constexpr platform::color gold{1.0f, 0.843f, 0.0f, 1};  // #ffd700

  // ambient is the strength of the global light: 1 gives a bright scene, 0.3 a dark one where the
  // torch counts. Call it once per scene: a second call would create everything again, overwrite
  // the pointers and append three more monsters.
  void build(platform::engine& e, float ambient) {
    using namespace platform;
    auto& co = e.create_object("Main Camera");
    cam = &co.add_component<camera>();
    e.set_main_camera(cam);
    auto& gl = e.create_object("Global Light");
    global = &gl.add_component<light2d>();
    global->kind = light2d::global;
    global->intensity = ambient;
    global->tint = {1, 1, 1, 1};
    build_world(e);
    build_ui(e);
  }

  // The size is square and in world units. With an empty icon the caller sets a shape on the
  // returned object's sprite_renderer, as the bullets do.
  platform::game_object& sprite(platform::engine& e, const std::string& name, const std::string& icon,
                                platform::vec3 pos, platform::color tint, float size, int order) {
    auto& o = e.create_object(name);
    o.set_position(pos);
    auto& s = o.add_component<platform::sprite_renderer>();
    s.icon = icon;
    s.tint = tint;
    s.size = {size, size};
    s.sorting_order = order;
    return o;
  }

  void build_world(platform::engine& e) {
    using namespace platform;
    // Trees stand 3.4 apart, in turn above and below the middle: i = 0 at (-8.5, 3.6), i = 1 at
    // (-5.1, -3.6).
    for (int i = 0; i < 6; ++i)
      sprite(e, "tree", "pine-tree", {-8.5f + 3.4f * static_cast<float>(i), 3.6f - static_cast<float>(i % 2) * 7.2f, 0},
             {0.2f, 0.55f, 0.25f, 1}, 1.8f, 0);
    sprite(e, "rock", "rock", {6.5f, 1.5f, 0}, {0.55f, 0.55f, 0.6f, 1}, 1.2f, 0);
    // Order 5 puts the player over the monsters at 4 and under the drone at 6 and the bullets at
    // 8.
    player = &sprite(e, "player", "ninja-heroic-stance", {0, 0, 0}, {0.95f, 0.85f, 0.6f, 1}, 1.6f, 5);
    auto& t = player->add_component<light2d>();
    torch = &t;
    t.kind = light2d::point;
    t.point_light_outer_radius = 4.5f;
    t.intensity = 1;
    monsters.push_back(&sprite(e, "zombie", "shambling-zombie", {-4, 1, 0}, zombie_green, 1.5f, 4));
    monsters.push_back(&sprite(e, "spider", "angular-spider", {3.5f, -1.5f, 0}, spider_purple, 1.4f, 4));
    // back() is the spider pushed just above, so this line has to follow its push_back directly.
    monsters.back()->set_local_scale({-1, 1, 1});  // mirrored
    monsters.push_back(&sprite(e, "drone", "delivery-drone", {2, 2.5f, 0}, {0.4f, 0.8f, 1.0f, 1}, 1.0f, 6));
    monsters.back()->set_rotation(25);
    sprite(e, "boss", "dragon-head", {-6.5f, -2.5f, 0}, {0.95f, 0.3f, 0.25f, 1}, 2.6f, 4);
    sprite(e, "gem", "gems", {-1.5f, -2, 0}, {0.3f, 1, 0.9f, 1}, 0.6f, 2);
    for (int i = 0; i < 5; ++i) {
      auto& b = sprite(e, "bullet", "", {0.9f + 0.5f * static_cast<float>(i), 0.3f + 0.25f * static_cast<float>(i), 0},
                       {1, 0.9f, 0.3f, 1}, 0.22f, 8);
      b.get_component<sprite_renderer>()->shape = sprite_shape::circle;
    }
    auto& chain = e.create_object("chain");
    auto& l = chain.add_component<line_renderer>();
    // The chain starts at the zombie's position, but the points are plain numbers: if the zombie
    // is placed elsewhere, the first point has to change too.
    l.points = {{-4, 1, 0}, {-2, 2.2f, 0}, {0, 0.2f, 0}};
    l.width = 0.08f;
    l.tint = {0.6f, 0.8f, 1, 1};
  }

  // Creates a bare rectangle under parent, centred relative to it; the caller adds the component
  // that draws or reacts.
  platform::game_object& widget(platform::engine& e, const std::string& name, platform::game_object* parent,
                                platform::vec2 center, platform::vec2 size) {
    auto& o = e.create_object(name, parent);
    o.add_component<platform::rect_transform>().set_center_size(center, size);
    return o;
  }

  void build_ui(platform::engine& e) {
    using namespace platform;
    auto& c = e.create_object("Canvas");
    canvas = &c;
    c.add_component<ui_canvas>();
    auto& crt = c.add_component<rect_transform>();
    crt.anchor_min = {0, 0};
    crt.anchor_max = {1, 1};
    crt.size_delta = {0, 0};
    panel = &widget(e, "panel", &c, {-660, 400}, {560, 220});
    auto& pi = panel->add_component<ui_image>();
    pi.shape = image_shape::rounded;
    pi.tint = {0.08f, 0.09f, 0.12f, 0.92f};
    title = &widget(e, "title", panel, {0, 40}, {520, 90});
    auto& tt = title->add_component<ui_text>();
    // The tags nest: gold covers the number and the word after it, while size 56 holds for the 12
    // alone and the rest keeps 48.
    tt.text = "等级 <color=#ffd700><size=56>12</size> 击杀</color>";
    tt.font_size = 48;
    auto& hp = widget(e, "hp", panel, {0, -50}, {480, 34}).add_component<ui_image>();
    hp.tint = {0.85f, 0.15f, 0.15f, 1};
    hp.fill_amount = 0.6f;
    // Overlaps the left end of the health bar: the bar runs from x -240 to 240 in the panel, the
    // coin from -230 to -170.
    auto& coin = widget(e, "coin", panel, {-200, -50}, {60, 60}).add_component<ui_image>();
    coin.shape = image_shape::icon;
    coin.icon = "two-coins";
    coin.tint = gold;
    start_button = &button(e, "start", {0, -200}, "开始游戏\n<size=28>Start</size>");
    locked_button = &button(e, "locked", {0, -360}, "已锁定");
    locked_button->get_component<ui_button>()->interactable = false;
    slider = &widget(e, "volume", &c, {560, -200}, {420, 50});
    slider->add_component<ui_slider>().set_value(0.7f);
    auto& dd = widget(e, "language", &c, {560, -330}, {360, 70}).add_component<ui_dropdown>();
    dd.options = {"中文", "English"};
    stick = &widget(e, "move_stick", &c, {-700, -330}, {260, 260});
    auto& j = stick->add_component<ui_joystick>();
    // Set by hand so that the stick has a direction without input; a test that checks the
    // direction has to clear it first.
    j.direction = {0.6f, 0.3f};
    j.pad_side = 0;
    auto& dmg_canvas = e.create_object("damage");
    dmg_canvas.set_position({-4, 2.2f, 0});
    dmg_canvas.add_component<ui_canvas>().world_space = true;
    auto& dt = widget(e, "number", &dmg_canvas, {0, 0}, {3, 1}).add_component<ui_text>();
    dt.text = "<color=#ff4040>128</color>";
    dt.font_size = 0.6f;
  }

  // Needs canvas to be set: build_ui() does so before its first button, and a caller using
  // button() alone must do the same. The label is a child of the button, with a margin of 10 at
  // the sides and 5 above and below.
  platform::game_object& button(platform::engine& e, const std::string& name, platform::vec2 center,
                                const std::string& label) {
    using namespace platform;
    auto& b = widget(e, name, canvas, center, {380, 120});
    auto& img = b.add_component<ui_image>();
    img.shape = image_shape::rounded;
    img.tint = {0.2f, 0.55f, 0.9f, 1};
    b.add_component<ui_button>();
    auto& t = widget(e, "label", &b, {0, 0}, {360, 110}).add_component<ui_text>();
    t.text = label;
    t.font_size = 40;
    return b;
  }
};
