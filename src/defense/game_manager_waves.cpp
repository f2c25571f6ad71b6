/*
 * Drives the waves from the button press to the rewards. start_wave raises the difficulty and
 * spawns either a boss or a budgeted crowd, both through creat_creature. second_function and
 * second_pre_ten_function count fixed steps: the first arms and tests the wave's end, pays and
 * heals, the second sorts both sides and lets their creatures search for targets. A wave ends only
 * when it is running, the attackers' list is empty and wave_end_check is armed.
 */
#include "defense/battle_progress.hpp"
#include "defense/game_manager.hpp"
#include "defense/gold_amount.hpp"

#include <stdexcept>
#include <string>

#include "combat/creature.hpp"
#include "combat/pain_model.hpp"
#include "combat/player.hpp"
#include "data/enemy_textasset.hpp"
#include "data/table_lookup.hpp"
#include "defense/defense_hud_listener.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "session/local_manager.hpp"

using namespace platform;
using game_library::creature_team;

namespace {
// A point drawn uniformly in a spawn rectangle (bounds included).
vec2 spawn_point_in(engine& e, const spawn_rect& r) {
  // The rectangle's fields are bounds, not a corner and a size: r.x to r.y is the horizontal
  // range, r.z to r.w the vertical one.
  float x = e.random().range_float(r.x, r.y);
  float y = e.random().range_float(r.z, r.w);
  return {x, y};
}
}  // namespace

std::vector<game_library::enemy_textasset> game_manager::battle_enemy_table() {
  return game_library::parse_table<game_library::enemy_textasset>(battle_tables().enemys_data_textasset, "enemys_data");
}

// ---- waves ----

void game_manager::start_wave() {
  // The room's first wave fells the dummy on its next frame (if it is still there).
  if (wave == 0 && is_pain_room())
    for (const auto& r : enemys)
      if (creature* k = r.get(); k && world().as<pain_model>(*k)) {
        k->hp = -1;
        break;
      }
  // The offer of the last wave end is gone once the next wave is on.
  defense_hud_listener* h = hud();
  if (h) h->close_fall_back();
  wave_timer = 0;
  ++wave;
  is_start_wave = true;
  if (h) h->show_wave_button(false);
  // The bonuses add up in the attackers' shared record: by wave 10 two steps have added 0.2
  // attack. The soldier cap grows by one at the same time.
  if (wave % 5 == 0) {
    enemy_zengyi.attack += 0.1f;
    enemy_zengyi.attack_speed += 0.1f;
    enemy_zengyi.hp += 0.1f;
    enemy_zengyi.move_speed += 0.05f;
    ++max_man_num;
    refresh_now_man_num_text();
  }
  if (battle_progress* p = battle_progress::of(*this)) p->on_wave_start(*this);
  if (wave % 10 == 0) {
    creat_boss();
    // Each boss wave opens one more rectangle to the ordinary waves after it, up to index 4: from
    // 0, wave 10 makes it 1 and wave 40 makes it 4.
    if (max_position <= 3) ++max_position;
  }
  // Added before the spawning starts, so a new kind can already appear in the wave that brings it.
  if (const int32_t kind = pool_growth(wave); kind >= 0) enemy_pool.push_back(kind);
  // The weight budget grows with the wave: 15 at wave 3, 60 at wave 12.
  if (wave % 10 != 0) start_sequence(creat_enemy(wave * 5));
}

int32_t game_manager::pool_growth(int32_t wave) {
  switch (wave) {
    case 2: return 1;
    case 3: return 2;
    case 5: return 3;
    case 8: return 5;
    case 11: return 7;
    default: return -1;
  }
}

int32_t game_manager::boss_of(int32_t wave) { return wave < 20 ? 4 : 9; }

void game_manager::creat_boss() {
  const auto table = battle_enemy_table();
  if (creat_enemy_area.empty()) throw std::out_of_range("the battle has no spawn rectangle");
  vec2 p = spawn_point_in(world(), creat_enemy_area[0]);
  const int32_t kind = boss_of(wave);
  game_library::check_table_row(kind, table.size(), "enemys_data");
  creat_creature(kind, creature_team::enemy, p, table[static_cast<size_t>(kind)].arm_id, true);
}

sequence game_manager::creat_enemy(int32_t value) {
  const auto table = battle_enemy_table();
  // Kinds of the pool by weight class 1 to 4; other weights take no part.
  std::vector<int32_t> groups[4];
  for (int32_t kind : enemy_pool) {
    game_library::check_table_row(kind, table.size(), "enemys_data");
    int32_t q = table[static_cast<size_t>(kind)].quanzhi;
    if (q >= 1 && q <= 4) groups[q - 1].push_back(kind);
  }
  std::vector<int32_t> weights;
  // Only classes that hold a kind are listed, so the draw below never picks from an empty group.
  for (int32_t q = 1; q <= 4; ++q)
    if (!groups[q - 1].empty()) weights.push_back(q);
  std::vector<int32_t> spawn_list;
  // The last pick may overshoot the budget: 5 with two picks of weight 4 goes to 1, then -3, and
  // both spawn. A pool without usable weights spawns nothing instead of looping forever.
  while (value >= 1 && !weights.empty()) {
    int32_t q = weights[static_cast<size_t>(world().random().range_int(0, static_cast<int32_t>(weights.size()) - 1))];
    value -= q;
    const auto& g = groups[q - 1];
    spawn_list.push_back(g[static_cast<size_t>(world().random().range_int(0, static_cast<int32_t>(g.size()) - 1))]);
  }
  int32_t index = 0;
  for (size_t i = 0; i < spawn_list.size(); ++i) {
    if (static_cast<size_t>(index) >= creat_enemy_area.size())
      throw std::out_of_range("spawn rectangle " + std::to_string(index) + " does not exist (" +
                              std::to_string(creat_enemy_area.size()) + " rectangles)");
    vec2 p = spawn_point_in(world(), creat_enemy_area[static_cast<size_t>(index)]);
    int32_t kind = spawn_list[i];
    creat_creature(kind, creature_team::enemy, p, table[static_cast<size_t>(kind)].arm_id, true);
    ++index;
    // Spawns take the rectangles in turn: with max_position 2 the order is 0, 1, 2, 0, 1.
    if (index > max_position) index = 0;
    // Spreads a big wave over frames: spawns 0 to 20 come in the first, then 20 in each that
    // follows.
    if (i != 0 && i % 20 == 0) co_await end_of_frame{};
  }
  // The wave may end three once-a-second runs from now, counted from here.
  wave_end_check = false;
  wave_end_check_timer = 0;
}

