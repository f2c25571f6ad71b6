/*
 * Holds the recipes for the objects of a survival run: each template pairs a name with a function
 * that creates the object, its components and its children in a given engine. The
 * survivor_templates constructor only stores these recipes, and get() keeps the single library
 * they live in. Templates refer to each other by address: bosses point to their shots, and special
 * weapons fetch their shells or chain link through get() when they are built. The index given to a
 * builder selects a row of its look table and is not checked, so tables, loops and array sizes
 * have to agree.
 */
#include "scenes/survivor_templates.hpp"

#include <string>

#include "combat/thunder_script.hpp"
#include "platform/animator.hpp"
#include "platform/audio_source.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/light2d.hpp"
#include "platform/line_renderer.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/sprite_renderer.hpp"
#include "scenes/sprite_parts.hpp"
#include "survivor/exp_point.hpp"
#include "survivor/launcher_survivor_mode.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_hp_bar.hpp"
#include "survivor/survivor_mode_change_bullet.hpp"
#include "survivor/survivor_mode_exp_circle.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor_combat/survivor_blast_shell.hpp"
#include "survivor_combat/survivor_combat_arm.hpp"

using namespace platform;

namespace {
using T = survivor_templates;

// Calls through these function pointers cannot use default arguments, so each call below spells
// out the full list.
constexpr auto add_icon = &sprite_parts::icon;
constexpr auto add_shape = &sprite_parts::shape;

// ---- characters ----

struct character_look {
  const char* icon;
};
constexpr character_look characters[3] = {{"cowboy-holster"}, {"robot-helmet"}, {"visored-helm"}};

// Expects an index from 0 to 2. The player, its reload bar and its health bar form one tree, so
// the bars move with the character.
game_object& build_player(engine& e, int index) {
  auto& o = e.create_object("player_" + std::to_string(index));
  o.tag = "player";
  o.layer = T::player_layer;
  auto& body = o.add_component<rigidbody2d>();
  body.mass = 3;
  o.add_component<circle_collider2d>().radius = 0.4f;
  // The hit flash changes this sprite's alpha, so it stays white; the icon tells characters apart.
  add_icon(o, characters[index].icon, {1, 1, 1, 1}, 1.0f, 20);
  o.add_component<animator>();
  auto& p = o.add_component<survivor_player>();
  // A bit mask, unlike o.layer above, which takes the plain layer number: layer 7 becomes 1 << 7 =
  // 128.
  p.woods_layer = 1u << T::woods_layer;

  auto& bar = e.create_object("change_bullet_ui", &o);
  bar.set_local_position({0, 0.85f, 0});
  add_shape(bar, sprite_shape::rect, {0.1f, 0.1f, 0.1f, 0.8f}, {2.0f, 0.16f}, 30);
  bar.add_component<survivor_mode_change_bullet>();
  // As wide as the plate but 0.12 high against 0.16, which leaves a dark rim of 0.02 above and
  // below.
  auto& fill = e.create_object("fill", &bar);
  add_shape(fill, sprite_shape::rect, {1.0f, 0.85f, 0.2f, 1}, {2.0f, 0.12f}, 31);
  // The bar starts hidden; survivor_player receives its pointer on the next line and can reach it
  // while it is inactive.
  bar.set_active(false);
  p.change_bullet_ui_gameobject = &bar;
  // The health bar under the feet (hidden by the settings tab's switch).
  auto& hp = e.create_object("hp_bar", &o);
  hp.set_local_position({0, -0.62f, 0});
  add_shape(hp, sprite_shape::rect, {0.1f, 0.1f, 0.1f, 0.75f}, {1.2f, 0.12f}, 30);
  hp.add_component<survivor_hp_bar>();
  auto& hp_fill = e.create_object("fill", &hp);
  add_shape(hp_fill, sprite_shape::rect, {0.4f, 0.85f, 0.35f, 1}, {1.2f, 0.08f}, 31);
  return o;
}

// ---- weapons ----

// A flame of three tongues along the aim, from the muzzle: the weapon scales it to its reach (the
// tongues are laid out for a reach of 1).
void build_flame(engine& e, game_object& o, survivor_combat_arm& a) {
  // The pivot has the same offset as the muzzle in build_arm, so the two have to be moved
  // together.
  auto& pivot = e.create_object("flame", &o);
  pivot.set_local_position({0.45f, 0.05f, 0});
  struct tongue_look {
    float x, length, width;
    color tint;
  };
  // Here x is the middle of a tongue. They cover 0 to 0.6, 0.25 to 0.85 and 0.44 to 1.0,
  // overlapping and ending exactly at the reach of 1; new lengths have to keep that end, or the
  // flame no longer matches the weapon's reach.
  constexpr tongue_look tongues[3] = {{0.3f, 0.6f, 0.22f, {1.0f, 0.75f, 0.2f, 0.9f}},
                                      {0.55f, 0.6f, 0.36f, {1.0f, 0.55f, 0.15f, 0.85f}},
                                      {0.72f, 0.56f, 0.46f, {0.95f, 0.35f, 0.1f, 0.75f}}};
  for (int k = 0; k < 3; ++k) {
    const tongue_look& t = tongues[k];
    auto& tongue = e.create_object("tongue_" + std::to_string(k), &pivot);
    tongue.set_local_position({t.x, 0, 0});
    // The number falls from 29 to 27, so the small bright tongue at the muzzle has the highest.
    add_shape(tongue, sprite_shape::cone, t.tint, {t.length, t.width}, 29 - k);
  }
  pivot.set_active(false);
  a.effect = &pivot;
}

// A beam: a world-space line from the muzzle, with a jagged flash where it ends on a monster.
void build_beam(engine& e, game_object& o, survivor_combat_arm& a, color tint, float width) {
  auto& beam = e.create_object("beam", &o);
  auto& line = beam.add_component<line_renderer>();
  line.width = width;
  line.tint = tint;
  line.sorting_order = 32;
  // Two points, the muzzle and the end of the beam. The line is switched off by itself as well as
  // with its object, so showing the beam concerns both switches.
  line.set_position_count(2);
  line.set_enabled(false);
  sprite_parts::beam_end_flash(e, beam, tint, width, 0.4f);
  beam.set_active(false);
  a.effect = &beam;
}

// Adds the combat component and gives it what its style needs. Flames and beams are child objects,
// built hidden and kept in effect; grenades, fireballs and chains get only the address of a
// template to copy from. Other styles get nothing beyond kind.
void dress_special_arm(engine& e, game_object& o, int index, survivor_combat_arm::style kind) {
  auto& a = o.add_component<survivor_combat_arm>();
  a.kind = kind;
  using S = survivor_combat_arm::style;
  switch (kind) {
    case S::flame: build_flame(e, o, a); break;
    case S::beam:
      // Weapon 9 has the wide red beam; any other index of this style gets the thin green one.
      if (index == 9) build_beam(e, o, a, {1.0f, 0.25f, 0.3f, 0.95f}, 0.12f);
      else build_beam(e, o, a, {0.35f, 1.0f, 0.5f, 0.95f}, 0.07f);
      break;
    // Calling get() here is possible because builders run with an engine, after the library
    // exists. Running one inside the library's constructor would enter the initialisation of the
    // same static again.
    case S::grenade: a.shell_perfab = &T::get().grenade_shell; break;
    case S::fireball:
      a.shell_perfab = &T::get().fireball_shell;
      a.burst_radius = 1.3f;
      break;
    case S::chain: a.link_perfab = &T::get().lightning_link; break;
    default: break;
  }
}

// A shell: its shadow on the ground (a grenade's only), its ball (child 0) and its blast (child 1).
game_object& build_shell(engine& e, bool grenade) {
  // The one flag selects the look and the flight together: a grenade has a ground shadow and arcs,
  // a fireball has neither.
  auto& o = e.create_object(grenade ? "grenade_shell" : "fireball_shell");
  if (grenade) add_shape(o, sprite_shape::circle, {0, 0, 0, 0.35f}, {0.45f, 0.22f}, 14);
  auto& ball = e.create_object("ball", &o);
  if (grenade) add_icon(ball, "grenade", {0.7f, 0.75f, 0.5f, 1}, 0.55f, 30);
  else add_icon(ball, "fireball", {1.0f, 0.55f, 0.15f, 1}, 0.7f, 30);
  auto& blast = e.create_object("blast", &o);
  auto& s = add_shape(blast, sprite_shape::circle,
                      grenade ? color{1.0f, 0.7f, 0.3f, 0.75f} : color{1.0f, 0.4f, 0.1f, 0.75f}, {1, 1}, 29);
  // Ties the growth of the blast picture to the time the shell shows its burst, so a change of
  // burst_show_time carries over to both.
  s.grow_seconds = survivor_blast_shell::burst_show_time;
  blast.set_active(false);
  auto& shell = o.add_component<survivor_blast_shell>();
  shell.arcing = grenade;
  // The whole shell is built inactive, and its blast is inactive as well, so a copy has to be
  // activated before use and the blast separately when it bursts.
  o.set_active(false);
  return o;
}

// One link of the chain: a pale line that waves and shakes along y, its ends fixed.
game_object& build_link(engine& e) {
  auto& o = e.create_object("lightning_link");
  auto& line = o.add_component<line_renderer>();
  line.width = 0.08f;
  line.tint = {0.75f, 0.85f, 1.0f, 0.95f};
  line.sorting_order = 36;
  auto& t = o.add_component<thunder_script>();
  t.PosSize = 8;
  t._SineScaleY = 0.2f;
  t._RandomSize = 0.03f;
  t._Speed = 12;
  // The script works on the line of its own object, so the line has to be added first and both
  // live equally long.
  t.lineRenderer = &line;
  o.set_active(false);
  return o;
}

// Expects an index from 0 to 12, the range of arm_icons. Each weapon gets the picture, the
// survivor_arm component, the reload sound and a muzzle; only some get a combat style on top.
game_object& build_arm(engine& e, int index) {
  auto& o = e.create_object("arm_" + std::to_string(index));
  add_icon(o, T::arm_icons[static_cast<size_t>(index)], {0.85f, 0.85f, 0.9f, 1}, 0.7f, 21);
  o.add_component<survivor_arm>();
  auto& reload = o.add_component<audio_source>();
  reload.clip = "reload";
  // Made before any flame or beam, so the muzzle is the first child of each weapon.
  auto& muzzle = e.create_object("muzzle", &o);
  muzzle.set_local_position({0.45f, 0.05f, 0});
  survivor_combat_arm::style kind;
  // kind has no value until style_of sets it, so it may be read only when the call returns true.
  if (survivor_combat_arm::style_of(index, kind)) dress_special_arm(e, o, index, kind);
  return o;
}

// ---- monsters ----

struct monster_look {
  const char* name;
  const char* icon;
  color tint;
  float scale;   // template scale (bosses are larger)
  float radius;  // body radius before the scale
  float mass;
};
// The row number is the monster's kind: it becomes survivor_enemy::id and the index in enemies, so
// rows cannot be reordered alone. Rows 4 to 6 are the bosses, which have shots of their own.
constexpr monster_look monsters[7] = {
    {"zombie", "shambling-zombie", {0.55f, 0.8f, 0.45f, 1}, 1.0f, 0.38f, 1},
    {"runner", "spider-face", {0.85f, 0.45f, 0.35f, 1}, 0.9f, 0.36f, 0.8f},
    {"maw", "worm-mouth", {0.7f, 0.4f, 0.75f, 1}, 1.1f, 0.4f, 1.3f},
    {"armored_beast", "armadillo", {0.6f, 0.6f, 0.65f, 1}, 1.2f, 0.42f, 2},
    {"rock_giant", "rock-golem", {0.65f, 0.55f, 0.45f, 1}, 2.2f, 0.42f, 8},
    {"hydra", "hydra", {0.35f, 0.75f, 0.4f, 1}, 2.2f, 0.42f, 8},
    {"lava_lord", "dragon-head", {0.95f, 0.4f, 0.15f, 1}, 2.5f, 0.42f, 10},
};

game_object& build_enemy(engine& e, int kind, const object_template* launcher) {
  const monster_look& look = monsters[kind];
  // The object's name includes the look, as in "enemy_4_rock_giant", while its template is called
  // just "enemy_4".
  auto& o = e.create_object(std::string("enemy_") + std::to_string(kind) + "_" + look.name);
  o.tag = "enemy";
  o.layer = T::enemy_layer;
  // The scale enlarges picture and body together: a rock giant's radius of 0.42 becomes 0.42 * 2.2
  // = 0.924, a runner's 0.36 becomes 0.324.
  o.set_local_scale({look.scale, look.scale, 1});
  auto& body = o.add_component<rigidbody2d>();
  body.mass = look.mass;
  o.add_component<circle_collider2d>().radius = look.radius;
  add_icon(o, look.icon, look.tint, 1.0f, 15);
  o.add_component<animator>();
  auto& m = o.add_component<survivor_enemy>();
  m.id = kind;
  // Null for kinds 0 to 3, which have no shot; kinds 4 to 6 get the address of their boss shot.
  m.launcher = launcher;
  return o;
}

// ---- projectiles ----

game_object& build_projectile(engine& e, const char* name, color tint, float radius, bool from_enemy, bool fenlie,
                              bool with_audio) {
  auto& o = e.create_object(name);
  o.layer = T::projectile_layer;
  auto& body = o.add_component<rigidbody2d>();
  body.mass = 0.05f;
  body.bullet = true;
  auto& c = o.add_component<circle_collider2d>();
  c.radius = radius;
  // A trigger reports what it touches without pushing it, so hits are left to the launcher
  // component.
  c.is_trigger = true;
  // Drawn as a bolt along its flight, so shots read apart from the experience gems.
  add_shape(o, sprite_shape::circle, tint, {radius * 2, radius * 2}, 25).along_motion = true;
  if (with_audio) o.add_component<audio_source>();
  auto& l = o.add_component<launcher_survivor_mode>();
  // Shots of both sides share projectile_layer, so the layer does not tell them apart; this field
  // does.
  l.launcher_from = from_enemy ? game_library::creature_team::enemy : game_library::creature_team::player;
  l.through_num = 0;
  // True for the three boss shots and the player's bullet, false for small_stone, the fragment of
  // the splitting boss shot.
  l.is_fenlie = fenlie;
  l.is_player_audio = false;
  return o;
}

// ---- pickups and effects ----

game_object& build_exp_point(engine& e) {
  auto& o = e.create_object("exp_point");
  o.tag = "exp_point";
  o.layer = T::exp_layer;
  auto& body = o.add_component<rigidbody2d>();
  body.mass = 0.1f;
  auto& c = o.add_component<circle_collider2d>();
  c.radius = 0.22f;
  c.is_trigger = true;
  add_icon(o, "cut-diamond", {0.35f, 0.9f, 1.0f, 1}, 0.42f, 5);
  o.add_component<exp_point>();
  return o;
}

game_object& build_exp_circle(engine& e) {
  auto& o = e.create_object("exp_circle");
  // The same tag as the experience points themselves, so code that looks for one of the two has to
  // go by layer or component as well.
  o.tag = "exp_point";
  o.layer = T::pickup_layer;
  auto& c = o.add_component<circle_collider2d>();
  c.radius = 2.4f;  // a generous magnet: the character cannot stop to sweep up every point
  c.is_trigger = true;
  // Faint: it marks the reach without a ring across the middle of the field.
  add_shape(o, sprite_shape::ring, {0.6f, 0.9f, 1.0f, 0.045f}, {4.8f, 4.8f}, 1);
  o.add_component<animator>();
  auto& circle = o.add_component<survivor_mode_exp_circle>();
  // A child of the circle, so the light travels with it. Its outer radius of 6 reaches well beyond
  // the pickup range of 2.4.
  auto& light_o = e.create_object("player_light", &o);
  auto& light = light_o.add_component<light2d>();
  light.kind = light2d::point;
  light.intensity = 1.0f;
  light.point_light_outer_radius = 6.0f;
  circle.player_light = &light;
  return o;
}

game_object& build_burn(engine& e) {
  auto& o = e.create_object("burn_buff");
  // Only a picture, with no collider or script: nothing in this object ends the effect or deals
  // damage.
  add_icon(o, "flame", {1.0f, 0.55f, 0.1f, 0.9f}, 0.6f, 16);
  return o;
}

game_object& build_attack_effect(engine& e) {
  auto& o = e.create_object("attack_effect");
  // A bare picture like the burn mark, so its lifetime is up to whoever creates it.
  add_icon(o, "bullet-impacts", {1.0f, 0.9f, 0.5f, 1}, 0.5f, 26);
  return o;
}

// ---- scenery ----

struct scenery_look {
  const char* name;
  const char* icon;
  color tint;
  float size;
  float radius;  // solid trunk or stone
};
constexpr scenery_look sceneries[4] = {
    {"pine_tree", "pine-tree", {0.2f, 0.5f, 0.25f, 1}, 1.8f, 0.35f},
    {"oak", "oak", {0.3f, 0.6f, 0.25f, 1}, 1.8f, 0.4f},
    {"rock", "rock", {0.55f, 0.55f, 0.55f, 1}, 1.1f, 0.45f},
    {"dead_wood", "dead-wood", {0.45f, 0.35f, 0.25f, 1}, 1.3f, 0.35f},
};

game_object& build_scenery(engine& e, int index) {
  const scenery_look& look = sceneries[index];
  auto& o = e.create_object(look.name);
  // This is the layer selected by the woods_layer mask in build_player; scenery on another layer
  // would drop out of that mask.
  o.layer = T::woods_layer;
  // The solid part is much smaller than the picture: a pine is 1.8 across but blocks only within
  // 0.35 of its centre, so creatures can pass under the crown.
  o.add_component<circle_collider2d>().radius = look.radius;  // no body of its own: static
  add_icon(o, look.icon, look.tint, look.size, 2);
  return o;
}
}  // namespace

