/*
 * Flies a reusable shell to its burst and deals the damage there. throw_to or fly sets the flight
 * and passes through launch, which resets the timers and switches the object on; fixed_update then
 * moves it until burst, shows the blast for a moment and switches it off, which makes busy false
 * and the shell free again. Damage and radius are fixed at launch, while the gun's monster mask
 * and player are looked up during the flight and at the burst.
 */
#include "survivor_combat/survivor_blast_shell.hpp"

#include <algorithm>

#include "combat/howitzer.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/physics_world.hpp"
#include "platform/reflector.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_player.hpp"

using namespace platform;

void survivor_blast_shell::launch(survivor_arm& g, vec3 at, float damage, float burst_radius) {
  gun = &g;
  from = at;
  attack = damage;
  radius = burst_radius;
  timer = 0;
  is_burst = false;
  burst_timer = 0;
  owner().set_position(at);
  owner().set_active(true);
  // The last burst left child 1 switched on under the inactive shell, so it would reappear with
  // the new flight if it were not hidden here.
  if (owner().child_count() > 1) owner().child(1)->set_active(false);
}

void survivor_blast_shell::throw_to(survivor_arm& g, vec3 at, vec3 to, float time, float damage, float burst_radius) {
  arcing = true;
  const vec3 span = to - at;
  const float distance = span.magnitude();
  // A throw onto its own starting point has no direction; the zero vector avoids a division by
  // zero and keeps the shell in place until its time is up.
  dir = distance > 1e-5f ? span * (1 / distance) : vec3{};
  flight_time = time;
  throw_speed = howitzer::throw_speeds(distance, time);
  launch(g, at, damage, burst_radius);
  show_ball(true, 0);
}

void survivor_blast_shell::fly(survivor_arm& g, vec3 at, vec2 d, float fly_speed, float life, float damage,
                               float burst_radius) {
  arcing = false;
  // Has to be a unit vector, because each step multiplies it by the speed; a longer one would make
  // the fireball faster.
  dir = {d.x, d.y, 0};
  speed = fly_speed;
  during = life;
  launch(g, at, damage, burst_radius);
  show_ball(true, 0);
}

void survivor_blast_shell::show_ball(bool show, float height) {
  if (owner().child_count() == 0) return;
  game_object* ball = owner().child(0);
  if (ball->active_self() != show) ball->set_active(show);
  ball->set_local_position({0, height, 0});
}

void survivor_blast_shell::awake() {
  hits_.reserve(burst_room);
  struck_.reserve(burst_room);
}

void survivor_blast_shell::fixed_update() {
  if (is_burst) {
    burst_timer += 0.02f;
    // At 0.02 a step the blast stays for about 15 steps.
    if (burst_timer >= burst_show_time) owner().set_active(false);
    return;
  }
  timer += 0.02f;
  if (arcing) {
    // Held at the flight time so the last step cannot overshoot: with 0.25 seconds, step 13
    // reaches 0.26 but is placed as at 0.25. The position is worked out from the start each time,
    // so rounding does not add up.
    const float t = std::min(timer, flight_time);
    owner().set_position(from + dir * (throw_speed.x * t));
    show_ball(true, howitzer::arc_height(throw_speed.y, t));
    // A thrown shell bursts by time alone and passes over monsters on its way.
    if (timer >= flight_time) burst();
    return;
  }
  owner().set_position(owner().position() + dir * (speed * 0.02f));
  const survivor_arm* g = gun.get();
  // With the gun gone the mask is 0 and the fireball flies until its time is up.
  world().physics().overlap_circle_all(owner().position().xy(), contact_radius, g ? g->monster_mask() : 0, hits_);
  const bool touched =
      std::any_of(hits_.begin(), hits_.end(), [](collider2d* c) { return survivor_enemy::live_behind(*c); });
  if (touched || timer >= during) burst();
}

// Every monster inside takes the burst once, whatever number of colliders it has.
void survivor_blast_shell::burst() {
  // From here fixed_update only counts down the blast, so one flight bursts once.
  is_burst = true;
  burst_timer = 0;
  show_ball(false, 0);
  if (owner().child_count() > 1) {
    game_object* blast = owner().child(1);
    blast->set_local_scale({radius * 2, radius * 2, 1});  // its sprite grows to this as it is shown
    blast->set_active(true);
  }
  survivor_arm* g = gun.get();
  survivor_player* p = g ? g->player() : nullptr;
  // Without a gun or player the blast is still shown but hurts nothing.
  if (!p) return;
  world().physics().overlap_circle_all(owner().position().xy(), radius, g->monster_mask(), hits_);
  std::vector<survivor_enemy*>& done = struck_;
  done.clear();
  for (collider2d* c : hits_) {
    survivor_enemy* e = survivor_enemy::live_behind(*c);
    // A monster with two colliders appears twice in hits_; the second is dropped here. Damage
    // begins only after this list is complete.
    if (!e || std::find(done.begin(), done.end(), e) != done.end()) continue;
    done.push_back(e);
  }
  for (survivor_enemy* e : done) {
    p->pain_enemy(*e, attack);
    if (burns) e->ignite();
  }
}

void survivor_blast_shell::reflect(reflector& r) {
  r.field("gun", gun);
  r.field("arcing", arcing);
  r.field("burns", burns);
  r.field("attack", attack);
  r.field("radius", radius);
  r.field("contact_radius", contact_radius);
  r.field("from", from);
  r.field("dir", dir);
  r.field("speed", speed);
  r.field("during", during);
  r.field("flight_time", flight_time);
  r.field("throw_speed", throw_speed);
  r.field("timer", timer);
  r.field("is_burst", is_burst);
  r.field("burst_timer", burst_timer);
}
