/*
 * Runs the player's gun from the table record to the shot. Each frame `update` refreshes the
 * target, turns the gun and then fires or starts a reload, while `fixed_update` advances the shot
 * clock that `gun_attack` sets back to zero. Table values stay as loaded; the `final_*` methods
 * mix in the player's bonuses at every call, so a new bonus counts from the next use. Two flags
 * join the parts: `is_attack_slow` pairs each slow taken from the player with one given back, and
 * `can_change_bullet` holds fire while a reload sequence waits.
 */
#include "survivor/survivor_arm.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/survivor_arm_data_textasset.hpp"
#include "data/table_lookup.hpp"
#include "data/talent.hpp"
#include "platform/animator.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/physics_world.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_joystick.hpp"
#include "survivor/launcher_survivor_mode.hpp"
#include "survivor/ordinary_bullet_object_pool_survivor_mode.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_hud_listener.hpp"
#include "survivor/survivor_mode_change_bullet.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor/survivor_special_arm.hpp"

using namespace platform;
namespace talent = game_library::talent;

// The order matters: `arm_type` is the key of the table lookup, and `player_` must be known before
// `set_arm_value`, because the first magazine is already filled with the player's bonus.
void survivor_arm::start() {
  main_camera = world().main_camera();
  game_manager = world().find_object_of_type<survivor_mode_manager>(true);
  ui_manager = world().find_object_of_type<survivor_hud_listener>(true);
  player_ = owner().get_component_in_parent<survivor_player>();
  if (auto* m = game_manager.get()) arm_type = m->arm_type;
  set_arm_value();
}

void survivor_arm::set_arm_value() {
  survivor_mode_manager* m = game_manager.get();
  if (!m) throw std::runtime_error("the weapon found no run manager");
  auto r = game_library::table_record<game_library::survivor_arm_data_textasset>(
      m->arm_data_textasset, static_cast<int32_t>(arm_type), "arm_data");
  id = r.id;
  arm_name = r.name;
  attack = r.attack;
  attack_speed = r.attack_speed;
  speed = r.speed;
  through_num = r.through_num;
  during_time = r.during_time;
  crit = r.crit;
  crit_pro = r.crit_pro;
  change_bullet_time = r.change_bullet_time;
  stability = r.stability;
  max_bullet_num = r.max_bullet_num;
  // Loading a record also refills the magazine, to the size with bonuses and not the bare table
  // size.
  now_bullet_num = final_bullet_num();
}

// ---- final values ----

const game_library::zengyi& survivor_arm::bonus() const {
  // Stands in when there is no player, so the `final_*` methods give the table values. It is
  // static because a reference to it is returned.
  static const game_library::zengyi none{};
  survivor_player* p = player_.get();
  return p ? p->this_zengyi : none;
}

bool survivor_arm::talent(talent::id talent_id) const {
  survivor_player* p = player_.get();
  return p && p->has_deskill(talent_id);
}

// The flat bonus is added after the percentage and is not scaled by it: attack 10 with +50% and +3
// gives 18.
float survivor_arm::final_attack() const { return bonus().attack_value + attack * (1 + bonus().attack); }

// The cap leaves at least a fifth of the interval: 0.5 s cannot drop below 0.1 s, and a bonus of 1
// or more cannot bring it to zero.
float survivor_arm::final_attack_speed() const { return attack_speed * (1 - std::min(bonus().attack_speed, 0.8f)); }

int32_t survivor_arm::final_throughnum() const { return through_num + bonus().through_num; }

float survivor_arm::final_speed() const { return speed * (1 + bonus().bullet_move_speed); }

// Both talents replace the table value and the bonus outright; with both owned, `perfect_crit`
// wins because it is asked first.
float survivor_arm::final_crit() const {
  if (talent(talent::perfect_crit)) return 3;
  if (talent(talent::crit_or_nothing)) return 2.5f;
  return crit + bonus().crit;
}

float survivor_arm::final_crit_pro() const {
  if (talent(talent::perfect_crit)) return 0.15f;
  return crit_pro + bonus().crit_pro;
}

float survivor_arm::final_during() const { return during_time; }

// Bonuses may narrow the spread down to zero but not past it, which keeps the range in
// `gun_attack` from turning round.
float survivor_arm::final_stability() const { return std::max(0.0f, stability + bonus().stability); }

