#include "survivor_combat/survivor_combat_arm.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "combat/flamethrower_flame.hpp"
#include "combat/shotgun.hpp"
#include "combat/thunder_script.hpp"
#include "data/talent.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/line_renderer.hpp"
#include "platform/physics_world.hpp"
#include "platform/reflector.hpp"
#include "survivor/launcher_survivor_mode.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor_combat/survivor_blast_shell.hpp"

using namespace platform;
namespace talent = game_library::talent;

bool survivor_combat_arm::style_of(int32_t arm, style& out) {
  static constexpr style styles[8] = {style::heavy_gun, style::flame, style::grenade,  style::shotgun,
                                      style::beam,      style::beam,  style::fireball, style::chain};
  if (arm < 5 || arm > 12) return false;
  out = styles[arm - 5];
  return true;
}

// Talents that would do nothing on a weapon are not offered with it: a flame, a burst or a beam
// has no bullet to pierce, enlarge or touch experience with.
bool survivor_combat_arm::talent_applies(int32_t id) const {
  const bool bullets = kind == style::heavy_gun || kind == style::shotgun;
  switch (id) {
    case talent::experience_pull: return bullets;
    case talent::pierce_keeps_damage:
    case talent::armor_piercer: return kind != style::flame && kind != style::grenade && kind != style::fireball;
    case talent::big_bullets: return kind != style::flame && kind != style::beam && kind != style::chain;
    default: return true;
  }
}

float survivor_combat_arm::spread_angle(float spread) {
  return spread != 0 ? world().random().range_float(-spread, spread) : 0.0f;
}

void survivor_combat_arm::special_attack(survivor_arm& gun, vec2 direction, float damage) {
  struck_.clear();
  idle_timer = 0;
  if (direction.sqr_magnitude() < 1e-10f) return;
  switch (kind) {
    case style::heavy_gun: fire_heavy_gun(gun, direction, damage); break;
    case style::shotgun: fire_shotgun(gun, direction, damage); break;
    case style::flame: fire_flame(gun, direction, damage); break;
    case style::beam: fire_beam(gun, direction, damage); break;
    case style::grenade:
    case style::fireball: fire_shell(gun, direction, damage); break;
    case style::chain: fire_chain(gun, direction, damage); break;
  }
}

// A bullet of the heavy gun or a pellet: once stopped it waits for the pool out of the broad phase.
void survivor_combat_arm::launch(survivor_arm& gun, vec2 d, float rotation, float damage, bool with_audio) {
  gun.launch(d, rotation, gun.during_time, damage, with_audio).park_body_off = true;
}

// The plain gun's shot, its spread growing from a fifth to all of it as the barrel heats.
void survivor_combat_arm::fire_heavy_gun(survivor_arm& gun, vec2 d, float damage) {
  const float a = spread_angle(gun.final_stability() * (0.2f + 0.8f * heat));
  launch(gun, rotate_degrees(d, a).normalized(), a + signed_angle(d), damage, true);
  heat = std::min(1.0f, heat + heat_per_shot);
}

// The battle shotgun's fan, as wide as twice the spread; one firing sound a volley.
void survivor_combat_arm::fire_shotgun(survivor_arm& gun, vec2 d, float damage) {
  const survivor_player* p = gun.player();
  const int32_t n = std::max(1, pellet_num + (p ? p->this_zengyi.fire_num : 0));
  const float fan = 2 * gun.final_stability();
  for (int32_t i = 0; i < n; ++i) {
    const float a = shotgun::pellet_offset(i, n, fan);
    launch(gun, rotate_degrees(d, a).normalized(), a + signed_angle(d), damage, i == 0);
  }
}

// The flame burns like the battle's, every fifth step: what stands in the cone in front of the muzzle
// then takes the damage of every shot since the last burn and is set burning. Shots between two
// burns only feed it, so a flame at its fire-rate cap costs no more than a slow one.
void survivor_combat_arm::fire_flame(survivor_arm& gun, vec2 d, float damage) {
  flame_damage += damage;
  flame_aim = d;
  const float reach = gun.final_speed() * gun.final_during();
  const float half = std::max(flame_width, gun.final_stability());
  if (game_object* fx = effect.get()) fx->set_local_scale({reach, reach * std::min(2.0f, half / 25), 1});
  show_effect(true);
  if (burn_timer >= flamethrower_flame::burn_steps) burn_flame(gun);
}

void survivor_combat_arm::burn_flame(survivor_arm& gun) {
  const vec2 from = gun.owner().child(0)->position().xy();
  const float reach = gun.final_speed() * gun.final_during();
  const float half = std::max(flame_width, gun.final_stability());
  const vec2 aim = flame_aim.normalized();
  struck_.clear();
  world().physics().overlap_circle_all(from, reach, gun.monster_mask(), hits_);
  // The cone test first: it is cheaper than finding the monster behind a collider.
  for (collider2d* c : hits_) {
    const vec2 to = c->body_object().position().xy() - from;
    if (to.sqr_magnitude() > 0.36f && angle_between(to, aim) > half) continue;
    survivor_enemy* e = survivor_enemy::live_behind(*c);
    if (!e || std::find(struck_.begin(), struck_.end(), e) != struck_.end()) continue;
    struck_.push_back(e);
  }
  strike(gun, flame_damage);
  flame_damage = 0;
  burn_timer = 0;
}

