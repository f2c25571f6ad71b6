#include "survivor/camera_flower.hpp"

#include <algorithm>
#include <exception>

#include "platform/engine.hpp"
#include "platform/reflector.hpp"

using namespace platform;

void camera_flower::tell_battle(bool following) {
  if (have_flower) have_flower(following);
}

void camera_flower::fixed_update() {
  // A failing battle hook costs this step's follow, never the camera.
  try {
    game_object* target = trage_transform.get();
    if (!target) {
      tell_battle(false);
      return;
    }
    // A battle that set the hook hears it on every step, whatever mode the session was in last (a
    // survival run played before the battle leaves it at survivor).
    tell_battle(true);
    follow(*target);
  } catch (const std::exception&) {}
}

void camera_flower::follow(const game_object& target) {
  const float k = std::clamp(speed * world().time().fixed_delta_time, 0.0f, 1.0f);
  const vec3 now = owner().position();
  const vec3 goal = target.position();
  vec3 next{now.x + k * (goal.x - now.x), now.y + k * (goal.y - now.y), 0};
  next.x += x;
  next.y += y;
  next.z = camera_height;
  owner().set_position(next);
}

void camera_flower::reflect(platform::reflector& r) {
  r.field("trage_transform", trage_transform);
  r.field("speed", speed);
  r.field("x", x);
  r.field("y", y);
  r.field("have_flower", have_flower);
}