float survivor_arm::final_change_bullet_speed() const {
  return change_bullet_time / (1 + bonus().change_bullet_speed) - bonus().change_bullet_speed_value;
}

// The cast drops the fraction before the flat rounds are added: 7 rounds with +50% and +2 give 10
// + 2 = 12.
int32_t survivor_arm::final_bullet_num() const {
  const game_library::zengyi& z = bonus();
  return z.light_weapons_bullet_add_value +
         static_cast<int32_t>((1 + z.light_weapons_bullet_add) * static_cast<float>(max_bullet_num));
}

// ---- every frame ----

bool survivor_arm::auto_mode() const {
  survivor_hud_listener* ui = ui_manager.get();
  return ui && ui->auto_attack_on();
}

bool survivor_arm::aims_by_direction() const { return !auto_mode() && world().input().is_android(); }

// A monster that went back to its pool or was culled is no target any more.
game_object* survivor_arm::live_target() const {
  game_object* t = auto_target.get();
  return t && t->active_in_hierarchy() && !t->destroy_pending() ? t : nullptr;
}

// Target first, then rotation, then fire: the shot leaves from the muzzle as turned in this frame,
// towards the same target.
void survivor_arm::update() {
  auto_target_timer += world().time().delta_time;
  // A lost target is replaced at once; a living one is kept for half a second before a nearer
  // monster can take its place.
  if (auto_mode() && (!live_target() || auto_target_timer > 0.5f)) get_auto_target();
  arm_rotate();
  to_attack();
}

void survivor_arm::fixed_update() {
  arm_timer += 0.02f;
  survivor_player* p = player_.get();
  // Gives the slow back once 0.2 s have passed without a shot. `attack_move_slow` has to be the
  // amount that `to_attack` took, or the player's speed would drift with every burst.
  if (arm_timer > 0.2f && is_attack_slow && p) {
    p->this_zengyi.move_speed += p->attack_move_slow;
    is_attack_slow = false;
  }
}

void survivor_arm::get_auto_target() {
  auto_target_timer = 0;
  // With nothing within 100 units there is no target: the aim stays and nothing fires.
  auto_target = search_.find(world().physics(), owner().position().xy(), monster_mask());
}

uint32_t survivor_arm::monster_mask() const {
  const survivor_mode_manager* m = game_manager.get();
  return m ? m->enemy_layer : 0;
}

void survivor_arm::mirror(bool left) {
  survivor_player* p = player_.get();
  if (!p) return;
  const vec3 flip = left ? vec3{-1, 1, 1} : vec3{1, 1, 1};
  p->owner().set_local_scale(flip);
  if (game_object* bar = p->change_bullet_ui_gameobject.get()) bar->set_local_scale(flip);
  if (game_object* circle = p->exp_circle.get()) {
    // The scale itself holds the circle's size, and x may still be negative from an earlier call.
    // Without the absolute value, a second call to the left would flip the circle back to the
    // right.
    const float s = std::fabs(circle->local_scale().x);
    circle->set_local_scale({left ? -s : s, s, 1});
    if (auto* a = circle->get_component<animator>()) a->set_bool("dao", left);
  }
}

void survivor_arm::arm_rotate() {
  const vec2 here = owner().position().xy();
  vec2 aim;
  auto& in = world().input();
  if (auto_mode()) {
    game_object* t = live_target();
    if (!t) return;  // no target: the gun keeps its aim
    aim = t->position().xy();
  } else if (in.is_android()) {
    survivor_hud_listener* ui = ui_manager.get();
    ui_joystick* stick = ui ? ui->aim_stick() : nullptr;
    aim = here + (stick ? stick->direction : vec2{});
  } else {
    camera* cam = main_camera.get();
    if (!cam) return;
    aim = cam->screen_to_world(in.mouse_position).xy();
  }
  mirror(aim.x < here.x);
  // `d` has no sign, so the side comes from `v.y`. Past 90 degrees, the half in which `mirror`
  // flips the player, half a turn is taken off: an aim of (-1, 1) gives d = 135 and a rotation of
  // -45.
  const vec2 v = aim - here;
  const float d = angle_between(v, {1, 0});
  const float e = v.y < 0 ? -d : d;
  owner().set_local_rotation(d > 90 ? e - 180 : e);
}