// The battle beam's pass-through cast along the aim (deviating by the spread): it passes as many
// monsters as the pierce allows and stops at the next; each one passed weakens it like a bullet.
void survivor_combat_arm::fire_beam(survivor_arm& gun, vec2 d, float damage) {
  const vec3 muzzle = gun.owner().child(0)->position();
  const vec2 aim = rotate_degrees(d, spread_angle(gun.final_stability())).normalized();
  beam_cast::settings s;
  s.range = gun.final_speed() * gun.final_during();
  s.mask = gun.monster_mask();
  s.limit = gun.final_throughnum();
  cast_.cast(world().physics(), muzzle.xy(), aim, s);
  for (collider2d* c : cast_.passed)
    if (survivor_enemy* e = survivor_enemy::live_behind(*c)) struck_.push_back(e);
  if (cast_.last)
    if (survivor_enemy* e = survivor_enemy::live_behind(*cast_.last)) struck_.push_back(e);
  strike_weakening(gun, damage);
  game_object* fx = effect.get();
  if (!fx) return;
  if (auto* line = fx->get_component<line_renderer>()) {
    line->set_position_count(2);
    line->set_position(0, muzzle);
    line->set_position(1, {cast_.end.x, cast_.end.y, muzzle.z});
  }
  show_effect(true);
  if (fx->child_count() > 0) {
    game_object* flash = fx->child(0);
    flash->set_active(cast_.hit_any);
    flash->set_position({cast_.end.x, cast_.end.y, 0});
  }
}

// A grenade is thrown to the aim point (no farther than its reach); a fireball flies along the aim.
void survivor_combat_arm::fire_shell(survivor_arm& gun, vec2 d, float damage) {
  const vec3 muzzle = gun.owner().child(0)->position();
  const float reach = gun.final_speed() * gun.final_during();
  const survivor_player* p = gun.player();
  const float radius = burst_radius * (1 + (p ? p->this_zengyi.bullet_size : 0));
  const vec2 aim = rotate_degrees(d, spread_angle(gun.final_stability()));
  survivor_blast_shell& shell = free_shell();
  if (kind == style::fireball) {
    shell.burns = true;
    shell.fly(gun, muzzle, aim.normalized(), gun.final_speed(), gun.final_during(), damage, radius);
    return;
  }
  // The aim point is the weapon plus the aim; a stick gives a direction only, and the throw then
  // goes to its full reach.
  const vec2 point = gun.owner().position().xy() + aim;
  vec2 span = point - muzzle.xy();
  if (gun.aims_by_direction() || span.sqr_magnitude() < 1e-6f) span = aim.normalized() * reach;
  const float distance = std::min(span.magnitude(), reach);
  const vec2 to = muzzle.xy() + span.normalized() * distance;
  shell.burns = false;
  shell.throw_to(gun, muzzle, {to.x, to.y, 0}, std::max(0.25f, distance / gun.final_speed()), damage, radius);
}

// From the weapon to the monster nearest the aim point within reach, then on to the nearest monster
// not yet struck within a jump, as many more times as the pierce allows.
void survivor_combat_arm::fire_chain(survivor_arm& gun, vec2 d, float damage) {
  const vec3 here = gun.owner().position();
  const float reach = gun.final_speed() * gun.final_during();
  const float distance = gun.aims_by_direction() ? reach / 2 : d.magnitude();
  const vec2 aim = here.xy() + d.normalized() * std::min(distance, reach);
  const uint32_t mask = gun.monster_mask();
  vec2 at = aim;
  float range = reach;
  vec2 centre = here.xy();
  const int32_t jumps = std::max(0, gun.final_throughnum());
  for (int32_t k = 0; k <= jumps; ++k) {
    world().physics().overlap_circle_all(centre, range, mask, hits_);
    survivor_enemy* best = nullptr;
    float best_d = 1e30f;
    // Only a collider nearer than the best so far needs its monster found.
    for (collider2d* c : hits_) {
      const float dd = (c->body_object().position().xy() - at).sqr_magnitude();
      if (dd >= best_d) continue;
      survivor_enemy* e = survivor_enemy::live_behind(*c);
      if (!e || std::find(struck_.begin(), struck_.end(), e) != struck_.end()) continue;
      best_d = dd, best = e;
    }
    if (!best) break;
    struck_.push_back(best);
    centre = at = best->owner().position().xy();
    range = jump_range;
  }
  links_shown_ = struck_.size();
  for (size_t i = 0; i < links_shown_; ++i) {
    thunder_script& s = link(i);
    const vec3 a = i == 0 ? here : struck_[i - 1]->owner().position();
    s.change_position(a, struck_[i]->owner().position());
    if (!s.owner().active_self()) s.owner().set_active(true);
  }
  for (size_t i = links_shown_; i < links.size(); ++i)
    if (thunder_script* s = links[i].get(); s && s->owner().active_self()) s->owner().set_active(false);
  strike_weakening(gun, damage);
}