survivor_templates::survivor_templates() {
  // The lambdas here and below capture i by value because they run long after the loop has ended;
  // a reference would dangle.
  for (int i = 0; i < 3; ++i)
    players[static_cast<size_t>(i)] = {"player_" + std::to_string(i),
                                       [i](engine& e) -> game_object& { return build_player(e, i); }};
  for (int i = 0; i < 13; ++i)
    arms[static_cast<size_t>(i)] = {"arm_" + std::to_string(i),
                                    [i](engine& e) -> game_object& { return build_arm(e, i); }};
  boss_shot_aimed = {"boss_shot_4", [](engine& e) -> game_object& {
                       return build_projectile(e, "boss_shot_4", {0.9f, 0.3f, 0.2f, 1}, 0.25f, true, true, false);
                     }};
  boss_shot_fan = {"boss_shot_5", [](engine& e) -> game_object& {
                     return build_projectile(e, "boss_shot_5", {0.5f, 0.9f, 0.3f, 1}, 0.22f, true, true, false);
                   }};
  boss_shot_rock = {"boss_shot_6", [](engine& e) -> game_object& {
                      return build_projectile(e, "boss_shot_6", {1.0f, 0.45f, 0.1f, 1}, 0.32f, true, true, false);
                    }};
  small_stone = {"small_stone_launcher", [](engine& e) -> game_object& {
                   return build_projectile(e, "small_stone_launcher", {0.8f, 0.5f, 0.3f, 1}, 0.16f, true, false, false);
                 }};
  // Indexed by monster kind. The array is local, but the addresses in it are those of members of
  // the library, which outlive the constructor.
  const object_template* boss_shots[7] = {nullptr,          nullptr,        nullptr,        nullptr,
                                          &boss_shot_aimed, &boss_shot_fan, &boss_shot_rock};
  for (int k = 0; k < 7; ++k) {
    // Copies the pointer out of the local array, so the lambda keeps the template's address and
    // not a reference to the array. A copy of the whole library would still point to the shots of
    // the original.
    const object_template* shot = boss_shots[k];
    enemies[static_cast<size_t>(k)] = {std::string("enemy_") + std::to_string(k),
                                       [k, shot](engine& e) -> game_object& { return build_enemy(e, k, shot); }};
  }
  exp_point = {"exp_point", build_exp_point};
  exp_circle = {"exp_circle", build_exp_circle};
  burn_buff = {"burn_buff", build_burn};
  attack_effect = {"attack_effect", build_attack_effect};
  // The player's shot: the only projectile here with from_enemy false, and the only one with an
  // audio source.
  bullet = {"ordinary_launcher", [](engine& e) -> game_object& {
              return build_projectile(e, "ordinary_launcher", {1.0f, 0.9f, 0.35f, 1}, 0.15f, false, true, true);
            }};
  grenade_shell = {"grenade_shell", [](engine& e) -> game_object& { return build_shell(e, true); }};
  fireball_shell = {"fireball_shell", [](engine& e) -> game_object& { return build_shell(e, false); }};
  lightning_link = {"lightning_link", build_link};
  // The object and its template share the name from the table, and the position in scenery equals
  // the row in sceneries.
  for (int i = 0; i < 4; ++i)
    scenery.push_back({sceneries[i].name, [i](engine& e) -> game_object& { return build_scenery(e, i); }});
}

const survivor_templates& survivor_templates::get() {
  // Built on the first call and never moved or changed, so addresses of its members can be kept
  // for the rest of the program, as the weapons and bosses do.
  static const survivor_templates library;
  return library;
}
