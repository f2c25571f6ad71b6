#include "combat/flamethrower.hpp"

#include "platform/game_object.hpp"
#include "platform/reflector.hpp"

using namespace platform;

// One bullet per five triggers; the timer keeps it firing on every step while in range.
void flamethrower::to_attack() {
  if (now_bullet_num <= 0) {
    stop_attack();
    return;
  }
  for (game_object* flame : owner().children())
    if (!flame->active_self()) flame->set_active(true);
  if (flame_timer++ == 4) {
    flame_timer = 0;
    now_bullet_num -= 1;
  }
  arm_timer = 1;
}

void flamethrower::stop_attack() {
  for (game_object* flame : owner().children())
    if (flame->active_self()) flame->set_active(false);
}

void flamethrower::reflect(reflector& r) {
  ordinary_gun::reflect(r);
  r.field("flame_timer", flame_timer, {0, 4});
}
