/*
 * Carries a projectile from its first step or contact to its end, through hits on opposing
 * creatures. Speed, pierce and lifetime come from the owner's weapon while both exist, otherwise
 * from the values in `source`. The one-time setup must precede movement and contact handling, so
 * both call begin() themselves. Stops and hits meet in end_flight(), where `ended_` lets one
 * ending through; a destroyed projectile then makes its blast from on_destroy().
 */
#include "combat/launcher.hpp"

#include "combat/arm.hpp"
#include "combat/battle_port.hpp"
#include "combat/bomb_collision.hpp"
#include "combat/effect_pool.hpp"
#include "combat/ordinary_bullet_object_pool.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "platform/rigidbody2d.hpp"

using namespace platform;
using game_library::creature_team;

namespace {
// The owner's weapon while owner and weapon exist.
arm* launcher_live_arm(const object_ref<creature>& owner) {
  creature* c = owner.get();
  return c ? c->now_arm.get() : nullptr;
}
}  // namespace

void launcher::set_owner(creature& c) {
  this_creature = &c;
  source = c.hit_snapshot();
}

float launcher::owner_speed() const {
  if (arm* a = launcher_live_arm(this_creature)) return a->final_speed(*this_creature);
  return source.final_speed;
}

int32_t launcher::owner_throughnum() const {
  if (arm* a = launcher_live_arm(this_creature)) return a->final_throughnum(*this_creature);
  return source.final_throughnum;
}

float launcher::owner_during_time() const {
  if (arm* a = launcher_live_arm(this_creature)) return a->during_time;
  return source.during_time;
}

bool launcher::is_opposing(creature_team team, const game_object& other) {
  return (team == creature_team::player && other.tag == "enemy") ||
         (team == creature_team::enemy && other.tag == "player");
}

void launcher::set_collider(bool on) {
  // Covers the colliders on this object itself, not those on child objects, and passes over
  // removed ones.
  for (const auto& c : owner().components())
    if (auto* col = dynamic_cast<collider2d*>(c.get()); col && !col->removed()) col->set_enabled(on);
}

// A projectile made in a fixed step meets its first contacts before the engine starts it, so
// this runs at whichever comes first.
void launcher::begin() {
  if (begun_) return;
  begun_ = true;
  this_r = owner().get_component<rigidbody2d>();
  if (collider_timer > 0) set_collider(false);
  through_num = owner_throughnum();
  // A pooled bullet gets no timed destruction, because its lifetime is run by start_pool_return()
  // and the object must survive for reuse.
  if (!is_object_pool) world().destroy(owner(), owner_during_time());
}

void launcher::start() { begin(); }

void launcher::fixed_update() {
  begin();
  // Set again at each step, so a change in the weapon's final speed also reaches projectiles
  // already in flight.
  if (this_r) this_r->set_velocity(director * owner_speed());
  if (collider_timer > 0) {
    // Counts one fixed step of 0.02 s: a timer of 0.05 goes to 0.03, 0.01, then below zero, so the
    // collider comes on in the third step.
    collider_timer -= 0.02f;
    if (collider_timer <= 0) set_collider(true);
  }
}

void launcher::on_trigger_enter(collider2d& other) {
  // Contacts can still arrive after the flight has ended, and they must not hurt anyone.
  if (ended_ || !owner().active_in_hierarchy() || owner().destroy_pending()) return;
  begin();
  if (collider_timer > 0) return;  // switched off: a contact of the step it was made in
  game_object& o = other.owner();
  // An obstacle ends the flight; the same contact is still handled below.
  if (o.layer == 8) end_flight();
  if (!is_opposing(team, o)) return;
  creature* hit = o.get_component_in_parent<creature>();
  if (!hit) return;
  // The difference is the number of creatures already passed. With a pierce of 2 the hits pass 0,
  // 1 and 2, and the third one ends the flight.
  creature::pain(source, *hit, owner_throughnum() - through_num, 0);
  if (through_num <= 0) {
    const arm* a = launcher_live_arm(this_creature);
    const int32_t arm_id = a ? a->id : source.arm_id;
    if (arm_id != 2 && arm_id != 33) impact_effect();
    end_flight();
  } else {
    through_num -= 1;
  }
}

void launcher::impact_effect() {
  const object_template* effect = arm::battle().impact_template();
  if (!effect) throw std::runtime_error("the battle has no bullet impact template");
  effect_pool::show(world(), *effect, owner().position(), 0.25f);
}

void launcher::end_flight() {
  if (ended_) return;
  // Set before the object is handed over, so a second ending of the same flight does nothing.
  ended_ = true;
  if (is_object_pool) object_pool_return();
  else world().destroy(owner());
}

void launcher::object_pool_return() {
  // The pending timer has to go first, or it would later pull the bullet back in the middle of its
  // next flight.
  stop_sequence(return_id_);
  return_id_ = {};
  ended_ = true;
  ordinary_bullet_object_pool::return_object(owner());
}

sequence launcher::object_pool_return_ie() {
  co_await wait_seconds{owner_during_time()};
  ended_ = true;
  // The sequence is finishing by itself, so its id is dropped rather than stopped.
  return_id_ = {};
  ordinary_bullet_object_pool::return_object(owner());
}

void launcher::start_pool_return() {
  // Reopens a reused bullet for contacts. `begun_` stays set, so begin() does not reload the
  // pierce on later flights.
  ended_ = false;
  stop_sequence(return_id_);
  return_id_ = start_sequence(object_pool_return_ie());
}

void launcher::on_destroy() {
  // No blast is made while the world unloads, since it would add new objects to a world being torn
  // down.
  if (!is_object_pool && !world().is_unloading()) explode();
}

// Rockets end in a large blast, shells in one of the template's size, the acid glob (weapon 33)
// in a middle one; other projectiles just vanish.
void launcher::explode() {
  const arm* a = launcher_live_arm(this_creature);
  const ::arm_type family = a ? a->arm_type : source.arm_type;
  const int32_t arm_id = a ? a->id : source.arm_id;
  // Zero means the template keeps its own size, so the scaling below is skipped.
  float scale;
  if (family == ::arm_type::rocket) scale = 12;
  else if (family == ::arm_type::howitzer) scale = 0;
  else if (family == ::arm_type::magic && arm_id == 33) scale = 6;
  else return;
  const object_template* effect = arm::battle().explosion_template();
  if (!effect) throw std::runtime_error("the battle has no explosion template");
  game_object* g = world().instantiate(*effect, owner().position(), 0);
  if (scale > 0) g->set_local_scale({scale, scale, scale});
  if (auto* b = g->get_component<bomb_collision>()) {
    // A living owner is passed itself; after its death the blast works from the stored hit values.
    if (creature* c = this_creature.get()) b->set_owner(*c);
    else b->set_owner(source);
  }
}

void launcher::reflect(reflector& r) {
  r.field("this_r", this_r);
  r.field("director", director);
  r.field("this_creature", this_creature);
  r.field("team", team);
  r.field("through_num", through_num, {0, 1000});
  r.field("is_object_pool", is_object_pool);
  r.field("collider_timer", collider_timer);
}
