#include "defense/battle_progress.hpp"

#include <algorithm>
#include <exception>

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
  // A map may open more spawn sides from the first wave (the boss waves open the rest).
  if (auto* m = owner().get_component<game_manager>()) m->max_position = std::max(m->max_position, rules.max_position);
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
}
