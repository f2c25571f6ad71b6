/*
 * Runs the talent choice that follows a wave. Its end opens the plane, which picks a pool by wave
 * number, refills it when low, draws ids and hands their table rows to the hud. The card tapped is
 * kept in now_select_soldier_deskill_id until the confirm applies it and records it in
 * player_select_soldier_deskill.
 */
#include "defense/game_manager.hpp"

#include <string>
#include <vector>

#include "data/soldiers_deskill.hpp"
#include "data/table_lookup.hpp"
#include "defense/defense_hud_listener.hpp"
#include "defense/soldier_deskill_draw.hpp"
#include "defense/soldier_deskill_effects.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "session/local_manager.hpp"

using namespace platform;

// ---- soldier talents ----

std::vector<game_library::soldiers_deskill> game_manager::soldier_deskill_table() {
  return game_library::soldiers_deskill::get_soldiers_deskill_list(battle_tables().soldiers_deskill_textasset);
}

void game_manager::ordinary_soldier_deskill_start() {
  soldier_deskill_draw::append_rarity(ordinary_soldier_deskill_pool, soldier_deskill_table(), 0);
}

void game_manager::boss_soldier_deskill_start() {
  soldier_deskill_draw::append_rarity(boss_soldier_deskill_pool, soldier_deskill_table(), 1);
}

void game_manager::open_soldier_deskill_plane() {
  // Clears an earlier tap, so a confirm without a new one cannot apply the last choice's talent
  // again.
  now_select_soldier_deskill_id = -1;
  // Waves 10, 20, 30 and so on offer the boss pool. The test for 0 matters because 0 % 10 is also
  // 0.
  const int32_t rare = wave != 0 && wave % 10 == 0 ? 1 : 0;
  std::vector<int32_t>& pool = rare == 1 ? boss_soldier_deskill_pool : ordinary_soldier_deskill_pool;
  if (pool.size() <= 2) rare == 1 ? boss_soldier_deskill_start() : ordinary_soldier_deskill_start();
  const int32_t n = soldier_deskill_draw::cards_per_choice;
  const std::vector<int32_t> drawn = soldier_deskill_draw::draw(pool, n, world().random());
  // A short draw is only logged: the choice still opens with the cards there are.
  if (static_cast<int32_t>(drawn.size()) < n)
    log::error("the soldier talent table has " + std::to_string(drawn.size()) + " " +
               soldier_deskill_draw::rarity_name(rare) + " talents (rarity " + std::to_string(rare) + "), " +
               std::to_string(n) + " are needed for a choice: only those are offered");
  const auto table = soldier_deskill_table();
  std::vector<game_library::soldiers_deskill> cards;
  for (int32_t id : drawn) {
    // Checked before the id is used as an index into the table.
    game_library::check_table_row(id, table.size(), "soldiers_deskill");
    cards.push_back(table[static_cast<size_t>(id)]);
  }
  if (defense_hud_listener* h = hud()) h->open_soldier_deskill_cards(cards);
}

// Confirming without a card closes the choice and gives nothing: the talent of that wave is lost.
void game_manager::sure_select_soldier_deskill() {
  if (defense_hud_listener* h = hud()) h->close_soldier_deskill_plane();
  use_soldier_deskill(now_select_soldier_deskill_id);
  now_select_soldier_deskill_id = -1;
}

void game_manager::use_soldier_deskill(int32_t id) {
  soldier_deskill_effects::apply(*this, id);
  // The -1 of a confirm without a card is not recorded, so has_soldier_deskill finds only talents
  // that were really picked.
  if (id >= 0) player_select_soldier_deskill.push_back(id);
}
