/*
 * Turns a freshly summoned object into a fighting unit and unhooks it again when it ends. The row
 * is picked by `id`, so the summoning weapon must have set that before set_base_value runs. Death
 * and destruction both pass through leave_master, and the second pass is harmless because the unit
 * is then no longer listed.
 */
#include "combat/player_summon.hpp"

#include <stdexcept>

#include "combat/battle_port.hpp"
#include "combat/summon_arm.hpp"
#include "data/summon_textasset.hpp"
#include "data/table_lookup.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "session/local_manager.hpp"

using namespace platform;
using game_library::creature_team;

void player_summon::set_base_value() {
  team = creature_team::player;
  if (!local_manager::instance) throw std::runtime_error("no localization manager in the scene");
  const auto r = game_library::table_record<game_library::summon_textasset>(local_manager::instance->summon_textasset,
                                                                            id, "summon");
  creature_name = r.name;
  max_hp = r.max_hp;
  move_speed = r.move_speed;
  // Starts at the final maximum, the same figure recovery_magic measures wounds against.
  hp = final_maxhp();
  world_type = r.world_type;
  summon_type = r.summon_type;
  arm_id = r.arm_id;
  battle_port::current().join_player_side(*this);
}

void player_summon::leave_master() {
  // The master may already be gone, or may now hold a weapon of another kind; either way there is
  // no list to leave.
  creature* m = master.get();
  if (!m) return;
  if (arm* a = m->now_arm.get())
    if (auto* s = dynamic_cast<summon_arm*>(a)) s->forget(*this);
}

// None of a soldier's death effects: it only leaves its master's list.
void player_summon::dead_trigger() { leave_master(); }

// Destroyed by death or with its master: it leaves `players` (and the list, if still there).
void player_summon::on_destroy() {
  if (world().is_unloading()) return;
  leave_master();
  remove_from_side_list();
}

void player_summon::reflect(reflector& r) {
  player::reflect(r);
  r.field("master", master);
  r.field("summon_type", summon_type);
}
