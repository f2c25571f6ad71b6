/*
 * Heals one ally per cast: to_attack asks choose for the target, works out the amount and shows
 * the optional effect on it.
 */
#include "combat/recovery_magic.hpp"

#include "combat/battle_port.hpp"
#include "combat/creature.hpp"
#include "combat/effect_pool.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"

using namespace platform;
using game_library::creature_team;

creature* recovery_magic::choose(creature& this_creature) {
  const battle_port& gm = battle();
  const auto& allies = this_creature.team == creature_team::enemy ? gm.enemy_side() : gm.player_side();
  creature* choice = nullptr;
  for (const auto& r : allies) {
    creature* k = r.get();
    if (!k) continue;
    // The first living entry is taken even at full health. With 100 of 100 first and 40 of 80
    // second, the second replaces it because 40 is below both 80 and 100.
    if (!choice) choice = k;
    else if (k->hp < k->final_maxhp() && k->hp < choice->hp) choice = k;
  }
  // Catches a first entry that is unhurt and was never replaced.
  if (!choice || !(choice->hp < choice->final_maxhp())) return nullptr;
  return choice;
}

void recovery_magic::to_attack(vec2, creature& this_creature) {
  // The timer restarts before the choice, so a cast that finds nobody still costs the interval.
  arm_timer = 0;
  creature* k = choose(this_creature);
  if (!k) return;
  float amount = final_attack(this_creature);
  if (world().random().value() < final_critpro(this_creature)) amount *= final_crit(this_creature);
  k->add_hp(amount);
  if (heal_effect) effect_pool::show(world(), *heal_effect, {}, heal_effect_seconds, &k->owner());
}

void recovery_magic::reflect(reflector& r) {
  arm::reflect(r);
  r.field("heal_effect", heal_effect);
}
