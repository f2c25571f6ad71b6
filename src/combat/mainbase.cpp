/*
 * Sets up the base from the selected hero and ends the battle when it dies, by stopping game time
 * and marking the game as over.
 */
#include "combat/mainbase.hpp"

#include "defense/game_manager.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_button.hpp"

using namespace platform;

void mainbase::start() {
  creature_start();
  hero_start();
}

void mainbase::hero_start() {
  if (const game_manager* gm = game_manager::instance) id = gm->select_hero;
  // Side bonuses never reach the base.
  unshared_zengyi = {};
  // Points at the base's own empty record, so changes to a shared one cannot reach it.
  public_zengyi = &unshared_zengyi;
  private_zengyi = {};
  // Any other index leaves both health values as they were.
  if (id >= 0 && id <= 3) hp = max_hp = 200;
}

void mainbase::update() {
  dead();
  set_hp_shield_slider_position();
}

void mainbase::fixed_update() {}

void mainbase::dead_trigger() {
  remove_from_side_list();
  world().time().time_scale = 0;
  if (game_manager* gm = game_manager::instance) {
    gm->game_over = true;
    if (ui_button* b = gm->back_menu_button.get()) b->owner().set_active(true);
  }
}

void mainbase::reflect(reflector& r) { creature::reflect(r); }