// Each monster struck takes the damage weakened by the ones struck before it.
void survivor_combat_arm::strike_weakening(survivor_arm& gun, float damage) {
  for (size_t k = 0; k < struck_.size(); ++k)
    if (survivor_player* p = gun.player())
      p->pain_enemy(*struck_[k], gun.pierce_damage(damage, static_cast<int32_t>(k)));
}

// The fan is asked for from inside a hit, while a shot may still be walking its list of monsters;
// it is fired at the start of the next step.
void survivor_combat_arm::crit_fan(survivor_arm&, vec2 direction, float damage) {
  if (direction.sqr_magnitude() < 1e-10f) return;
  fan_pending_ = true;
  fan_direction_ = direction;
  fan_damage_ = damage;
}

void survivor_combat_arm::fire_fan(survivor_arm& gun) {
  fan_pending_ = false;
  for (int i = -1; i <= 1; ++i)
    special_attack(gun, rotate_degrees(fan_direction_, 15.0f * static_cast<float>(i)), fan_damage_);
}

void survivor_combat_arm::strike(survivor_arm& gun, float damage) {
  survivor_player* p = gun.player();
  if (!p) return;
  for (survivor_enemy* e : struck_) {
    p->pain_enemy(*e, damage);
    e->ignite();
  }
}

survivor_blast_shell& survivor_combat_arm::free_shell() {
  for (const auto& r : shells)
    if (survivor_blast_shell* s = r.get(); s && !s->busy()) return *s;
  if (!shell_perfab) throw std::runtime_error("weapon " + owner().name + " has no shell template");
  game_object* g = world().instantiate(*shell_perfab, owner().position(), 0);
  auto* s = g->get_component<survivor_blast_shell>();
  if (!s) {
    world().destroy(*g);
    throw std::runtime_error("shell template " + shell_perfab->name + " has no survivor_blast_shell");
  }
  shells.emplace_back(s);
  return *s;
}

thunder_script& survivor_combat_arm::link(size_t i) {
  while (links.size() <= i) {
    if (!link_perfab) throw std::runtime_error("weapon " + owner().name + " has no lightning link template");
    game_object* g = world().instantiate(*link_perfab, {}, 0);
    auto* s = g->get_component<thunder_script>();
    if (!s) {
      world().destroy(*g);
      throw std::runtime_error("link template " + link_perfab->name + " has no thunder_script");
    }
    links.emplace_back(s);
  }
  thunder_script* s = links[i].get();
  if (!s) throw std::runtime_error("a lightning link of " + owner().name + " is gone");
  return *s;
}

void survivor_combat_arm::show_effect(bool show) {
  game_object* fx = effect.get();
  if (!fx) return;
  if (fx->active_self() != show) fx->set_active(show);
  if (auto* line = fx->get_component<line_renderer>(); line && line->enabled() != show) line->set_enabled(show);
}

// Flames, beams and lightning go out a moment after the last shot; the heavy gun cools.
void survivor_combat_arm::fixed_update() {
  if (fan_pending_)
    if (survivor_arm* gun = owner().get_component<survivor_arm>()) fire_fan(*gun);
  idle_timer += 0.02f;
  if (burn_timer < flamethrower_flame::burn_steps) ++burn_timer;
  if (flame_damage > 0 && burn_timer >= flamethrower_flame::burn_steps)
    if (survivor_arm* gun = owner().get_component<survivor_arm>()) burn_flame(*gun);
  if (idle_timer > cool_time) heat = 0;
  if (idle_timer <= show_time) return;
  if (effect && effect->active_self()) show_effect(false);
  if (links_shown_ > 0) {
    for (const auto& r : links)
      if (thunder_script* s = r.get(); s && s->owner().active_self()) s->owner().set_active(false);
    links_shown_ = 0;
  }
}

void survivor_combat_arm::on_destroy() {
  if (world().is_unloading()) return;
  for (const auto& r : shells)
    if (survivor_blast_shell* s = r.get()) world().destroy(s->owner());
  for (const auto& r : links)
    if (thunder_script* s = r.get()) world().destroy(s->owner());
  shells.clear();
  links.clear();
}

void survivor_combat_arm::reflect(reflector& r) {
  r.field("kind", kind);
  r.field("pellet_num", pellet_num, {0, 100});
  r.field("heat", heat);
  r.field("heat_per_shot", heat_per_shot);
  r.field("cool_time", cool_time);
  r.field("idle_timer", idle_timer);
  r.field("show_time", show_time);
  r.field("burst_radius", burst_radius);
  r.field("jump_range", jump_range);
  r.field("flame_width", flame_width);
  r.field("flame_damage", flame_damage);
  r.field("burn_timer", burn_timer, {0, 5});
  r.field("flame_aim", flame_aim);
  r.field("effect", effect);
  r.field("shell_perfab", shell_perfab);
  r.field("link_perfab", link_perfab);
  r.field("shells", shells);
  r.field("links", links);
}
