#pragma once
#include <cstdint>

#include "data/defense_map_textasset.hpp"
#include "data/hero_upgrade_textasset.hpp"
#include "platform/behaviour.hpp"

class game_manager;

// The battle as a mode a player comes back to, beside the battle manager on its object: the map's
// own rules (the spawn sides open from the first wave, what the attackers gain every fifth wave) and,
// while the defense entries are open, the goal of the battle.
class battle_progress : public platform::behaviour {
 public:
  int32_t map_id = 0;                                // the battle map this scene is (editor)
  bool mode_on = false;                              // the defense entries were open when the battle started
  game_library::defense_map_textasset rules;         // the map's row of the map table, read when created
  game_library::hero_upgrade_textasset level_bonus;  // what the hero's level gives the player's side

  const char* type_name() const override { return "battle_progress"; }
  void awake() override;
  void start() override;
  void reflect(platform::reflector& r) override;

  // The battle's progression, when its scene has one.
  static battle_progress* of(game_manager& m);
  // A wave begins: every fifth one the attackers gain the map's own step on top of the battle's.
  void on_wave_start(game_manager& m);

 private:
  void apply_level(game_manager& m);
};