creature* game_manager::creat_creature(int32_t id, creature_team c, vec2 p, int32_t arm_id, bool remove_maxmannum) {
  const bool player_side = c == creature_team::player;
  const object_template& t = player_side ? battle_template(player_gameobjects, id, "soldier")
                                         : battle_template(enemy_gameobjects, id, "enemy");
  game_object* o = world().instantiate(t, {p.x, p.y, 0}, 0);
  auto* k = o->get_component<creature>();
  if (!k) throw std::runtime_error("template " + t.name + " has no creature");
  k->id = id;
  k->arm_id = arm_id;
  // A pointer to the side's record, not a copy, so bonuses added later show through it to
  // creatures already alive.
  k->public_zengyi = player_side ? &player_zengyi : &enemy_zengyi;
  if (!remove_maxmannum)
    if (auto* s = dynamic_cast<player*>(k)) s->remove_maxmannum = false;
  return k;
}

// Once armed, the test stays armed and further runs do nothing until creat_enemy clears it after
// its last spawn.
void game_manager::wave_end_check_run() {
  if (wave_end_check) return;
  ++wave_end_check_timer;
  if (wave_end_check_timer == 3) {
    wave_end_check = true;
    wave_end_check_timer = 0;
  }
}

void game_manager::second_function() {
  ++second_function_timer;
  // Fixed steps are counted, not real time, so 50 of them make one second of game time.
  if (second_function_timer < 50) return;
  second_function_timer = 0;
  display_fps();
  check_end_game();
  ++wave_timer;
  // Runs before the wave-end test below, so the third run can arm the test and end the wave in the
  // same call.
  wave_end_check_run();
  if (!enemys.empty() && select_hero == 1) {
    // Hero 1 shields the whole side every second while attackers live: 1 below level 2, 1.5 at
    // levels 2 to 4, 2.5 from level 5.
    float shield = hero_level < 2 ? 1.0f : hero_level <= 4 ? 1.5f : 2.5f;
    for (size_t i = 0; i < players.size(); ++i)
      if (creature* k = players[i].get()) k->add_shield(shield);
  }
  if (enemys.empty() && wave_end_check && is_start_wave) {
    if (battle_progress* p = battle_progress::of(*this)) p->wave_ending(*this);
    if (defense_hud_listener* h = hud()) h->show_wave_button(true);
    open_soldier_deskill_plane();
    // Comes before the bonus and interest below, so the offer is a tenth of the gold without them.
    if (wave % 20 == 0) offer_fall_back();
    for (size_t i = 0; i < players.size(); ++i) {
      creature* k = players[i].get();
      if (!k) continue;
      // With hero 2 the side is not fully healed: from level 5 each creature gets a fifth of its
      // maximum, 100 of 500, and below that nothing.
      if (select_hero != 2) k->recovery_all_hp();
      else if (hero_level >= 5) k->add_hp(k->final_maxhp() * 0.2f);
    }
    // Keeps the rewards to one payment per wave, since the list stays empty until the next wave.
    is_start_wave = false;
    // The bonus for a wave of at most 29 seconds is added before the interest and so earns it too:
    // 100 gold at a rate of 0.1 becomes 102 times 1.1.
    if (wave_timer <= 29) glod_coin = gold_amount::sum(glod_coin, 2);
    if (get_gold_coin_wave_end != 0)
      glod_coin = gold_amount::from_float(static_cast<float>(glod_coin) * (1 + get_gold_coin_wave_end));
    if (battle_progress* p = battle_progress::of(*this)) p->on_wave_end(*this);
  }
  for (size_t i = 0; i < players.size(); ++i)
    if (creature* k = players[i].get()) k->add_hp(k->final_recovery());
  for (size_t i = 0; i < enemys.size(); ++i)
    if (creature* k = enemys[i].get()) k->add_hp(k->final_recovery());
}

void game_manager::second_pre_ten_function() {
  ++second_pre_ten_function_timer;
  if (second_pre_ten_function_timer < 5) return;
  second_pre_ten_function_timer = 0;
  // Both lists must be in their final order before they are indexed, since nothing may move while
  // the round runs.
  sort_creat_list_by_find_rank(enemys);
  sort_creat_list_by_find_rank(players);
  // A target search never adds, removes, moves or re-ranks creatures: each side is indexed once for
  // the round (the index loops stay safe all the same).
  struct round {
    side_targets& a;
    side_targets& b;
    // A destructor ends the round for both sides even when a search throws, so no index outlives
    // the order it was built from.
    ~round() { a.end_round(), b.end_round(); }
  } running{player_targets_, enemy_targets_};
  enemy_targets_.index_ranks(enemys);
  player_targets_.index_ranks(players);
  for (size_t i = 0; i < players.size(); ++i)
    if (creature* k = players[i].get()) k->find_target();
  for (size_t i = 0; i < enemys.size(); ++i)
    if (creature* k = enemys[i].get()) k->find_target();
}
