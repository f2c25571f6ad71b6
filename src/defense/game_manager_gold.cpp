#include "defense/game_manager.hpp"

#include <algorithm>
#include <string>

#include "combat/creature.hpp"
#include "defense/battle_progress.hpp"
#include "defense/defense_hud_listener.hpp"
#include "defense/gold_amount.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "save/base_save.hpp"
#include "save/player_data.hpp"
#include "save/save_error.hpp"

using namespace platform;

// ---- gold, the end of the battle and the retreat ----

void game_manager::add_glod_coin(int32_t value) { glod_coin = gold_amount::sum(glod_coin, value); }

void game_manager::check_end_game() {
  if (!players.empty() || glod_coin > 9) return;
  world().time().time_scale = 0;
  game_over = true;
  if (defense_hud_listener* h = hud()) h->show_back_menu_button();
  if (battle_progress* p = battle_progress::of(*this)) p->on_defeat(*this);
}

void game_manager::back_menu() { leave_battle(back_menu_coins(), "left"); }

int32_t game_manager::back_menu_coins() const {
  if (is_pain_room()) return 0;
  return gold_amount::from_float(static_cast<float>(glod_coin / 10) * 0.3f);
}

int32_t game_manager::coins_leaving_pays() const {
  const battle_progress* p = owner().get_component<battle_progress>();
  return p ? p->leave_pay(*this, back_menu_coins()) : back_menu_coins();
}

void game_manager::play_again() { leave_battle(back_menu_coins(), "left", world().active_scene_name()); }

void game_manager::go_on() {
  if (battle_progress* p = battle_progress::of(*this)) p->go_on(*this);
}

void game_manager::leave_battle(int32_t banked, const std::string& how, const std::string& next_scene) {
  world().time().time_scale = 1;
  if (battle_progress* p = battle_progress::of(*this)) banked = p->leave_credit(*this, how, banked);
  if (!is_pain_room()) bank_coins(banked);
  // A save that failed has told the player that the coins were not kept; the battle is left all the same.
  if (next_scene.empty()) world().load_scene(0);
  else world().load_scene(next_scene);
}

void game_manager::bank_coins(int32_t banked) {
  try {
    player_data p = player_data::load();
    // Leaving never costs coins, and the sum stops at the largest amount.
    p.glod_coin = std::max(p.glod_coin, gold_amount::sum(p.glod_coin, std::max(banked, 0)));
    player_data::save(p);
  } catch (const save_error& e) {
    log::warning(std::string("the battle's coins were not saved: ") + e.what());
    base_save::report_failure(e);  // a save file that cannot be read is told as well as one that cannot be written
  }
}

void game_manager::offer_fall_back() {
  fall_back_glod_coin = glod_coin / 10;
  if (defense_hud_listener* h = hud()) h->offer_fall_back(fall_back_glod_coin);
}

void game_manager::fall_back_button_click() {
  // What the offer announced, before the wave end's bonus and interest.
  leave_battle(fall_back_glod_coin >= 0 ? fall_back_glod_coin : glod_coin / 10, "retreat");
}
