#include "defense/battle_progress.hpp"

#include <algorithm>
#include <exception>

#include "combat/battle_port.hpp"
#include "combat/creature.hpp"
#include "combat/hero.hpp"
#include "combat/mainbase.hpp"
#include "combat/player_summon.hpp"
#include "data/hero_strength_textasset.hpp"
#include "defense/defense_hud_listener.hpp"
#include "defense/game_manager.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/reflector.hpp"
#include "save/date_time.hpp"
#include "save/defense_progress.hpp"
#include "save/game_settings.hpp"
#include "save/player_data.hpp"
#include "save/run_history.hpp"
#include "save/save_error.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"

using namespace platform;

battle_progress* battle_progress::of(game_manager& m) { return m.owner().get_component<battle_progress>(); }

void battle_progress::awake() {
  auto* m = owner().get_component<game_manager>();
  // The damage-test room is a playground: no goal, no levels, no history.
  mode_on = game_settings::defense_is_open() && !(m && m->is_pain_room());
  try {
    rules = game_library::defense_map_textasset::row(game_library::defense_map_textasset::load(), map_id);
  } catch (const std::exception& e) {
    // The battle still plays, as the open field does.
    log::error(std::string("the battle map's rules cannot be read: ") + e.what());
    rules = {};
    rules.id = map_id;
  }
  if (!m) return;
  report.gold_earned = m->glod_coin;  // the opening gold (the manager has woken first)
  // A map may open more spawn sides from the first wave (the boss waves open the rest).
  m->max_position = std::max(m->max_position, rules.max_position);
  if (mode_on) apply_level(*m);
}

