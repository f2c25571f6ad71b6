/*
 * Places the shadow each update from the flight data of the parent's howitzer, and does nothing
 * without one.
 */
#include "scenes/shell_shadow.hpp"

#include <algorithm>

#include "combat/howitzer.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"

using namespace platform;

void shell_shadow::update() {
  game_object* shell = owner().parent();
  const howitzer* h = shell ? shell->get_component<howitzer>() : nullptr;
  if (!h) return;
  const vec3 at = shell->position();
  vec3 ground = at;
  if (h->couldFly) {
    const float t = std::clamp(h->accumulateTime, 0.0f, h->totalTime);
    ground = h->iPos + h->dir * (h->volocityX * t);
  }
  owner().set_position({ground.x, ground.y, at.z});
  // With shrink 0.35, a shell 2 above the line gives 1 / 1.7, about 0.59; a shell below the line
  // counts as height 0.
  const float k = 1 / (1 + shrink * std::max(at.y - ground.y, 0.0f));
  owner().set_local_scale({k, k, 1});
}

void shell_shadow::reflect(reflector& r) { r.field("shrink", shrink, {0, 100}); }
