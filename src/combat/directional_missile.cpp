#include "combat/directional_missile.hpp"

#include "combat/cluster_bomb.hpp"
#include "combat/creature.hpp"

using namespace platform;

void directional_missile::gun_to_attack(vec2, creature& this_creature) {
  creature* target = this_creature.target.get();
  if (!target) return;  // nowhere to drop: a hero without a target does not fire
  arm_timer = timer_after_attack;
  cluster_bomb::drop_large_bomb(this_creature, *target);
}
