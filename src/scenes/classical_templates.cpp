#include "scenes/classical_templates.hpp"

#include <algorithm>
#include <string>

#include "combat/arm.hpp"
#include "combat/bomb_collision.hpp"
#include "combat/enemy.hpp"
#include "combat/fall_stone.hpp"
#include "combat/flamethrower.hpp"
#include "combat/flamethrower_flame.hpp"
#include "combat/hero.hpp"
#include "combat/launcher.hpp"
#include "combat/mainbase.hpp"
#include "combat/near_attack_object.hpp"
#include "combat/ordinary_gun.hpp"
#include "combat/ordinary_near_arm.hpp"
#include "combat/player.hpp"
#include "combat/rocket.hpp"
#include "combat/shotgun.hpp"
#include "defense_ui/summon_solider_button.hpp"
#include "platform/animator.hpp"
#include "platform/audio_source.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/nav_agent.hpp"
#include "platform/rect_transform.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "scenes/falling_bomb_look.hpp"
#include "scenes/hidden_with_picture.hpp"
#include "scenes/sprite_parts.hpp"
#include "scenes/zhanbei_screen.hpp"
#include "shell/widget_factory.hpp"

using namespace platform;
using game_library::creature_team;

namespace classical_templates_build {
using T = classical_templates;

constexpr color player_ring{0.3f, 0.6f, 1.0f, 1};
constexpr color enemy_ring{1.0f, 0.3f, 0.25f, 1};
constexpr color no_outline{0, 0, 0, 0};

sprite_renderer& add_icon(game_object& o, const char* icon, color tint, float size, int order) {
  return sprite_parts::icon(o, icon, tint, size, order);
}

sprite_renderer& add_shape(game_object& o, sprite_shape shape, color tint, vec2 size, int order) {
  return sprite_parts::shape(o, shape, tint, size, order);
}

// ---- creatures ----

// The bars above a creature sit on a holder scaled to the bars' size (the creature resets the
// scale of each bar's own parent every frame to (facing, 0.1, 1), so the size lives one level up).
game_object& add_bars(engine& e, game_object& o, float y, vec2 scale) {
  auto& bars = e.create_object("bars", &o);
  bars.set_local_position({0, y, 0});
  bars.set_local_scale({scale.x, scale.y, 1});
  return bars;
}

// A bar: its parent is scaled to (facing, 0.1, 1) by the creature; the fill shrinks towards its
// left end. The health bar has a dark back, the shield bar none (no shield, nothing shown).
game_object& add_bar(engine& e, game_object& bars, const char* name, float y, color fill, bool back, int order) {
  auto& holder = e.create_object(name, &bars);
  holder.set_local_position({0, y, 0});
  holder.set_local_scale({1, 0.1f, 1});
  if (back) {
    auto& b = e.create_object("back", &holder);
    add_shape(b, sprite_shape::rect, {0.05f, 0.05f, 0.05f, 0.8f}, {1.06f, 1.5f}, order);
  }
  auto& bar = e.create_object("fill", &holder);
  add_shape(bar, sprite_shape::rect, fill, {1, 1}, order + 1);
  return bar;
}

struct creature_look {
  const char* name;
  const char* icon;
  color tint;
  float scale;
  float mass;
};

// Pictures stay white: the hit flash ends on white, so a tint would not last past the first hit.
constexpr creature_look enemy_looks[T::enemy_count] = {
    {"zombie", "shambling-zombie", {1, 1, 1, 1}, 1.0f, 1},
    {"stalker", "hood", {1, 1, 1, 1}, 1.0f, 1},
    {"raider", "pirate-captain", {1, 1, 1, 1}, 1.0f, 1},
    {"heavy_warrior", "black-knight-helm", {1, 1, 1, 1}, 1.25f, 3},
    {"iron_colossus", "robot-golem", {1, 1, 1, 1}, 2.4f, 40},
    {"slime", "slime", {1, 1, 1, 1}, 1.2f, 1.5f},
    {"small_slime", "slime", {1, 1, 1, 1}, 0.75f, 0.6f},
    {"explosive_slime", "transparent-slime", {1, 1, 1, 1}, 1.25f, 1.5f},
    {"small_explosive_slime", "transparent-slime", {1, 1, 1, 1}, 0.75f, 0.6f},
    {"slime_king", "slime", {1, 1, 1, 1}, 2.8f, 40},
};

constexpr creature_look soldier_looks[T::soldier_count] = {
    {"rifleman", "visored-helm", {1, 1, 1, 1}, 1, 1},
    {"assault", "ninja-heroic-stance", {1, 1, 1, 1}, 1, 1},
    {"sniper", "bowman", {1, 1, 1, 1}, 1, 1},
    {"machine_gunner", "heavy-helm", {1, 1, 1, 1}, 1, 1.2f},
    {"heavy_gunner", "barbarian", {1, 1, 1, 1}, 1.1f, 1.5f},
    {"healer", "woman-elf-face", {1, 1, 1, 1}, 1, 1},
    {"flame_trooper", "space-suit", {1, 1, 1, 1}, 1, 1.3f},
    {"elementalist", "wizard-face", {1, 1, 1, 1}, 1, 1},
    {"mech_warrior", "mecha-head", {1, 1, 1, 1}, 1.15f, 2},
    {"rocket_trooper", "astronaut-helmet", {1, 1, 1, 1}, 1, 1.2f},
    {"grenadier", "dwarf-face", {1, 1, 1, 1}, 1, 1.2f},
    {"summoner", "cowled", {1, 1, 1, 1}, 1, 1},
    {"swordsman", "swordman", {1, 1, 1, 1}, 1, 1.3f},
    {"engineer", "mad-scientist", {1, 1, 1, 1}, 1, 1},
    {"thunder_mage", "elf-helmet", {1, 1, 1, 1}, 1, 1},
    {"laser_trooper", "robot-helmet", {1, 1, 1, 1}, 1, 1},
};

constexpr const char* base_icons[T::hero_count] = {"castle", "military-fort", "guarded-tower", "stone-tower"};

// What every fighting creature carries: body, collider, path agent, picture, animation flags, the
// team ring under it, its two bars and the reload indicator. The creature's own scale stays 1 (it
// turns it to (-1, 1, 1) to face left): the look's scale sizes the picture, the body and the bars.
creature& dress_creature(engine& e, game_object& o, creature& c, const creature_look& look, color ring, bool show_ring,
                         bool with_agent = true) {
  const float k = look.scale;
  auto& body = o.add_component<rigidbody2d>();
  body.mass = look.mass;
  o.add_component<circle_collider2d>().radius = 0.4f * k;
  if (with_agent) o.add_component<nav_agent>();
  o.add_component<animator>();
  // The outline in the side's colour, darker than its ring: the sides part at a glance.
  add_icon(o, look.icon, look.tint, 1.25f * k, 20).outline = {ring.r * 0.45f, ring.g * 0.45f, ring.b * 0.55f, 1};
  if (show_ring) {
    auto& r = e.create_object("team_ring", &o);
    r.set_local_position({0, -0.32f * k, 0});
    // A faint disc of the side's colour under the feet, its ring round it.
    auto& under = add_shape(r, sprite_shape::circle, {ring.r, ring.g, ring.b, 0.35f}, {0.95f * k, 0.42f * k}, 17);
    under.outline = no_outline;
    add_shape(e.create_object("edge", &r), sprite_shape::ring, ring, {0.95f * k, 0.42f * k}, 18);
  }
  auto& bars = add_bars(e, o, 0.62f * k, {std::max(1.0f, 0.9f * k), 1.6f});
  bars.add_component<hidden_with_picture>();  // a hiding creature's bars hide too
  c.hp_slider = &add_bar(e, bars, "hp_bar", 0, {0.3f, 0.9f, 0.35f, 1}, true, 40);
  c.shield_slider = &add_bar(e, bars, "shield_bar", 0.14f, {0.45f, 0.75f, 1.0f, 1}, false, 42);
  auto& reload = e.create_object("change_bullet_ui", &o);
  reload.set_local_position({0.42f * k, 0.42f * k, 0});
  add_icon(reload, "hourglass", {1, 0.9f, 0.4f, 1}, 0.32f, 44);
  reload.set_active(false);
  c.change_bullet_ui_gameobject = &reload;
  return c;
}

game_object& build_enemy(engine& e, int id) {
  const creature_look& look = enemy_looks[id];
  auto& o = e.create_object("enemy_" + std::to_string(id) + "_" + look.name);
  o.tag = "enemy";
  o.layer = T::enemy_layer;
  auto& c = o.add_component<enemy>();
  c.team = creature_team::enemy;
  // The stalker shows no ring: it would give its hiding place away.
  dress_creature(e, o, c, look, enemy_ring, id != 1);
  return o;
}

game_object& build_soldier(engine& e, int id) {
  const creature_look& look = soldier_looks[id];
  auto& o = e.create_object("soldier_" + std::to_string(id) + "_" + look.name);
  o.tag = "player";
  o.layer = T::player_layer;
  auto& c = o.add_component<player>();
  c.team = creature_team::player;
  dress_creature(e, o, c, look, player_ring, true);
  return o;
}

// The hero in person: steered by the player, so no path agent; a golden ring marks it.
constexpr creature_look hero_looks[T::hero_count] = {
    {"hero_0", "spartan-helmet", {1, 1, 1, 1}, 1.15f, 2},
    {"hero_1", "swordwoman", {1, 1, 1, 1}, 1.15f, 2},
    {"hero_2", "ninja-head", {1, 1, 1, 1}, 1.15f, 2},
    {"hero_3", "female-vampire", {1, 1, 1, 1}, 1.15f, 2},
};
constexpr color hero_ring{1.0f, 0.82f, 0.3f, 1};

game_object& build_hero(engine& e, int id) {
  const creature_look& look = hero_looks[id];
  auto& o = e.create_object(look.name);
  o.tag = "player";
  o.layer = T::player_layer;
  auto& c = o.add_component<hero>();
  c.team = creature_team::player;
  dress_creature(e, o, c, look, hero_ring, true, false);
  return o;
}

game_object& build_base(engine& e, int hero) {
  auto& o = e.create_object("mainbase_" + std::to_string(hero));
  o.tag = "player";
  o.layer = T::player_layer;
  auto& body = o.add_component<rigidbody2d>();
  body.type = body_type::static_body;
  // Small enough that a hand-to-hand attacker pressed against it stands within its reach.
  o.add_component<circle_collider2d>().radius = 0.7f;
  // The picture is the base's own sprite (the hit flash tints it); the ground plate lies under it.
  add_icon(o, base_icons[hero], {1, 1, 1, 1}, 1.8f, 12);
  auto& plate = e.create_object("plate", &o);
  add_shape(plate, sprite_shape::circle, {0.25f, 0.35f, 0.55f, 0.9f}, {2.2f, 2.2f}, 10);
  auto& c = o.add_component<mainbase>();
  c.team = creature_team::player;
  auto& bars = add_bars(e, o, 1.25f, {2.4f, 2});
  c.hp_slider = &add_bar(e, bars, "hp_bar", 0, {0.3f, 0.9f, 0.35f, 1}, true, 40);
  c.shield_slider = &add_bar(e, bars, "shield_bar", 0.14f, {0.45f, 0.75f, 1.0f, 1}, false, 42);
  return o;
}

// ---- weapons ----

enum class arm_class { missing, plain, gun, shotgun, rocket, flamethrower, near, stones };

// The class on each weapon's template. The beam, cluster bomb, guided missile, shell, healing,
// summoning and chain weapons (5, 10, 11, 13, 18, 19, 21, 23, 26, 27) have templates of their own
// (classical_special_templates), which the battle adds to the manager's lists.
constexpr arm_class arm_classes[T::arm_count] = {
    arm_class::gun,     arm_class::gun,     arm_class::gun,     arm_class::shotgun, arm_class::gun,
    arm_class::missing, arm_class::gun,     arm_class::gun,     arm_class::rocket,  arm_class::flamethrower,
    arm_class::missing, arm_class::missing, arm_class::near,    arm_class::missing, arm_class::plain,
    arm_class::near,    arm_class::rocket,  arm_class::gun,     arm_class::missing, arm_class::missing,
    arm_class::gun,     arm_class::missing, arm_class::stones,  arm_class::missing, arm_class::gun,
    arm_class::near,    arm_class::missing, arm_class::missing, arm_class::gun,     arm_class::near,
    arm_class::plain,   arm_class::shotgun, arm_class::near,    arm_class::plain,   arm_class::plain,
    arm_class::near,    arm_class::near,    arm_class::stones,  arm_class::near,
};

void add_muzzle(engine& e, game_object& o) {
  auto& muzzle = e.create_object("muzzle", &o);
  muzzle.set_local_position({0.42f, 0.04f, 0});
}

// A muzzle flash shown about 0.1 s after each shot.
game_object& add_flash(engine& e, game_object& o) {
  auto& flash = e.create_object("gun_attack_effect", &o);
  flash.set_local_position({0.55f, 0.04f, 0});
  add_shape(flash, sprite_shape::circle, {1.0f, 0.9f, 0.45f, 0.95f}, {0.22f, 0.22f}, 26);
  flash.set_active(false);
  return flash;
}

void dress_gun(engine& e, game_object& o, ordinary_gun& g) {
  add_muzzle(e, o);
  g.gun_attack_effect = &add_flash(e, o);
  o.add_component<audio_source>().clip = "reload";
}

// Three flame tongues along the aim; each deals the damage of what stands in it.
void dress_flamethrower(engine& e, game_object& o) {
  for (int i = 0; i < 3; ++i) {
    auto& f = e.create_object("flame_" + std::to_string(i), &o);
    f.layer = T::effect_layer;
    float x = 0.8f + 1.1f * static_cast<float>(i);
    f.set_local_position({x, 0.04f, 0});
    const float k = static_cast<float>(i);
    add_shape(f, sprite_shape::cone, {1.0f, 0.55f - 0.1f * k, 0.15f, 0.85f}, {1.5f + 0.3f * k, 0.55f + 0.35f * k}, 27);
    auto& col = f.add_component<circle_collider2d>();
    col.is_trigger = true;
    col.radius = 0.5f + 0.15f * static_cast<float>(i);
    f.add_component<flamethrower_flame>();
    f.set_active(false);
  }
  o.add_component<audio_source>().clip = "reload";
}

// Reach of each melee weapon (its table range): the swing's hit area must touch a body standing
// at that distance from the wielder's centre.
float near_range(int id) {
  switch (id) {
    case 12: return 1.5f;
    case 15: return 1.5f;
    case 25: return 1.2f;
    case 29: return 1.6f;
    case 32: return 6.0f;
    case 35: return 1.3f;
    case 36: return 1.2f;
    case 38: return 2.5f;
    default: return 1.2f;
  }
}

// The swing's hit area is the weapon object itself, shown only while it swings: a circle ahead of
// the wielder along the aim that reaches a body (radius 0.4) at the weapon's range. The dagger and
// the shadow strike leap onto their target, so theirs is centred. The colossus hammer's object is
// doubled when it starts.
void dress_near(game_object& o, int id) {
  o.layer = T::effect_layer;
  auto& col = o.add_component<circle_collider2d>();
  col.is_trigger = true;
  const bool leaps = id == 12 || id == 32;
  const float r = near_range(id);
  const float k = id == 38 ? 0.5f : 1.0f;
  col.radius = (leaps ? 0.7f : r * 0.5f + 0.45f) * k;
  col.offset = {leaps ? 0.0f : r * 0.5f * k, 0};
  o.add_component<near_attack_object>();
}

game_object& build_arm(engine& e, int id) {
  auto& o = e.create_object("arm_" + std::to_string(id));
  add_icon(o, T::arm_icons[static_cast<size_t>(id)], {0.9f, 0.9f, 0.95f, 1}, 0.7f, 25);
  switch (arm_classes[id]) {
    case arm_class::gun: dress_gun(e, o, o.add_component<ordinary_gun>()); break;
    case arm_class::shotgun: dress_gun(e, o, o.add_component<shotgun>()); break;
    case arm_class::rocket: dress_gun(e, o, o.add_component<rocket>()); break;
    case arm_class::flamethrower:
      o.add_component<flamethrower>();
      dress_flamethrower(e, o);
      break;
    case arm_class::near:
      o.add_component<ordinary_near_arm>();
      add_muzzle(e, o);
      dress_near(o, id);
      break;
    case arm_class::stones:
      o.add_component<fall_stone>();
      add_muzzle(e, o);
      break;
    case arm_class::plain:
      o.add_component<arm>();
      add_muzzle(e, o);
      break;
    case arm_class::missing: break;
  }
  return o;
}

// ---- projectiles and effects ----

struct projectile_look {
  const char* icon;  // null: a plain disc
  color tint;
  float size;
  float radius;
};

game_object& build_projectile(engine& e, const std::string& name, const projectile_look& look) {
  auto& o = e.create_object(name);
  o.layer = T::effect_layer;
  auto& body = o.add_component<rigidbody2d>();
  body.mass = 0.05f;
  body.bullet = true;
  auto& col = o.add_component<circle_collider2d>();
  col.is_trigger = true;
  col.radius = look.radius;
  if (look.icon) add_icon(o, look.icon, look.tint, look.size, 30);
  else add_shape(o, sprite_shape::circle, look.tint, {look.size, look.size}, 30).along_motion = true;  // a bolt
  o.add_component<audio_source>();
  o.add_component<launcher>();
  return o;
}

projectile_look launcher_look(int id) {
  switch (id) {
    case 8: return {"rocket", {1, 0.8f, 0.6f, 1}, 0.6f, 0.2f};
    case 16: return {"grenade", {0.7f, 0.9f, 0.5f, 1}, 0.45f, 0.2f};
    case 14: return {"fireball", {1, 0.6f, 0.2f, 1}, 0.6f, 0.25f};
    case 20: return {nullptr, {0.5f, 0.9f, 1.0f, 1}, 0.4f, 0.2f};
    case 22: return {"boulder-dash", {0.75f, 0.65f, 0.55f, 1}, 1.0f, 0.5f};
    case 30: return {"ice-bolt", {0.6f, 0.85f, 1, 1}, 0.55f, 0.22f};
    case 33: return {"acid-blob", {0.5f, 1, 0.4f, 1}, 0.55f, 0.22f};
    case 34: return {"acid-blob", {0.6f, 1, 0.5f, 1}, 0.38f, 0.16f};
    case 37: return {"slime", {0.5f, 1, 0.5f, 1}, 1.0f, 0.5f};
    default: return {};
  }
}

bool needs_launcher(int id) {
  switch (arm_classes[id]) {
    case arm_class::rocket:
    case arm_class::plain:
    case arm_class::stones: return true;
    default: return id == 20;
  }
}

game_object& build_explosion(engine& e) {
  auto& o = e.create_object("blast");
  o.layer = T::effect_layer;
  auto& body = o.add_component<rigidbody2d>();
  body.mass = 0.1f;
  auto& col = o.add_component<circle_collider2d>();
  col.is_trigger = true;
  col.radius = 0.15f;  // scaled by the owner: 12 for rockets (1.8 units)
  // The burst: a disc that grows and fades over the first quarter second after it explodes.
  auto& burst = e.create_object("burst", &o);
  auto& blast = add_shape(burst, sprite_shape::circle, {1.0f, 0.55f, 0.15f, 0.8f}, {0.32f, 0.32f}, 35);
  blast.outline = {1.0f, 0.85f, 0.4f, 0.9f};
  blast.grow_seconds = 0.25f;
  // A bomb dropped from above shows as a bomb until it explodes.
  auto& bomb = e.create_object("bomb", &o);
  add_icon(bomb, "fire-bomb", {0.95f, 0.75f, 0.45f, 1}, 0.7f, 36);
  bomb.set_active(false);
  o.add_component<animator>();
  o.add_component<bomb_collision>();
  auto& look = o.add_component<falling_bomb_look>();
  look.bomb = &bomb;
  look.burst = &burst;
  return o;
}

game_object& build_impact(engine& e) {
  auto& o = e.create_object("impact");  // a short name: made on every last hit, it never allocates
  add_shape(o, sprite_shape::ring, {1.0f, 0.95f, 0.6f, 0.9f}, {0.35f, 0.35f}, 34);
  return o;
}

// ---- the soldier panel's entry ----

game_object& build_soldier_entry(engine& e) {
  using W = widget_factory;
  auto& o = e.create_object("soldier_entry");
  o.add_component<rect_transform>().set_center_size({}, {150, 128});
  auto& bg = o.add_component<ui_image>();
  bg.shape = image_shape::rounded;
  o.add_component<ui_button>();
  auto& b = o.add_component<summon_solider_button>();
  b.backgrounds = {color{0.45f, 0.3f, 0.28f, 0.95f}, color{0.22f, 0.3f, 0.42f, 0.95f}};
  b.all_arm_sprites.assign(T::arm_icons.begin(), T::arm_icons.end());
  ui_image& pic = W::image(e, o, "arm_image", {0, 22}, {64, 64}, {1, 1, 1, 1});  // child 0
  pic.shape = image_shape::icon;
  pic.raycast_target = false;
  b.arm_image = &pic;
  b.solider_name = &W::text(e, o, "solider_name", {0, -24}, {146, 30}, "", 22);  // child 1
  auto& price = W::group(e, o, "price_p", {0, -48}, {146, 26});                  // child 2
  ui_image& coin = W::image(e, price, "coin", {-30, 0}, {24, 24}, {1, 0.85f, 0.3f, 1});
  coin.shape = image_shape::icon;
  coin.icon = "two-coins";
  coin.raycast_target = false;
  b.price_p = &price;
  b.price_text = &W::text(e, price, "price_text", {12, 0}, {80, 26}, "", 22);
  price.set_active(false);                                            // shown by a sale entry
  b.hp_text = &W::text(e, o, "hp_text", {0, 52}, {146, 24}, "", 18);  // child 3
  auto& confirm =
      W::labelled_button(e, o, "confirm", {0, 0}, {130, 56}, {0.8f, 0.3f, 0.25f, 1}, "解雇", 28);  // child 4
  confirm.owner().set_active(false);
  b.return_button = &confirm;
  return o;
}

// ---- the talent choice's card ----

// A light card with the talent's name in dark ink; the choice writes the name into its text child.
game_object& build_soldier_deskill_card(engine& e) {
  using W = widget_factory;
  auto& o = e.create_object("soldier_deskill_card");
  o.add_component<rect_transform>().set_center_size({}, {300, 130});
  auto& back = o.add_component<ui_image>();
  back.shape = image_shape::rounded;
  back.tint = {0.86f, 0.84f, 0.78f, 1};
  o.add_component<ui_button>();
  ui_text& name = W::text(e, o, "name", {}, {280, 120}, "", 36);
  name.tint = {0.15f, 0.15f, 0.18f, 1};
  return o;
}

template <class F>
object_template make(std::string name, F f) {
  return {std::move(name), std::function<game_object&(engine&)>(f)};
}
}  // namespace classical_templates_build