void survivor_arm::to_attack() {
  auto& in = world().input();
  const bool automatic = auto_mode();
  bool wish;
  if (in.is_android()) {
    survivor_hud_listener* ui = ui_manager.get();
    ui_joystick* stick = ui ? ui->aim_stick() : nullptr;
    const bool pointed = stick && stick->direction.sqr_magnitude() >= 1e-10f;
    // With auto-aim the direction comes from the target, so merely holding the stick is enough; by
    // hand it must be pushed off its centre.
    wish = automatic ? pointed || (stick && stick->is_use_handel) : pointed;
  } else {
    wish = in.get_mouse_button(0) || in.get_action("fire");  // the left button, or the key chosen for it
  }
  // Auto-fire: with auto-aim on, a target in reach is enough.
  if (automatic) {
    survivor_hud_listener* ui = ui_manager.get();
    if (ui && ui->auto_fire_on()) wish = true;
  }
  // The two vetoes come after all the ways of wishing to fire, so that auto-fire cannot shoot
  // during a reload or without a target.
  if (!can_change_bullet) wish = false;
  if (automatic && !live_target()) wish = false;
  // An empty magazine reloads without any fire input. This is reached again in each frame of the
  // reload, where `to_change_bullet` does nothing, and the return keeps the count from going below
  // zero.
  if (now_bullet_num <= 0) {
    to_change_bullet();
    return;
  }
  if (!wish) return;
  survivor_player* p = player_.get();
  // The slow begins with the wish to fire, even while the shot interval is still running; the flag
  // stops it from being taken again each frame.
  if (!is_attack_slow && p) {
    p->this_zengyi.move_speed -= p->attack_move_slow;
    is_attack_slow = true;
  }
  if (arm_timer > final_attack_speed()) {
    // Talent 5: one shot in ten is free.
    if (!talent(talent::free_shot_chance) || world().random().value() > 0.1f) now_bullet_num -= 1;
    // The round is taken before the shot, so `gun_attack` sees a count of 0 on the last one. A
    // free shot with one round left leaves the count at 1 and gets no last-round bonus.
    gun_attack();
  }
}

// The length is not 1: towards a target or the mouse it is the distance. It is zero when there is
// nothing to aim with.
vec2 survivor_arm::fire_direction() const {
  const vec2 here = owner().position().xy();
  auto& in = world().input();
  if (auto_mode()) {
    game_object* t = live_target();
    return t ? t->position().xy() - here : vec2{};
  }
  if (in.is_android()) {
    survivor_hud_listener* ui = ui_manager.get();
    ui_joystick* stick = ui ? ui->aim_stick() : nullptr;
    return stick ? stick->direction : vec2{};
  }
  camera* cam = main_camera.get();
  return cam ? cam->screen_to_world(in.mouse_position).xy() - here : vec2{};
}

void survivor_arm::gun_attack() {
  const vec2 dir = fire_direction();
  float damage = final_attack();
  if (now_bullet_num == 0 && talent(talent::last_round_bonus)) damage *= 1.5f;
  if (id >= 0 && id <= 4) {
    // One random offset turns both the flight direction and the picture, so they agree: a shot
    // aimed at 90 degrees with an offset of -3 flies and points at 87.
    const float spread = final_stability();
    const float a = spread != 0 ? world().random().range_float(-spread, spread) : 0.0f;
    launch(rotate_degrees(dir, a).normalized(), a + signed_angle(dir), during_time, damage, true);
  } else if (survivor_special_arm* s = special()) {
    s->special_attack(*this, dir, damage);
  }
  arm_timer = 0;
}

launcher_survivor_mode& survivor_arm::launch(vec2 director, float rotation, float during, float damage,
                                             bool with_audio) {
  auto* pool = ordinary_bullet_object_pool_survivor_mode::instance;
  if (!pool) throw std::runtime_error("no projectile pool in the scene");
  // The muzzle has to stay the gun's first child; another object put before it would move the
  // point where shots appear.
  const vec3 muzzle = owner().child(0)->position();
  game_object& shot = pool->use_object(muzzle, during, damage, with_audio);
  auto* l = shot.get_component<launcher_survivor_mode>();
  if (!l) throw std::runtime_error("the pooled projectile has no launcher");
  l->director = director;
  shot.set_rotation(rotation);
  return *l;
}

// ---- reload ----

