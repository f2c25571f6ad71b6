/*
 * Fires one barrage: five launchers, one per range, start together with their colliders held off
 * while they fall.
 */
#include "combat/fall_stone.hpp"

#include "combat/creature.hpp"
#include "combat/launcher.hpp"
#include "platform/engine.hpp"

using namespace platform;

// Without a target there is nowhere to aim: nothing falls and the timer stands.
void fall_stone::to_attack(vec2, creature& this_creature) {
  creature* target = this_creature.target.get();
  if (!target) return;
  const vec3 p = target->owner().position();
  random_source& rnd = world().random();
  const vec2 down_right{0.70710677f, -0.70710677f};
  for (const stone_range& r : stone_ranges) {
    const float dx = rnd.range_float(r.dx_min, r.dx_max);
    const float dy = rnd.range_float(r.dy_min, r.dy_max);
    // Starting equally far left and up cancels out along the 45-degree flight, so the path crosses
    // (p.x + dx, p.y + dy).
    launcher& l = creat_launcher(this_creature, {p.x + dx - stone_offset, p.y + dy + stone_offset, 0}, 0);
    aim(l, down_right, 0, this_creature);
    l.collider_timer = stone_safe_time;
  }
  arm_timer = 0;
}