// The same weapon pictures as the battle-preparation screen.
const std::array<const char*, classical_templates::arm_count> classical_templates::arm_icons = zhanbei_arm_icons;

classical_templates::classical_templates() {
  using namespace classical_templates_build;
  for (int i = 0; i < enemy_count; ++i)
    enemies[static_cast<size_t>(i)] =
        make("enemy_" + std::to_string(i), [i](engine& e) -> game_object& { return build_enemy(e, i); });
  for (int i = 0; i < soldier_count; ++i)
    soldiers[static_cast<size_t>(i)] =
        make("soldier_" + std::to_string(i), [i](engine& e) -> game_object& { return build_soldier(e, i); });
  for (int i = 0; i < hero_count; ++i)
    bases[static_cast<size_t>(i)] =
        make("mainbase_" + std::to_string(i), [i](engine& e) -> game_object& { return build_base(e, i); });
  for (int i = 0; i < hero_count; ++i)
    heroes[static_cast<size_t>(i)] =
        make("hero_" + std::to_string(i), [i](engine& e) -> game_object& { return build_hero(e, i); });
  for (int i = 0; i < arm_count; ++i) {
    const size_t k = static_cast<size_t>(i);
    has_arm[k] = arm_classes[i] != arm_class::missing;
    if (has_arm[k])
      arms[k] = make("arm_" + std::to_string(i), [i](engine& e) -> game_object& { return build_arm(e, i); });
    has_launcher[k] = needs_launcher(i);
    if (has_launcher[k])
      launchers[k] = make("launcher_" + std::to_string(i), [i](engine& e) -> game_object& {
        return build_projectile(e, "launcher_" + std::to_string(i), launcher_look(i));
      });
  }
  bullet = make("ordinary_bullet", [](engine& e) -> game_object& {
    return build_projectile(e, "ordinary_bullet", {nullptr, {1.0f, 0.92f, 0.55f, 1}, 0.18f, 0.1f});
  });
  explosion = make("rocket_attack_effect", [](engine& e) -> game_object& { return build_explosion(e); });
  impact = make("ordinary_launcher_attack_effect", [](engine& e) -> game_object& { return build_impact(e); });
  soldier_entry = make("soldier_entry", [](engine& e) -> game_object& { return build_soldier_entry(e); });
  soldier_deskill_card =
      make("soldier_deskill_card", [](engine& e) -> game_object& { return build_soldier_deskill_card(e); });
}

const classical_templates& classical_templates::get() {
  static const classical_templates t;
  return t;
}

std::vector<const object_template*> classical_templates::arm_list() const {
  std::vector<const object_template*> out;
  for (size_t i = 0; i < arms.size(); ++i) out.push_back(has_arm[i] ? &arms[i] : nullptr);
  return out;
}

std::vector<const object_template*> classical_templates::launcher_list() const {
  std::vector<const object_template*> out;
  for (size_t i = 0; i < launchers.size(); ++i) out.push_back(has_launcher[i] ? &launchers[i] : nullptr);
  return out;
}
