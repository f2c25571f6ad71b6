#include "scenes/classical_scene.hpp"

#include <string>

#include "combat/effect_pool.hpp"
#include "combat/ordinary_bullet_object_pool.hpp"
#include "defense/battle_progress.hpp"
#include "defense/game_manager.hpp"
#include "defense_ui/defense_hud.hpp"
#include "defense_ui/skill_button.hpp"
#include "platform/animator.hpp"
#include "platform/camera.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/focus_group.hpp"
#include "platform/layout_group.hpp"
#include "platform/light2d.hpp"
#include "platform/physics_world.hpp"
#include "platform/rect_transform.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_joystick.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_text.hpp"
#include "scenes/battle_controls.hpp"
#include "scenes/battle_maps.hpp"
#include "scenes/battle_overlays.hpp"
#include "scenes/battle_result_panel.hpp"
#include "scenes/battlefield_nav.hpp"
#include "scenes/classical_building_spots.hpp"
#include "scenes/classical_special_templates.hpp"
#include "scenes/classical_templates.hpp"
#include "scenes/panel_slide.hpp"
#include "scenes/phone_stick.hpp"
#include "shell/widget_factory.hpp"
#include "survivor/camera_flower.hpp"

using namespace platform;
using W = widget_factory;

namespace classical_scene_build {
using T = classical_templates;

constexpr color hud_button_tint{0.25f, 0.45f, 0.7f, 1};
constexpr color panel_tint{0.1f, 0.11f, 0.13f, 0.92f};
constexpr int hud_sort_order = 10;

// Creatures of the two sides meet each other and the obstacles; the crowd keeps each side's own
// apart. Shots, flames, swings and blasts touch creatures, and shots stop at obstacles.
void set_layer_matrix(physics_world& p) {
  const int own[] = {T::obstacle_layer, T::player_layer, T::enemy_layer, T::effect_layer, T::beam_skip_layer};
  for (int a : own)
    for (int b = 0; b < 32; ++b) p.set_layer_collision(a, b, false);
  const std::pair<int, int> pairs[] = {
      {T::player_layer, T::enemy_layer},  {T::player_layer, T::obstacle_layer}, {T::enemy_layer, T::obstacle_layer},
      {T::effect_layer, T::player_layer}, {T::effect_layer, T::enemy_layer},    {T::effect_layer, T::obstacle_layer},
  };
  for (auto [a, b] : pairs) p.set_layer_collision(a, b, true);
}

void build_field(engine& e, const battle_map_layout& map) {
  auto& ground = e.create_object("ground");
  ground.set_local_position({(map.field_min.x + map.field_max.x) / 2, (map.field_min.y + map.field_max.y) / 2, 0});
  auto& g = ground.add_component<sprite_renderer>();
  g.shape = sprite_shape::rect;
  g.tint = map.ground;
  g.outline = {0, 0, 0, 0};
  g.size = map.field_max - map.field_min;
  g.sorting_order = -100;
  int i = 0;
  for (const battle_obstacle& ob : map.obstacles) {
    auto& o = e.create_object("obstacle_" + std::to_string(i++));
    o.layer = T::obstacle_layer;
    o.set_local_position({ob.centre.x, ob.centre.y, 0});
    o.add_component<rigidbody2d>().type = body_type::static_body;
    o.add_component<box_collider2d>().size = ob.size;
    auto& s = o.add_component<sprite_renderer>();
    s.shape = sprite_shape::stone;  // a rock, or a wall of blocks for the long border pieces
    s.tint = {0.5f, 0.46f, 0.41f, 1};
    s.size = ob.size;
    s.sorting_order = -10;
  }
  auto& nav = e.create_object("battlefield_nav");
  auto& n = nav.add_component<battlefield_nav>();
  n.field_min = map.field_min;
  n.field_max = map.field_max;
  n.agent_radius = 0.4f;
  n.obstacle_layer = T::obstacle_layer;
  n.max_agents = 2560;  // the largest battles: 2000 creatures and more
}

ui_button& hud_button(engine& e, game_object& parent, const char* name, vec2 centre, vec2 size, int32_t line,
                      const char* fallback, float font = 40) {
  return W::line_button(e, parent, name, centre, size, hud_button_tint, line, fallback, font);
}

// The soldier panel sits in the lower left corner, over the least busy part of the field.
void build_soldier_panel(engine& e, game_object& hud, defense_hud& h) {
  h.summon_soldier_plane_open_button =
      &hud_button(e, hud, "summon_soldier_plane_open_button", {-840, -490}, {200, 76}, 17, "召唤士兵", 32);
  const vec2 in{-690, -185}, out{-1250, -185};
  ui_image& panel = W::image(e, hud, "summon_soldier_plane", in, {510, 500}, panel_tint);
  panel.raycast_target = true;                 // a press on the panel never drags the view
  panel.owner().add_component<focus_group>();  // Tab walks the entries one after another
  auto& slide = panel.owner().add_component<panel_slide>();
  slide.in_position = in;
  slide.out_position = out;
  h.summon_soldier_plane_a = &panel.owner().add_component<animator>();
  ui_button& sw = W::button(e, panel.owner(), "summon_return_solider_button", {-180, 210}, {120, 56}, hud_button_tint);
  ui_image& sw_icon = W::image(e, sw.owner(), "icon", {}, {44, 44}, {1, 1, 1, 1});
  sw_icon.shape = image_shape::icon;
  sw_icon.raycast_target = false;
  h.summon_return_solider_button = &sw;
  h.summon_return_solider_button_bg = {"crossed-swords", "return-arrow"};
  h.now_man_num_text = &W::text(e, panel.owner(), "now_man_num_text", {80, 210}, {320, 50}, "", 30);
  auto& list = W::group(e, panel.owner(), "soldiers_transform", {0, -30}, {470, 404});
  auto& grid = list.add_component<layout_group>();
  grid.kind = layout_group::grid;
  grid.columns = 3;
  grid.cell_size = {150, 128};
  grid.spacing = 10;
  h.soldiers_transform = &list;
  h.soldier_button_perfab = &T::get().soldier_entry;
}

// ---- hero skills, the phone sticks and the camera follow ----

constexpr color skill_slot_tint{0.32f, 0.26f, 0.5f, 1};
constexpr color skill_use_tint{0.55f, 0.35f, 0.2f, 1};
constexpr int skill_slot_count = 3;  // the most skills a hero brings is two

// A slot: the picture (child 0), the action panel with the skill's name as its use button and an
// info button (child 1), the description panel (child 2), and the cool-down bar under the slot.
void build_skill_slot(engine& e, game_object& column, defense_hud& h, int i) {
  ui_button& slot = W::button(e, column, "skill_slot_" + std::to_string(i), {0, 165.0f * static_cast<float>(i)},
                              {130, 130}, skill_slot_tint);
  auto& b = slot.owner().add_component<skill_button>();
  ui_image& pic = W::image(e, slot.owner(), "skill_image", {}, {96, 96}, {1, 1, 1, 1});
  pic.shape = image_shape::icon;
  pic.icon = "skills";
  b.skill_image = &pic;
  b.action_sprites = {"skills", "explosion-rays", "magic-shield", "floating-ghost", "lightning-arc"};
  // The panels take the presses on them: a press there never drags the view.
  ui_image& actions = W::image(e, slot.owner(), "skill_plane", {-270, 0}, {390, 120}, panel_tint);
  actions.raycast_target = true;
  ui_button& use = W::button(e, actions.owner(), "skill_name", {-42, 0}, {286, 96}, skill_use_tint);
  b.skill_name = &use.owner().add_component<ui_text>();
  b.skill_name->font_size = 34;
  W::labelled_button(e, actions.owner(), "info_button", {150, 0}, {72, 72}, hud_button_tint, "?", 44);
  actions.owner().set_active(false);
  ui_image& about = W::image(e, slot.owner(), "skill_info_plane", {-330, 165}, {510, 190}, panel_tint);
  about.raycast_target = true;
  b.skill_info = &W::text(e, about.owner(), "skill_info", {}, {480, 170}, "", 28);
  about.owner().set_active(false);
  // Out of the slot's square, so a press on the slot always opens its panel.
  auto& bar = W::group(e, slot.owner(), "skill_cd_slider", {0, -76}, {124, 12});
  bar.add_component<ui_image>().tint = {0.55f, 0.75f, 1.0f, 1};
  auto& cd = bar.add_component<ui_slider>();
  cd.interactable = false;
  b.skill_cd_slider = &cd;
  slot.owner().set_active(false);  // shown when the hero's skill takes it
  h.skill_button_list.emplace_back(&slot);
}

// The hero copy's phone sticks, hidden until it takes the field with phone controls on.
void build_hero_handles(engine& e, game_object& hud) {
  const std::pair<const char*, vec2> sticks[] = {{"left_handle", {-285, -285}}, {"right_handle", {290, -285}}};
  for (int side = 0; side < 2; ++side)
    phone_stick::build(e, hud, sticks[side].first, sticks[side].second, side).owner().set_active(false);
}

void build_hero_skills(engine& e, game_object& hud, game_manager& m, defense_hud& h) {
  auto& column = W::group(e, hud, "skill_buttons", {870, -440}, {130, 130});
  column.add_component<focus_group>();
  for (int i = 0; i < skill_slot_count; ++i) build_skill_slot(e, column, h, i);
  build_hero_handles(e, hud);
  for (auto& t : T::get().heroes) m.hero_perfabs.push_back(&t);
}

// The camera follows the hero copy and tells the battle it is busy (the view cannot be dragged).
void add_camera_follow(game_object& cam) {
  auto& f = cam.add_component<camera_flower>();
  f.have_flower = [](bool following) {
    if (game_manager* m = game_manager::instance) m->have_flower = following;
  };
}

// The talent choice after a wave: three cards, the description of the one tapped and the confirm.
// It stands on the right of the field, clear of the base in the middle, of the build spots round it,
// of the wave button and of the skill slots below it. The tapped card turns pale green, a colour no
// focus outline (yellow) takes.
void build_soldier_deskill_panel(engine& e, game_object& hud, defense_hud& h) {
  ui_image& panel = W::image(e, hud, "soldier_deskill_plane", {600, 95}, {680, 560}, panel_tint);
  panel.raycast_target = true;  // presses on the panel never reach the field below
  game_object& p = panel.owner();
  p.add_component<focus_group>();
  W::line_text(e, p, "title", {0, 240}, {620, 60}, 35, "选择天赋", 40);
  ui_text& waiting = W::text(e, p, "waiting_text", {235, 240}, {170, 40}, "", 24);
  waiting.tint = {0.98f, 0.8f, 0.32f, 1};
  waiting.best_fit = true;
  h.soldier_deskill_waiting_text = &waiting;
  auto& cards = W::group(e, p, "soldier_deskill_button_transform", {0, 135}, {650, 130});
  auto& row = cards.add_component<layout_group>();
  row.kind = layout_group::grid;
  row.columns = 3;
  row.cell_size = {206, 120};
  row.spacing = 12;
  h.soldier_deskill_button_transform = &cards;
  h.soldier_deskill_button_perfab = &T::get().soldier_deskill_card;
  h.soldier_deskill_button_select_tints = {color{0.86f, 0.84f, 0.78f, 1}, color{0.62f, 0.9f, 0.62f, 1}};
  // A light sheet under the description: the talent's name is written on it in dark grey.
  W::image(e, p, "info_back", {0, -50}, {640, 210}, {0.86f, 0.84f, 0.78f, 1});
  ui_text& info = W::text(e, p, "soldier_deskill_info_text", {0, -50}, {610, 200}, "", 28);
  info.tint = {0.15f, 0.15f, 0.18f, 1};
  info.best_fit = true;
  h.soldier_deskill_info_text = &info;
  h.sure_select_soldier_deskill_button = &W::line_button(e, p, "sure_select_soldier_deskill_button", {0, -215},
                                                         {260, 80}, {0.3f, 0.62f, 0.35f, 1}, 36, "确认", 38);
  h.soldier_deskill_plane = &p;
  p.set_active(false);
}

void build_hud(engine& e, game_manager& m, defense_hud& h) {
  game_object& hud = W::canvas(e, "battle_hud", hud_sort_order);
  ui_image& coin = W::image(e, hud, "coin_icon", {-900, 495}, {56, 56}, {1, 0.85f, 0.3f, 1});
  coin.shape = image_shape::icon;
  coin.icon = "two-coins";
  h.glod_coin_text = &W::text(e, hud, "glod_coin_text", {-760, 495}, {220, 60}, "0", 48, text_align::left);
  h.wave_text = &W::text(e, hud, "wave_text", {0, 470}, {600, 120}, "", 40);
  h.fps_text = &W::text(e, hud, "fps_text", {860, 515}, {180, 40}, "", 24);
  h.return_menu_button = &hud_button(e, hud, "return_menu_button", {860, 450}, {170, 70}, 7, "返回", 32);
  h.wave_button = &hud_button(e, hud, "wave_button", {0, -470}, {320, 100}, 58, "开始波次", 44);
  h.back_menu_button = &hud_button(e, hud, "back_menu_button", {0, 0}, {460, 130}, 46, "返回主菜单", 48);
  h.back_menu_button->owner().set_active(false);
  build_soldier_panel(e, hud, h);
  build_hero_skills(e, hud, m, h);
  build_soldier_deskill_panel(e, hud, h);
  build_battle_controls(e, hud, h);
  build_battle_overlays(e, hud, h);
  // Over everything else of the screen: the result of a victory or a defeat.
  h.result_panel = &build_battle_result_panel(e, hud, h.back_menu_button.get());
}

void build_manager(engine& e, int32_t map_id, const battle_map_layout& map) {
  const T& t = T::get();
  auto& o = e.create_object("game_manager");
  auto& m = o.add_component<game_manager>();
  auto& h = o.add_component<defense_hud>();  // the battle screen, which the manager tells what to show
  auto& progress = o.add_component<battle_progress>();
  progress.map_id = map_id;
  progress.obstacle_layer = 1u << T::obstacle_layer;
  m.creat_enemy_area = map.spawns;
  for (auto& s : t.soldiers) m.player_gameobjects.push_back(&s);
  for (auto& k : t.enemies) m.enemy_gameobjects.push_back(&k);
  m.arm_gameobjects = t.arm_list();
  m.launcher_gameobjects = t.launcher_list();
  classical_special_templates::get().add_to(m.arm_gameobjects, m.launcher_gameobjects);
  m.ordinary_launcher_attack_effect = &t.impact;
  m.rocket_attack_effect = &t.explosion;
  for (auto& b : t.bases) m.hero_mainbases.push_back(&b);
  for (int i = 0; i < T::arm_count; ++i) m.arm_attack_clip.push_back("shot_" + std::to_string(i % 13));
  // Beams see obstacles and attackers only: an ally in the line neither stops a beam nor uses up its
  // pierce, and what a beam already passed is parked on the skip layer, outside this mask.
  m.laser_check_layer = (1u << T::obstacle_layer) | (1u << T::enemy_layer);
  build_hud(e, m, h);
  classical_building_spots::build(e, m, h);
}

void build_pool(engine& e) {
  auto& o = e.create_object("ordinary_bullet_object_pool");
  o.add_component<ordinary_bullet_object_pool>().ordinary_bullet_object_perfab = &T::get().bullet;
  e.create_object("effect_pool").add_component<effect_pool>();  // impacts and heal glows, shown again
}
}  // namespace classical_scene_build

void build_classical_scene(engine& e) { build_classical_map_scene(e, 0); }

void build_classical_map_scene(engine& e, int32_t map_id) {
  using namespace classical_scene_build;
  const battle_map_layout& map = battle_maps::layout(map_id);
  set_layer_matrix(e.physics());
  auto& light = e.create_object("Global Light 2D");
  auto& global = light.add_component<light2d>();
  global.kind = light2d::global;
  global.intensity = 1.0f;
  auto& cam_o = e.create_object("Main Camera");
  cam_o.set_local_position({map.camera_start.x, map.camera_start.y, -10});
  auto& cam = cam_o.add_component<camera>();
  cam.orthographic_size = 13.5f;
  cam.background = {0.13f, 0.15f, 0.12f, 1};
  e.set_main_camera(&cam);
  add_camera_follow(cam_o);
  build_field(e, map);
  build_pool(e);
  build_manager(e, map_id, map);
}
