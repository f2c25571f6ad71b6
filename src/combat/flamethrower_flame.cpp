/*
 * Keeps a list of opposing creatures touching the flame and hurts them in periodic burns. Trigger
 * contacts add and remove entries, and fixed_update() counts steps and calls burn(). Both contact
 * handlers need the owner's team, so find_owner() must have run before a contact can count.
 */
#include "combat/flamethrower_flame.hpp"

#include <algorithm>

#include "combat/flamethrower.hpp"
#include "combat/launcher.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"

using namespace platform;

void flamethrower_flame::find_owner() {
  creature* c = owner().get_component_in_parent<creature>();
  this_creature = c;
  // The held weapon wins if it is a flamethrower; otherwise the one among the flame's parents is
  // taken.
  flamethrower* f = c ? dynamic_cast<flamethrower*>(c->now_arm.get()) : nullptr;
  arm = f ? f : owner().get_component_in_parent<flamethrower>();
}

void flamethrower_flame::start() { find_owner(); }

// A flame shown in a fixed step hears its first contacts before the engine starts it.
void flamethrower_flame::on_trigger_enter(collider2d& other) {
  if (!this_creature) find_owner();
  creature* owner_creature = this_creature.get();
  if (!owner_creature || !launcher::is_opposing(owner_creature->team, other.owner())) return;
  if (creature* c = other.owner().get_component_in_parent<creature>()) target_list.emplace_back(c);
}

void flamethrower_flame::on_trigger_exit(collider2d& other) {
  creature* owner_creature = this_creature.get();
  if (!owner_creature || !launcher::is_opposing(owner_creature->team, other.owner())) return;
  creature* c = other.owner().get_component_in_parent<creature>();
  // Only one entry goes per leaving collider: a creature inside with two colliders still burns
  // once after the first leaves.
  auto it =
      std::find_if(target_list.begin(), target_list.end(), [c](const object_ref<creature>& t) { return t.get() == c; });
  if (it != target_list.end()) target_list.erase(it);
}

// Every fifth step (0.1 s).
void flamethrower_flame::fixed_update() {
  // The timer runs 0 to 4, and the step that finds 4 burns.
  if (timer++ != burn_steps - 1) return;
  burn();
  timer = 0;
}

void flamethrower_flame::burn() {
  creature* attacker = this_creature.get();
  if (attacker)
    for (size_t i = 0; i < target_list.size(); ++i)
      if (creature* c = target_list[i].get()) creature::pain(*attacker, *c, 0, 0);
  // Swept after all hits, so a creature listed twice takes both. Going backwards keeps the
  // unvisited indexes valid after an erase.
  for (size_t i = target_list.size(); i-- > 0;) {
    creature* c = target_list[i].get();
    if (!c || c->hp <= 0) target_list.erase(target_list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void flamethrower_flame::reflect(reflector& r) {
  r.field("this_creature", this_creature);
  r.field("arm", arm);
  r.field("target_list", target_list);
  r.field("timer", timer, {0, 4});
}
