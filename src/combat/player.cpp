/*
 * Builds a soldier from its table row, applies the passives of the battle's hero and settles what
 * its death leaves behind. Start-up order matters: the row and the weapon must be in place before
 * hero_start(), which reads and changes them. Most passives write to the soldier's private bonus
 * record, while those of hero 3 go to the record shared by the side and have to be taken back when
 * the soldier leaves. The low-health bonus is checked again at every fixed step.
 */
#include "combat/player.hpp"

#include <stdexcept>

#include "combat/arm.hpp"
#include "combat/battle_port.hpp"
#include "combat/bomb_collision.hpp"
#include "combat/ordinary_gun.hpp"
#include "combat/summon_arm.hpp"
#include "data/solider_textasset.hpp"
#include "data/table_lookup.hpp"
#include "data/talent.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "session/local_manager.hpp"

using namespace platform;
using game_library::creature_team;

namespace {

battle_port& soldier_battle() { return battle_port::current(); }

}  // namespace

void player::start() {
  creature_start();
  set_base_value();
  creat_arm_object();
  // Counted before hero_start(), because hero 1's shield is computed from the number of started
  // soldiers.
  soldier_battle().add_started_soldier();
  hero_start();
}

void player::set_base_value() {
  team = creature_team::player;
  if (!local_manager::instance) throw std::runtime_error("no localization manager in the scene");
  // The cached row itself: a copy of the record would copy its lists too, for every soldier made.
  const std::string& text = local_manager::instance->soldiers_data_textasset;
  const auto rows = game_library::shared_table_rows<game_library::solider_textasset>(text, id, "soldiers_data");
  // The row is picked by position, so the table's order has to match the soldier ids.
  const game_library::solider_textasset& r = (*rows)[static_cast<size_t>(id)];
  creature_name = r.name;
  max_hp = r.max_hp;
  move_speed = r.move_speed;
  hp = final_maxhp();
  world_type = r.world_type;
  soldier_type = r.soldier_type;
  soldier_battle().join_player_side(*this);
}

void player::hero_start() {
  battle_port& gm = soldier_battle();
  const battle_leader l = gm.leader();
  game_library::zengyi& q = private_zengyi;
  switch (l.select_hero) {
    case 0: hero0_start(); break;
    case 1:
      // With a count of 3 the shield is 15, so soldiers that start later get a larger one.
      add_shield(5.0f * static_cast<float>(gm.started_soldiers()));
      if (const arm* a = now_arm.get();
          l.hero_level >= 3 && a && a->small_arm_type == ::small_arm_type::special_weapons)
        q.attack += 0.2f;
      break;
    case 2:
      if (l.hero_level >= 7 && arm_id == 17) {
        q.change_bullet_speed += 0.2f;
        q.attack_speed += 0.2f;
      }
      break;
    case 3: add_hero_shared_bonus(gm, 1); break;
    default: break;
  }
}

void player::hero0_start() {
  battle_port& gm = soldier_battle();
  const int32_t level = gm.leader().hero_level;
  game_library::zengyi& q = private_zengyi;
  arm* a = now_arm.get();
  if (!a) return;
  // The conversion makes the weapon a special one, so the heavy weapon bonuses below no longer
  // apply to it.
  if (arm_id == 16 && level >= 5) convert_to_shell_launcher(gm, *a);
  if (arm_id == 6 && level >= 4) {
    // Reclassified ahead of the heavy check on purpose of order: weapon 6 at level 4 gets its own
    // bonuses and then also the larger magazine share and the 0.5 slowdown.
    a->small_arm_type = ::small_arm_type::heavy_weapons;
    q.attack_value += 2;
    q.crit_pro += 0.1f;
  }
  if (a->small_arm_type == ::small_arm_type::heavy_weapons) {
    q.heavy_weapons_bullet_add += 0.2f;
    q.move_speed -= 0.5f;
    if (arm_id == 7 && level >= 2) {
      q.heavy_weapons_bullet_add_value += 3;
      q.crit += 0.2f;
    }
    if (arm_id == 8) q.attack += 0.1f;
  }
}

