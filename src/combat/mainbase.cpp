/*
 * Sets up the player's base with bonus records of its own and freezes game time when it falls.
 */
#include "combat/mainbase.hpp"

#include "combat/battle_port.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"

using namespace platform;

void mainbase::start() {
  creature_start();
  hero_start();
}

void mainbase::hero_start() {
  // A negative index means no hero is selected and leaves `id` as it was.
  if (const int32_t h = battle_port::current().leader().select_hero; h >= 0) id = h;
  // Side bonuses never reach the base.
  unshared_zengyi = {};
  public_zengyi = &unshared_zengyi;
  private_zengyi = {};
  // Any other id keeps the hp it already had.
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
  battle_port::current().base_fallen();
}

void mainbase::reflect(reflector& r) { creature::reflect(r); }
