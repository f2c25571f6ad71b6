/*
 * Turns player input into a hero's shots, movement and facing. Each fixed step handles fire first
 * and then velocity, while arm_rotate turns the weapon and the body from the same aim input. Every
 * input reader picks its source by platform: on Android the on-screen sticks, elsewhere mouse and
 * axes. A missing stick reads as no input.
 */
#include "combat/hero.hpp"

#include <stdexcept>

#include "combat/arm.hpp"
#include "combat/battle_port.hpp"
#include "combat/summon_arm.hpp"
#include "data/hero_textasset.hpp"
#include "data/table_lookup.hpp"
#include "platform/animator.hpp"
#include "platform/camera.hpp"
#include "platform/camera_follow.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/ui_joystick.hpp"
#include "session/local_manager.hpp"

using namespace platform;
using game_library::creature_team;

namespace {

battle_port& hero_battle() { return battle_port::current(); }

}  // namespace

void hero::start() {
  // Body and animation only: no path agent, so no knock-back either.
  this_r = owner().get_component<rigidbody2d>();
  this_a = owner().get_component<animator>();
  this_n = nullptr;
  // Cleared before hero_start adds its bonus, so a repeated start does not stack it.
  private_zengyi = {};
  aims_by_hand = true;
  // Reads arm_id from the hero's row, so it has to run before the weapon is created.
  set_base_value();
  creat_arm_object();
  find_handles();
  show_handles(world().input().is_android());
  hero_start();
}

void hero::set_base_value() {
  team = creature_team::player;
  if (!local_manager::instance) throw std::runtime_error("no localization manager in the scene");
  const auto r =
      game_library::table_record<game_library::hero_textasset>(local_manager::instance->hero_text_asset, id, "hero");
  creature_name = r.name;
  max_hp = r.max_hp;
  move_speed = r.move_speed;
  arm_id = r.arm_id;
  hp = final_maxhp();
  hero_battle().join_player_side(*this);
}

void hero::hero_start() {
  const battle_leader l = hero_battle().leader();
  if (l.select_hero == 2 && l.hero_level > 1) private_zengyi.get_blood += 0.05f;
}

// The battle screen carries the two sticks, hidden; each is known by the pad stick that drives it.
void hero::find_handles() {
  // Handles that are already set are kept; only an empty side is filled, by the first stick found
  // with that pad_side.
  if (left_handle && right_handle) return;
  for (ui_joystick* j : world().find_objects_of_type<ui_joystick>(true)) {
    if (j->pad_side == 0 && !left_handle) left_handle = j;
    if (j->pad_side == 1 && !right_handle) right_handle = j;
  }
}

void hero::show_handles(bool on) {
  for (auto* h : {left_handle.get(), right_handle.get()})
    if (h) h->owner().set_active(on);
}

// ---- input ----

bool hero::fire_input() const {
  const input_state& in = world().input();
  if (in.is_android()) {
    const ui_joystick* j = right_handle.get();
    // The squared length is compared, so a tilt shorter than 0.00001 counts as a released stick.
    return j && j->direction.sqr_magnitude() >= 1e-10f;
  }
  return in.get_mouse_button(0);
}

vec2 hero::aim_input() const {
  const input_state& in = world().input();
  if (in.is_android()) {
    const ui_joystick* j = right_handle.get();
    return j ? j->direction : vec2{};
  }
  // Whole-number halves: a canvas 1921 wide gives 960, not 960.5. On a 1920 by 1080 canvas a
  // pointer at (1160, 540) aims (200, 0), straight right.
  const int half_w = static_cast<int>(canvas_width) / 2;
  const int half_h = static_cast<int>(canvas_height) / 2;
  return in.mouse_position - vec2{static_cast<float>(half_w), static_cast<float>(half_h)};
}

vec2 hero::move_input() const {
  const input_state& in = world().input();
  if (in.is_android()) {
    const ui_joystick* j = left_handle.get();
    return j ? j->direction : vec2{};
  }
  return {in.get_axis_raw("Horizontal"), in.get_axis_raw("Vertical")};
}

// ---- per step and per frame ----

void hero::fixed_update() {
  use_handle_attack();
  move();
}

void hero::use_handle_attack() {
  if (fire_input()) {
    // The aim is stored before arm_attack, so the shot goes with this step's direction and not the
    // previous one.
    hand_aim_direction = aim_input();
    arm_attack();
  } else if (arm* a = now_arm.get()) {
    a->stop_attack();
  }
}

void hero::move() {
  vec2 input = move_input();
  // Input is cut to unit length, so a diagonal (1, 1) becomes about (0.71, 0.71) and is no faster
  // than a straight walk; a half-tilted stick also gives full speed.
  input = input.magnitude() > 1e-5f ? input.normalized() : vec2{};
  // A final_movespeed() of 100 gives a velocity of 5. The "move" flag is taken from this result,
  // so a hero with zero speed does not play walking even while a key is held.
  const vec2 v = input * (final_movespeed() / 20);
  if (this_r) this_r->set_velocity(v);
  if (this_a) this_a->set_bool("move", v.sqr_magnitude() >= 1e-10f);
}

void hero::arm_rotate() {
  const vec2 aim = aim_input();
  // Without an aim the weapon keeps its last rotation and the hero faces the way it walks; with no
  // sideways movement the facing stays too.
  if (aim.x == 0 && aim.y == 0) {
    const float h = move_input().x;
    if (h > 0) face(false);
    else if (h < 0) face(true);
    return;
  }
  // Weapon 23 is held at rotation 0 whatever the aim; the body below still turns left or right. An
  // aim straight up or down leaves the facing as it was.
  if (arm* a = now_arm.get()) a->owner().set_rotation(arm_id == 23 ? 0 : weapon_angle(aim));
  if (aim.x < 0) face(true);
  else if (aim.x > 0) face(false);
}

// ---- death ----

void hero::dead_trigger() {
  remove_from_side_list();
  summon_arm::destroy_summons_of(*this);
  if (camera_follow* f = camera_follow::of_main_camera(world())) f->set_follow_target(nullptr);
  // The phone sticks belong to the hero on the field: they go when it goes.
  show_handles(false);
}

void hero::reflect(reflector& r) {
  creature::reflect(r);
  r.field("left_handle", left_handle);
  r.field("right_handle", right_handle);
}
