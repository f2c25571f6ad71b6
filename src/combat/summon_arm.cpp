/*
 * Calls up units over time and keeps track of those still alive. to_attack decides how many, and
 * summon_ie creates them one by one, filling in what each needs and blocking the weapon again
 * after each. Units drop out through forget, and re_arm lifts the block once there is room. The
 * list holds object references, so entries can go empty and every reader checks for that.
 */
#include "combat/summon_arm.hpp"

#include <algorithm>
#include <stdexcept>

#include "combat/battle_port.hpp"
#include "combat/creature.hpp"
#include "combat/player_summon.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"

using namespace platform;

void summon_arm::install(const game_library::arm_textasset& r) {
  arm::install(r);
  summon_id = r.summon_id;
  max_summon_num = r.max_summon_num;
}

int32_t summon_arm::living_summons() const {
  int32_t n = 0;
  for (const auto& u : summon_list)
    if (u) ++n;
  return n;
}

// The wolf horn calls up to two at a time, never past its limit; the others one.
void summon_arm::to_attack(vec2 t, creature& this_creature) {
  int32_t num = 1;
  // With a limit of 3 and 2 alive this gives min(1, 2) = 1; with 3 alive it gives 0 and nothing
  // starts.
  if (summon_id == 1) num = std::min(max_summon_num - living_summons(), 2);
  if (num <= 0) return;
  start_sequence(summon_ie(t, object_ref<creature>(&this_creature), num));
}

sequence summon_arm::summon_ie(vec2, object_ref<creature> this_creature, int32_t num) {
  for (int32_t i = 0; i < num; ++i) {
    // Looked up anew for each unit, because the wielder can vanish during the half-second wait;
    // the rest of the units are then not summoned.
    creature* c = this_creature.get();
    if (!c) co_return;
    if (!summon_perfab) throw std::runtime_error("summoning weapon " + std::to_string(id) + " has no summon template");
    game_object* g = world().instantiate(*summon_perfab, c->owner().position() + summon_position, 0);
    auto* unit = g->get_component<player_summon>();
    if (!unit) {
      // The object already exists in the world, so it is removed before the error leaves.
      world().destroy(*g);
      throw std::runtime_error("summon template " + summon_perfab->name + " has no player_summon");
    }
    // Empty entries go before the new one is added, which keeps the list from growing over a long
    // battle.
    std::erase_if(summon_list, [](const object_ref<creature>& u) { return !u; });
    summon_list.emplace_back(unit);
    unit->master = c;
    unit->id = summon_id;
    if (summon_id == 0) unit->can_find = false;
    unit->public_zengyi = &battle().player_side_zengyi();
    // Set inside the loop because re_arm may have lifted the block during the previous wait.
    arm_timer = blocked_timer;
    co_await wait_seconds{0.5f};
  }
}

void summon_arm::re_arm() {
  // Only a negative timer is touched, so an ordinary running interval is never cut short.
  if (living_summons() < max_summon_num && arm_timer < 0) arm_timer = 0;
}

void summon_arm::forget(const creature& unit) {
  // Clears out empty references along with the unit, and does nothing when the unit is not listed.
  std::erase_if(summon_list, [&unit](const object_ref<creature>& u) { return !u || u.get() == &unit; });
}

void summon_arm::destroy_summons() {
  for (const auto& u : summon_list)
    if (creature* k = u.get()) world().destroy(k->owner());
  summon_list.clear();
}

void summon_arm::destroy_summons_of(creature& c) {
  arm* a = c.now_arm.get();
  if (!a) return;
  if (auto* s = dynamic_cast<summon_arm*>(a)) s->destroy_summons();
}

void summon_arm::reflect(reflector& r) {
  arm::reflect(r);
  r.field("summon_perfab", summon_perfab);
  r.field("summon_position", summon_position);
  r.field("summon_id", summon_id);
  r.field("max_summon_num", max_summon_num, {0, 100});
  r.field("summon_list", summon_list);
}
