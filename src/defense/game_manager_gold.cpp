/*
 * Keeps the battle's gold and turns it into saved coins when the battle is left. The menu button
 * and the retreat each work out their own amount and then meet in leave_battle, which writes the
 * save and loads scene 0.
 */
#include "defense/game_manager.hpp"

#include "combat/creature.hpp"
#include "defense/defense_hud_listener.hpp"
#include "platform/engine.hpp"
#include "save/player_data.hpp"

using namespace platform;

// ---- gold, the end of the battle and the retreat ----

void game_manager::add_glod_coin(int32_t value) { glod_coin += value; }

void game_manager::check_end_game() {
  if (!players.empty() || glod_coin > 9) return;
  world().time().time_scale = 0;
  game_over = true;
  if (defense_hud_listener* h = hud()) h->show_back_menu_button();
}

// The tenth is cut to whole gold first: 1234 gives 123, then 36.9, so 36 is passed on.
void game_manager::back_menu() { leave_battle(static_cast<int32_t>(static_cast<float>(glod_coin / 10) * 0.3f)); }

void game_manager::leave_battle(int32_t banked) {
  // check_end_game or the pause may have left the scale at 0.
  world().time().time_scale = 1;
  if (!is_pain_room()) {
    player_data p = player_data::load();
    p.glod_coin += banked;
    player_data::save(p);
  }
  world().load_scene(0);
}

void game_manager::offer_fall_back() {
  fall_back_glod_coin = glod_coin / 10;
  if (defense_hud_listener* h = hud()) h->offer_fall_back(fall_back_glod_coin);
}

void game_manager::fall_back_button_click() {
  // What the offer announced, before the wave end's bonus and interest.
  leave_battle(fall_back_glod_coin >= 0 ? fall_back_glod_coin : glod_coin / 10);
}
