/*
 * Drains a reload bar: fixed_update() counts timer down, and update() draws the share of max_value
 * that is left on the first child.
 */
#include "survivor/survivor_mode_change_bullet.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine.hpp"
#include "platform/reflector.hpp"

using namespace platform;

void survivor_mode_change_bullet::start() { max_value = timer; }

void survivor_mode_change_bullet::fixed_update() { timer -= 0.02f; }

float survivor_mode_change_bullet::fill() const {
  const float r = timer / max_value;
  return std::isnan(r) ? 0.0f : std::clamp(r, 0.0f, 1.0f);
}

void survivor_mode_change_bullet::update() {
  const float r = fill();
  if (owner().child_count() > 0) {
    game_object* bar = owner().child(0);
    bar->set_local_scale({r, 1, 1});
    // At r = 0.25 the child sits at -0.75, so a bar one unit to each side keeps its left edge at
    // -1.
    bar->set_local_position({-(1 - r), 0, 0});
  }
  owner().set_local_scale({owner().local_scale().x, 1, 1});
}

void survivor_mode_change_bullet::reflect(platform::reflector& r) {
  r.field("timer", timer);
  r.field("max_value", max_value);
}