// From level 5 the first hero's grenade launchers fire arcing shells, and so does every later
// shot of a weapon 16 in this battle.
void player::convert_to_shell_launcher(battle_port& b, arm& a) {
  a.speed = 30;
  a.arm_type = ::arm_type::howitzer;
  a.small_arm_type = ::small_arm_type::special_weapons;
  a.attack = 10;
  a.attack_speed = 0.5f;
  a.during_time = 1;
  a.crit = 1.5f;
  a.crit_pro = 0.65f;
  // Magazine, reload and spread exist only on guns; the loaded count is set along with the maximum
  // so the weapon starts full.
  if (auto* g = dynamic_cast<ordinary_gun*>(&a)) {
    g->now_bullet_num = 4;
    g->max_bullet_num = 4;
    g->change_bullet_time = 4;
    g->stability = 0;
  }
  b.share_launcher(16, 11);
}

// The third hero's soldiers 7, 5 and 2 raise the whole side while they live.
void player::add_hero_shared_bonus(battle_port& b, int sign) {
  game_library::zengyi& t = b.player_side_zengyi();
  // One formula serves both directions: soldier 7 adds 0.1 to the shared hp bonus with sign 1 and
  // takes 0.1 off with sign -1.
  const float s = static_cast<float>(sign);
  if (id == 7) t.hp += s * 0.1f;
  else if (id == 5) t.recovery_value += s * (b.leader().hero_level < 2 ? 2.0f : 4.0f);
  else if (id == 2) t.attack += s * 0.05f;
}

void player::remove_hero_shared_bonus() {
  battle_port& gm = soldier_battle();
  // Under another hero nothing was added, so subtracting here would push the shared bonus too low.
  if (gm.leader().select_hero == 3) add_hero_shared_bonus(gm, -1);
}

void player::fixed_update() {
  creature::fixed_update();
  hero_run();
}

void player::hero_run() {
  const battle_leader l = soldier_battle().leader();
  if (l.select_hero != 0) return;
  const float t = l.hero_level >= 1 ? 0.35f : 0.2f;
  const float line = t * final_maxhp();
  // The flag makes the bonus count once instead of at every step. With 200 final max hp and level
  // 1 the line is 70: 69 hp turns it on, 71 turns it off, and exactly 70 leaves it as it is.
  if (hp < line && !hero_bool[0]) {
    private_zengyi.attack += 0.2f;
    hero_bool[0] = true;
    return;
  }
  if (hp > line && hero_bool[0]) {
    private_zengyi.attack -= 0.2f;
    hero_bool[0] = false;
  }
}

void player::dead_trigger() {
  battle_port& gm = soldier_battle();
  // The shields are given out before this soldier leaves the side list. The list holds references
  // that may be empty, so each entry is tested.
  if (has_soldier_deskill(game_library::soldier_talent::last_stand))
    for (size_t i = 0; i < gm.player_side().size(); ++i)
      if (creature* c = gm.player_side()[i].get()) c->add_shield(5);
  remove_from_side_list();
  // Only a soldier that holds a population place gives one back; otherwise the count would free a
  // place nobody took.
  if (remove_maxmannum) gm.free_population_place();
  if (solider_dead_effect) {
    game_object* fx = world().instantiate(*solider_dead_effect, owner().position(), 0);
    fx->set_local_scale(owner().local_scale());
    world().destroy(*fx, 0.6666667f);
  }
  summon_arm::destroy_summons_of(*this);
  if (gm.leader().select_hero == 3) hero3_dead();
}

void player::hero3_dead() {
  battle_port& gm = soldier_battle();
  // Taken back first, so the shared attack share of soldier 2 is already gone when its blast is
  // computed below.
  remove_hero_shared_bonus();
  if (id == 7) {
    for (size_t i = 0; i < gm.player_side().size(); ++i)
      if (creature* c = gm.player_side()[i].get(); c && c->soldier_type == game_library::soldier_type::elementers)
        c->private_zengyi.hp_value += 5;
  } else if (id == 2 && gm.leader().hero_level >= 1) {
    const object_template* effect = gm.explosion_template();
    if (!effect) throw std::runtime_error("the battle has no explosion template");
    game_object* o = world().instantiate(*effect, owner().position(), 0);
    auto* b = o->get_component<bomb_collision>();
    if (!b) throw std::runtime_error("explosion template '" + effect->name + "' has no bomb_collision");
    const arm* a = now_arm.get();
    // The blast deals twice the weapon's final attack, so 15 becomes 30; without a weapon it is 0.
    b->attack = a ? 2 * a->final_attack(*this) : 0;
    b->set_owner(*this);
  }
}

void player::reflect(reflector& r) {
  creature::reflect(r);
  r.field("solider_dead_effect", solider_dead_effect);
  r.field("remove_maxmannum", remove_maxmannum);
  r.field("hero_bool", hero_bool);
}
