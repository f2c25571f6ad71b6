/*
 * Strikes a chain of enemies each step and draws it with reusable link objects. to_attack rebuilds
 * the chain from scratch, makes any links it lacks, shows and places those in use and then deals
 * the damage. Links stay in the world between strikes, so stop_attack has to hide them and
 * on_destroy has to remove them.
 */
#include "combat/thunder_chain.hpp"

#include <stdexcept>

#include "combat/battle_port.hpp"
#include "combat/creature.hpp"
#include "combat/thunder_script.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"

using namespace platform;
using game_library::creature_team;

void thunder_chain::show_link(thunder_script& s, bool show) {
  if (s.owner().active_self() != show) s.owner().set_active(show);
}

void thunder_chain::to_attack(vec2, creature& this_creature) {
  target_transform.clear();
  const battle_port& gm = battle();
  const creature_team other = this_creature.team == creature_team::enemy ? creature_team::player : creature_team::enemy;
  const vec2 here = this_creature.owner().position().xy();
  // The wielder is entry 0, so link i runs from entry i to entry i + 1, and the subtraction below
  // cannot go under zero even with no enemy in reach.
  target_transform.emplace_back(&this_creature);
  gm.get_nearest_creature(here, other, final_throughnum(this_creature), nearest_);
  for (creature* k : nearest_) target_transform.emplace_back(k);
  const size_t links = target_transform.size() - 1;
  // The pool only grows: after a strike with 3 links, one with 5 makes 2 more, and a later one
  // with 2 hides the last 3.
  while (thunder_scripts.size() < links) {
    if (!thunder_perfab) throw std::runtime_error("chain weapon " + std::to_string(id) + " has no link template");
    game_object* g = world().instantiate(*thunder_perfab, {}, 0);
    auto* s = g->get_component<thunder_script>();
    if (!s) {
      world().destroy(*g);
      throw std::runtime_error("link template " + thunder_perfab->name + " has no thunder_script");
    }
    thunder_scripts.emplace_back(s);
  }
  for (size_t i = 0; i < thunder_scripts.size(); ++i)
    if (thunder_script* s = thunder_scripts[i].get()) show_link(*s, i < links);
  for (size_t i = 0; i < links; ++i) {
    thunder_script* s = thunder_scripts[i].get();
    creature* a = target_transform[i].get();
    creature* b = target_transform[i + 1].get();
    if (s && a && b) s->change_position(a->owner().position(), b->owner().position());
  }
  // Starts at 1 to spare the wielder. Each reference is resolved just before its hit, since an
  // earlier hit may have removed that creature.
  for (size_t i = 1; i <= links; ++i)
    if (creature* k = target_transform[i].get()) creature::pain(this_creature, *k, 0, attack / 50);
  // Charged once per step, whatever the number of links, at the same fiftieth as the damage.
  blood_price(this_creature, 1.0f / 50);
}

void thunder_chain::stop_attack() {
  for (const auto& r : thunder_scripts)
    if (thunder_script* s = r.get()) show_link(*s, false);
}

void thunder_chain::on_destroy() {
  if (world().is_unloading()) return;
  for (const auto& r : thunder_scripts)
    if (thunder_script* s = r.get()) world().destroy(s->owner());
  thunder_scripts.clear();
}

void thunder_chain::reflect(reflector& r) {
  arm::reflect(r);
  r.field("thunder_perfab", thunder_perfab);
  r.field("target_transform", target_transform);
  r.field("thunder_scripts", thunder_scripts);
}
