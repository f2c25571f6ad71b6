#include "defense/battle_progress.hpp"

#include <algorithm>
#include <exception>

#include "combat/creature.hpp"
#include "data/hero_upgrade_textasset.hpp"
#include "defense/game_manager.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/reflector.hpp"
#include "save/game_settings.hpp"

using namespace platform;

battle_progress* battle_progress::of(game_manager& m) { return m.owner().get_component<battle_progress>(); }

void battle_progress::awake() {
  mode_on = game_settings::defense_is_open();
  try {
    rules = game_library::defense_map_textasset::row(game_library::defense_map_textasset::load(), map_id);
  } catch (const std::exception& e) {
    // The battle still plays, as the open field does.
    log::error(std::string("the battle map's rules cannot be read: ") + e.what());
    rules = {};
    rules.id = map_id;
  }
  auto* m = owner().get_component<game_manager>();
  if (!m) return;
  // A map may open more spawn sides from the first wave (the boss waves open the rest).
  m->max_position = std::max(m->max_position, rules.max_position);
  if (mode_on) apply_level(*m);
}

// What the hero's level gives every creature of the player's side, on top of the hero's own perks.
void battle_progress::apply_level(game_manager& m) {
  try {
    const auto levels = game_library::hero_upgrade_textasset::load();
    if (m.hero_level < 0 || static_cast<size_t>(m.hero_level) >= levels.size()) return;
    level_bonus = levels[static_cast<size_t>(m.hero_level)];
  } catch (const std::exception& e) {
    log::error(std::string("the hero levels cannot be read: ") + e.what());
    return;
  }
  m.player_zengyi.hp += level_bonus.hp;
  m.player_zengyi.attack += level_bonus.attack;
  m.max_man_num += level_bonus.population;
  m.refresh_now_man_num_text();
}

void battle_progress::start() {
  // The base has made itself at its start (it sets its own health then): the level's share comes on top.
  if (!mode_on || level_bonus.base_hp == 0) return;
  game_manager* m = owner().get_component<game_manager>();
  game_object* base = m ? m->hero_mainbase.get() : nullptr;
  creature* c = base ? base->get_component<creature>() : nullptr;
  if (!c) return;
  c->private_zengyi.hp += level_bonus.base_hp;
  c->hp = c->final_maxhp();
}

void battle_progress::on_wave_start(game_manager& m) {
  if (m.wave % 5 != 0) return;
  m.enemy_zengyi.hp += rules.enemy_hp;
  m.enemy_zengyi.attack += rules.enemy_attack;
  m.enemy_zengyi.attack_speed += rules.enemy_attack_speed;
  m.enemy_zengyi.move_speed += rules.enemy_move_speed;
}

void battle_progress::reflect(reflector& r) {
  r.field("map_id", map_id, {0, 1000});
  r.field("mode_on", mode_on);
  r.field("rules", rules);
  r.field("level_bonus", level_bonus);
}
