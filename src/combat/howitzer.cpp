/*
 * Replaces the launcher's straight flight with a computed arc. begin_flight() fixes start, landing
 * point and both speeds once, and each fixed step places the shell from the time flown. The
 * inherited lifetime later destroys it, which sets off the launcher's blast.
 */
#include "combat/howitzer.hpp"

#include "combat/arm.hpp"
#include "combat/creature.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "platform/rigidbody2d.hpp"

using namespace platform;

// The wielder's target when none was given; a wielder without one (a hero) throws the weapon's
// range along the aim.
void howitzer::begin_flight() {
  // Both start() and fixed_update() call this; the flag keeps a later call from restarting the
  // arc.
  if (flight_set_) return;
  flight_set_ = true;
  begin();
  creature* owner_creature = this_creature.get();
  if (!target && owner_creature) target = owner_creature->target;
  const vec3 here = owner().position();
  if (creature* t = target.get()) {
    targetPos = t->owner().position();
  } else {
    const arm* a = owner_creature ? owner_creature->now_arm.get() : nullptr;
    const float range = a ? a->attack_range : 0;
    targetPos = here + vec3{director.x * range, director.y * range, 0};
  }
  // Same time as the lifetime begin() has just set, so landing and blast fall together.
  totalTime = owner_during_time();
  couldFly = true;
  accumulateTime = 0;
  iPos = here;
  const vec3 to = targetPos - here;
  const float distance = to.magnitude();
  dir = distance > 1e-5f ? to * (1 / distance) : vec3{};
  const vec2 v = throw_speeds(distance, totalTime);
  volocityX = v.x;
  volocityY = v.y;
}

vec2 howitzer::throw_speeds(float distance, float total_time) {
  // For 10 units in 2 s this gives 5 along the line and 9.8 up: height 4.9 at 1 s and 0 at 2 s.
  return {total_time > 0 ? distance / total_time : 0, total_time * half_gravity};
}

void howitzer::start() { begin_flight(); }

void howitzer::fixed_update() {
  begin_flight();
  // The position is set directly, so the body must not add movement of its own.
  if (this_r) this_r->set_velocity({});
  // The launcher's own step is not called here, so the collider countdown is repeated.
  if (collider_timer > 0) {
    collider_timer -= 0.02f;
    if (collider_timer <= 0) set_collider(true);
  }
  if (!couldFly) return;
  accumulateTime += 0.02f;
  const float t = accumulateTime;
  if (t < totalTime) {
    owner().set_position(iPos + dir * (volocityX * t) + vec3{0, 1, 0} * arc_height(volocityY, t));
  } else {
    // From here the shell keeps the position of its last flying step.
    couldFly = false;
  }
}

void howitzer::reflect(reflector& r) {
  launcher::reflect(r);
  r.field("totalTime", totalTime);
  r.field("volocityY", volocityY);
  r.field("volocityX", volocityX);
  r.field("accumulateTime", accumulateTime);
  r.field("targetPos", targetPos);
  r.field("couldFly", couldFly);
  r.field("dir", dir);
  r.field("iPos", iPos);
  r.field("target", target);
}
