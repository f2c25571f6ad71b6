/*
 * Runs an experience point from creation to pickup or loss. Touching a trigger tagged "exp_point"
 * starts the flight, fixed_update steers it, and touching the player ends it through vanish, which
 * also drops points left too far behind.
 */
#include "survivor/exp_point.hpp"

#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "platform/rigidbody2d.hpp"
#include "survivor/survivor_player.hpp"

using namespace platform;

int32_t exp_point::num = 0;

// The point counts itself while it exists.
void exp_point::awake() {
  body_ = owner().get_component<rigidbody2d>();
  num += 1;
}

void exp_point::fixed_update() {
  survivor_player* p = survivor_player::instance;
  if (!p || gone_) return;
  const vec2 here = owner().position().xy();
  const vec2 target = p->owner().position().xy();
  timer += 0.02f;
  // At 0.02 a step this is reached about every 250 steps; a point more than 25 units away then
  // goes without giving experience.
  if (timer > 5) {
    if (distance(here, target) > lost_distance) vanish();
    timer = 0;
  }
  // Aimed afresh on each step, so the point keeps chasing a moving player.
  if (is_run && body_) body_->set_velocity(direction_towards(here, target) * run_speed);
}

void exp_point::on_trigger_enter(collider2d& other) {
  if (gone_) return;
  const std::string& tag = other.owner().tag;
  if (tag == "exp_point") {
    is_run = true;
  } else if (tag == "player") {
    // Counted once, even if more fixed steps run before the destroy takes effect.
    vanish();
    if (auto* p = other.body_object().get_component<survivor_player>()) p->add_exp();
  }
}

void exp_point::vanish() {
  gone_ = true;
  world().destroy(owner());
}

void exp_point::on_destroy() { num -= 1; }

void exp_point::reflect(platform::reflector& r) {
  r.field("num", num, counter_range);
  r.field("is_run", is_run);
  r.field("timer", timer);
}
