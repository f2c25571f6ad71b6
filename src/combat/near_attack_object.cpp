#include "combat/near_attack_object.hpp"

#include "combat/arm.hpp"
#include "combat/launcher.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"

using namespace platform;

void near_attack_object::set_owner(creature& c) {
  this_creature = &c;
  source = c.hit_snapshot();
}

// The colossus hammer swings twice as wide.
void near_attack_object::start() {
  creature* c = this_creature.get();
  const ::arm* a = c ? c->now_arm.get() : nullptr;
  if (a && a->id == 38) {
    const vec3 s = owner().local_scale();
    owner().set_local_scale({2 * s.x, 2 * s.y, 2});
  }
}

// A hit area below the weapon stays at the weapon's origin, except on creature 1 (the stealthy
// dagger). One that is the weapon object itself is left where the swing puts it: pinned to its
// local origin, a leaping weapon (detached for its swing) would sit on the world's origin.
void near_attack_object::update() {
  if (owner().get_component<::arm>()) return;
  const creature* c = this_creature.get();
  if (!c || c->id != 1) owner().set_local_position({0, 0, 0});
}

// A hit on a creature that is being removed is passed over.
void near_attack_object::on_trigger_enter(collider2d& other) {
  creature* c = this_creature.get();
  if (!c) return;
  if (!source.attacker) source = c->hit_snapshot();
  if (!launcher::is_opposing(c->team, other.owner())) return;
  creature* hit = other.owner().get_component_in_parent<creature>();
  if (!hit) return;
  try {
    creature::pain(source, *hit, 0, 0);
  } catch (const std::exception&) {}
}

void near_attack_object::reflect(reflector& r) { r.field("this_creature", this_creature); }