// What the hero's level gives every creature of the player's side, on top of the hero's own perks.
void battle_progress::apply_level(game_manager& m) {
  try {
    level_bonus =
        game_library::hero_strength_textasset::row(game_library::hero_strength_textasset::load(), m.select_hero)
            .at(m.hero_level);
  } catch (const std::exception& e) {
    log::error(std::string("what the hero's levels give cannot be read: ") + e.what());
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

battle_report battle_progress::report_now(game_manager& m, const std::string& result) const {
  battle_report r = report;
  r.result = result;
  r.map = map_id;
  r.hero = m.select_hero;
  r.hero_level = m.hero_level;
  r.waves_cleared = m.is_start_wave ? m.wave - 1 : m.wave;
  r.coins_credited = coins_credited;
  r.freeplay = freeplay;
  r.opened_map = opened_map;
  r.talents = m.player_select_soldier_deskill;
  return r;
}

void battle_progress::wave_ending(game_manager& m) { gold_before_wave_end_ = m.glod_coin; }

void battle_progress::count_hit(const hit_event& e) {
  game_object* target = e.target.get();
  if (e.kind == battle_hit::kill_reward) {
    report.gold_earned += static_cast<int32_t>(e.amount);
    if (!target || target == last_slain_.get()) return;
    last_slain_ = target;
    if (const auto* k = target->get_component<creature>()) ++report.kills_by_kind[k->id];
    return;
  }
  if (e.kind != battle_hit::hp_damage) return;
  game_object* from = e.source.get();
  const creature* c = from ? from->get_component<creature>() : nullptr;
  if (!c || c->team != game_library::creature_team::player) return;
  // A summoned unit's damage is its summoner's; the hero in person is -1; the base deals none.
  if (const auto* s = world().as<player_summon>(*c)) c = s->master.get();
  if (!c || world().as<mainbase>(*c)) return;
  report.damage_by_soldier[world().as<hero>(*c) ? -1 : c->id] += e.amount;
}

void battle_progress::on_wave_end(game_manager& m) {
  report.gold_earned += m.glod_coin - gold_before_wave_end_;  // the quick clear's gold and the interest
  if (!mode_on || won || m.wave < victory_wave) return;
  won = true;
  choosing = true;
  // The retreat offer of this wave is the victory's own amount, paid now with the map's bonus.
  const int32_t tenth = m.fall_back_glod_coin >= 0 ? m.fall_back_glod_coin : m.glod_coin / 10;
  victory_coins = tenth + rules.victory_bonus;
  try {
    player_data p = player_data::load();
    p.glod_coin += victory_coins;
    const int32_t maps = static_cast<int32_t>(game_library::defense_map_textasset::load().size());
    if (defense_progress::open_after_victory(p, map_id, maps)) opened_map = map_id + 1;
    player_data::save(p);
    coins_credited += victory_coins;
  } catch (const save_error& e) {
    // Nothing reached the save: leaving pays the victory's amount instead.
    opened_map = -1;
    data_transform::global_tips(data_transform::save_failure_notice(e));
  }
  // The battle waits behind the panel until the player chooses.
  m.game_over = true;
  world().time().time_scale = 0;
  report = report_now(m, "victory");
  write_history(report);
  if (defense_hud_listener* h = m.hud()) {
    h->close_fall_back();
    h->show_battle_result(report, true);
  }
}

void battle_progress::go_on(game_manager& m) {
  if (!choosing) return;
  choosing = false;
  freeplay = true;
  m.game_over = false;
  world().time().time_scale = m.is_stop_time ? 0.0f : m.game_speed;
  if (defense_hud_listener* h = m.hud()) h->close_battle_result();
}

void battle_progress::on_defeat(game_manager& m) {
  if (!mode_on) return;
  choosing = false;
  report = report_now(m, won ? "victory" : "defeat");
  write_history(report);
  if (defense_hud_listener* h = m.hud()) h->show_battle_result(report, false);
}

int32_t battle_progress::leave_pay(const game_manager& m, int32_t banked) const {
  if (!mode_on) return banked;
  // Never less than the map's coins for each wave cleared.
  const int32_t cleared = m.is_start_wave ? m.wave - 1 : m.wave;
  const int32_t due = std::max({won ? victory_coins : 0, banked, cleared * rules.coins_per_wave});
  return std::max(0, due - coins_credited);
}

int32_t battle_progress::leave_credit(game_manager& m, const std::string& how, int32_t banked) {
  if (!mode_on) return banked;
  const int32_t now = leave_pay(m, banked);
  coins_credited += now;
  // The battle's panel is up while it is over or its victory waits for a choice.
  const bool panel_up = m.game_over;
  const std::string result = won ? "victory" : panel_up ? "defeat" : how;
  report = report_now(m, result);
  write_history(report);
  // A retreat and a leave go to the menu at once: the menu shows their result. A result panel the
  // battle showed already is not shown again.
  if (data_transform* d = data_transform::find()) {
    d->last_battle = report;
    d->show_last_battle = !panel_up;
  }
  return now;
}

// The battle's first end adds its row; a later one (leaving after the panel, or after the waves
// that followed a victory) brings that row up to date.
void battle_progress::write_history(const battle_report& r) {
  run_history_entry e;
  e.date = date_time::now_local().to_iso();
  e.mode = run_history_entry::defense_mode;
  e.map = r.map;
  e.hero = r.hero;
  e.level = r.hero_level;
  e.result = r.result;
  e.waves = r.waves_cleared;
  for (const auto& [kind, n] : r.kills_by_kind) e.kills += n;
  e.coins = r.coins_credited;
  run_history h = run_history::load();
  if (!h.kept_aside.empty())
    data_transform::global_tips(
        local_manager::pick("战绩记录已损坏，已另存为 ", "The run history was damaged and is kept as ") +
        h.kept_aside.filename().string());
  bool replaced = false;
  if (history_written)
    for (auto it = h.runs.rbegin(); it != h.runs.rend() && !replaced; ++it)
      if (it->is_defense()) {
        *it = e;
        replaced = true;
      }
  if (!replaced) h.add(e);
  try {
    run_history::save(h);
    history_written = true;
  } catch (const std::exception& ex) {
    log::warning(std::string("the battle's row was not written to the history: ") + ex.what());
    data_transform::global_tips(local_manager::pick("战绩记录无法保存", "The run history cannot be saved"));
  }
}

void battle_progress::reflect(reflector& r) {
  r.field("map_id", map_id, {0, 1000});
  r.field("obstacle_layer", obstacle_layer);
  r.field("mode_on", mode_on);
  r.field("rules", rules);
  r.field("level_bonus", level_bonus);
  r.field("won", won);
  r.field("freeplay", freeplay);
  r.field("choosing", choosing);
  r.field("victory_coins", victory_coins);
  r.field("coins_credited", coins_credited);
  r.field("opened_map", opened_map, {-1, 1000});
  r.field("history_written", history_written);
  r.field("report", report);
}
