/*
 * Fills an enemy from its table row when it starts and settles what its death brings: gold, child
 * enemies, a blast, or a mix chosen by id. Table rows are looked up through the localization
 * manager, while joining the side, gold and new creatures go through the current battle_port. The
 * splits and the blast are reached from dead_trigger, which first takes the enemy off its side's
 * list.
 */
#include "combat/enemy.hpp"

#include <array>
#include <stdexcept>
#include <string>

#include "combat/battle_port.hpp"
#include "combat/bomb_collision.hpp"
#include "data/enemy_textasset.hpp"
#include "data/table_lookup.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "session/local_manager.hpp"

using namespace platform;
using game_library::creature_team;

namespace {

battle_port& enemy_battle() { return battle_port::current(); }

const local_manager& tables() {
  if (!local_manager::instance) throw std::runtime_error("no localization manager in the scene");
  return *local_manager::instance;
}

// Split children stand next to the base, which is at the world origin.
constexpr std::array<vec2, 6> split_places{vec2{1, -1}, vec2{-1, -1}, vec2{0, -1}, vec2{1, 1}, vec2{-1, 1}, vec2{0, 1}};

}  // namespace

void enemy::start() {
  creature_start();
  set_base_value();
  creat_arm_object();
}

void enemy::set_base_value() {
  team = creature_team::enemy;
  // The row is fetched anew for this id. max_hp has to be set before hp, which starts at
  // final_maxhp(), and joining the side comes last, so that the enemy is listed with its values
  // already filled in.
  const auto r =
      game_library::table_record<game_library::enemy_textasset>(tables().enemys_data_textasset, id, "enemys_data");
  creature_name = r.name;
  max_hp = r.max_hp;
  hp = final_maxhp();
  move_speed = r.move_speed;
  reward_money = r.reward_money;
  enemy_type = r.enemy_type;
  quanzhi = r.quanzhi;
  race = r.race;
  enemy_battle().join_enemy_side(*this);
}

void enemy::dead_trigger() {
  battle_port& gm = enemy_battle();
  remove_from_side_list();
  gm.add_glod_coin(reward_money);
  // The random draw is made only when the skill check holds. An enemy worth 3 gold then pays 5 in
  // about one death in twenty, else 3.
  if (has_soldier_deskill(4) && world().random().value() < 0.05f) gm.add_glod_coin(2);
  switch (id) {
    // Three children of kind 6 with weapon 34, at the first three split places: (1, -1), (-1, -1)
    // and (0, -1).
    case 5: split(6, 34); break;
    case 7:
      dead_bomb(10);
      split(8, 36);
      break;
    // Kind 8 is what kind 7 splits into; it bursts but does not split, so that chain ends here.
    case 8: dead_bomb(10); break;
    case 9: slime_split(); break;
    default: break;
  }
}

void enemy::split(int32_t child_id, int32_t child_arm_id) {
  battle_port& gm = enemy_battle();
  for (size_t i = 0; i < 3; ++i) gm.creat_creature(child_id, creature_team::enemy, split_places[i], child_arm_id, true);
}

std::vector<int32_t> enemy::slime_split_candidates() {
  const local_manager& l = tables();
  const auto rows = game_library::parse_table<game_library::enemy_textasset>(l.enemys_data_textasset, "enemys_data");
  // The "small" mark is read from the Chinese names, so the rule holds in every language.
  std::vector<game_library::enemy_textasset> chinese;
  if (!l.chinese_enemys_data_textasset.empty())
    chinese = game_library::parse_table<game_library::enemy_textasset>(l.chinese_enemys_data_textasset, "enemys_data");
  std::vector<int32_t> out;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    if (r.race != game_library::race::slime || r.enemy_type == game_library::enemy_type::boss) continue;
    // The two tables are matched by row position, so they must keep the same order. A row beyond
    // the end of the Chinese table is judged by its name in the current language.
    const std::string& name = i < chinese.size() ? chinese[i].name : r.name;
    if (name.find("小") != std::string::npos) continue;
    // The row index serves as the enemy id, both for creat_creature and for indexing rows in
    // slime_split.
    out.push_back(static_cast<int32_t>(i));
  }
  return out;
}

void enemy::slime_split() {
  const std::vector<int32_t> candidates = slime_split_candidates();
  if (candidates.empty()) return;  // a table without such kinds splits into nothing
  const auto rows =
      game_library::parse_table<game_library::enemy_textasset>(tables().enemys_data_textasset, "enemys_data");
  battle_port& gm = enemy_battle();
  for (const vec2 p : split_places) {
    // Each of the six places draws on its own, so a kind can appear more than once; with a single
    // candidate the range is 0 to 0 and all six are alike.
    const int32_t pick = world().random().range_int(0, static_cast<int32_t>(candidates.size()) - 1);
    const int32_t kind = candidates[static_cast<size_t>(pick)];
    gm.creat_creature(kind, creature_team::enemy, p, rows[static_cast<size_t>(kind)].arm_id, true);
  }
}

void enemy::dead_bomb(float attack) {
  const object_template* effect = enemy_battle().explosion_template();
  if (!effect) throw std::runtime_error("the battle has no explosion template");
  game_object* o = world().instantiate(*effect, owner().position(), 0);
  auto* b = o->get_component<bomb_collision>();
  if (!b) throw std::runtime_error("explosion template '" + effect->name + "' has no bomb_collision");
  b->attack = attack;
  // Damage and owner belong to this death, so they are set on the new instance and the shared
  // template stays unchanged.
  b->set_owner(*this);
}

void enemy::repel(float attack, vec2 direction) {
  if (enemy_type == game_library::enemy_type::boss) return;
  creature::repel(attack, direction);
}

void enemy::reflect(reflector& r) {
  creature::reflect(r);
  r.field("reward_money", reward_money);
  r.field("enemy_type", enemy_type);
  r.field("quanzhi", quanzhi);
  r.field("is_17_freezing_bullet", is_17_freezing_bullet);
  r.field("is_19_baolie_bullet", is_19_baolie_bullet);
}