void survivor_arm::to_change_bullet() {
  // A full magazine is left alone, but full means the present final size: 6 of 6 can be reloaded
  // again once a bonus raises the size to 9.
  if (final_bullet_num() != now_bullet_num && can_change_bullet) start_sequence(change_bullet());
}

// Talent 3: every reload slays one monster in play.
void survivor_arm::kill_random_monster() {
  auto monsters = world().find_objects_of_type<survivor_enemy>();
  // A monster culled by distance may still be found until the frame ends. Its step no longer runs,
  // so choosing it would waste the kill.
  monsters.erase(
      std::remove_if(monsters.begin(), monsters.end(), [](survivor_enemy* e) { return e->removed_by_distance(); }),
      monsters.end());
  if (monsters.empty()) return;
  const int32_t pick = world().random().range_int(0, static_cast<int32_t>(monsters.size()) - 1);
  survivor_enemy& e = *monsters[static_cast<size_t>(pick)];
  if (survivor_player* p = player_.get())
    if (survivor_mode_manager* m = p->game_manager.get())  // what health it had left
      m->record_hit({&e.owner(), e.hp, false, &p->owner(), static_cast<int32_t>(damage_source::reload_kill)});
  // Death itself is left to the monster's next fixed step, which handles the drop, the counts and
  // the pool. The hit is recorded before this line because it needs the health still left.
  e.hp = -1;
}

// The reload time is settled at the start, and firing is blocked before the first wait, so a
// second reload cannot start alongside.
sequence survivor_arm::change_bullet() {
  const float t = final_change_bullet_speed();
  can_change_bullet = false;
  if (talent(talent::reload_kills_monster)) kill_random_monster();
  survivor_player* p = player_.get();
  game_object* bar = p ? p->change_bullet_ui_gameobject.get() : nullptr;
  if (bar) {
    bar->set_active(true);
    if (auto* b = bar->get_component<survivor_mode_change_bullet>()) b->timer = t;
  }
  if (auto* a = owner().get_component<audio_source>()) a->play();
  co_await wait_seconds{t};
  // Both are looked up again, since the player or the bar may have gone during the wait and the
  // old pointers would dangle.
  p = player_.get();
  bar = p ? p->change_bullet_ui_gameobject.get() : nullptr;
  if (bar) bar->set_active(false);
  // The size is worked out after the wait, so a magazine bonus gained during the reload already
  // counts.
  now_bullet_num = final_bullet_num();
  can_change_bullet = true;
}

survivor_player* survivor_arm::player() const { return player_.get(); }

survivor_special_arm* survivor_arm::special() const { return owner().get_component<survivor_special_arm>(); }

bool survivor_arm::talent_applies(int32_t talent_id) const {
  const survivor_special_arm* s = special();
  return !s || s->talent_applies(talent_id);
}

float survivor_arm::pierce_damage(float damage, int32_t k) const {
  const float step = talent(talent::pierce_keeps_damage) ? 1.1f : 0.8f;
  // The first monster (k = 0) takes full damage. From 100, the third takes 100 x 0.8 x 0.8 = 64,
  // or 121 with the talent.
  for (int32_t i = 0; i < k; ++i) damage *= step;
  return damage;
}

// Holds the table values and the running state; the final values are absent because they are
// worked out on demand.
void survivor_arm::reflect(platform::reflector& r) {
  r.field("arm_type", arm_type);
  r.field("ui_manager", ui_manager);
  r.field("game_manager", game_manager);
  r.field("auto_target_timer", auto_target_timer);
  r.field("main_camera", main_camera);
  r.field("is_attack_slow", is_attack_slow);
  r.field("auto_target", auto_target);
  r.field("id", id);
  r.field("arm_name", arm_name);
  r.field("attack", attack);
  r.field("attack_speed", attack_speed);
  r.field("speed", speed);
  r.field("through_num", through_num, {0, 1000});
  r.field("during_time", during_time);
  r.field("crit", crit);
  r.field("crit_pro", crit_pro);
  r.field("change_bullet_time", change_bullet_time);
  r.field("stability", stability);
  r.field("max_bullet_num", max_bullet_num, {1, 1000});
  r.field("now_bullet_num", now_bullet_num, {0, 1000});
  r.field("arm_timer", arm_timer);
  r.field("team", team);
  r.field("can_change_bullet", can_change_bullet);
}
