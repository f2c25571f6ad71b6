#pragma once
#include <cstdint>
#include <string>

#include "data/defense_map_textasset.hpp"
#include "data/hero_strength_textasset.hpp"
#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "session/battle_report.hpp"
#include "session/hit_event.hpp"

class game_manager;

// The battle as a mode a player comes back to, beside the battle manager on its object. Always: the
// map's own rules (the spawn sides open from the first wave, what the attackers gain every fifth
// wave). While the defense entries are open (and outside the damage-test room): the hero level's
// strength, the victory when wave 20 is cleared (it pays the retreat offer's tenth of the gold and
// the map's bonus at once, opens the next map and lets the waves go on), what leaving pays after
// it, the result panel at the victory and at a defeat, the battle's row in the history and its
// report for the menu.
class battle_progress : public platform::behaviour {
 public:
  static constexpr int32_t victory_wave = 20;

  int32_t map_id = 0;                                           // the battle map this scene is (editor)
  uint32_t obstacle_layer = 0;                                  // layer mask of the field's obstacles (editor)
  bool mode_on = false;                                         // the goal and the levels apply to this battle
  game_library::defense_map_textasset rules;                    // the map's row of the map table, read when created
  game_library::hero_strength_textasset::at_level level_bonus;  // what the hero's level gives the player's side
  bool won = false;                                             // wave 20 was cleared
  bool freeplay = false;                                        // the waves went on past the victory
  bool choosing = false;                                        // the victory's panel waits for the player's choice
  int32_t victory_coins = 0;                                    // what the victory paid
  int32_t coins_credited = 0;                                   // coins this battle put in the save so far
  int32_t opened_map = -1;                                      // the map the victory opened; -1 none
  bool history_written = false;                                 // the battle has its row in the history
  battle_report report;                                         // the battle's figures (the counts as they grow)

  const char* type_name() const override { return "battle_progress"; }
  void awake() override;
  void start() override;
  void reflect(platform::reflector& r) override;

  // The battle's progression, when its scene has one.
  static battle_progress* of(game_manager& m);
  // A wave begins: every fifth one the attackers gain the map's own step on top of the battle's.
  void on_wave_start(game_manager& m);
  // A wave ends: before its gold is paid, and after (the goal wave wins the battle).
  void wave_ending(game_manager& m);
  void on_wave_end(game_manager& m);
  // A hit of the step, read after it: the kills by kind, the damage by soldier kind, the gold of kills.
  void count_hit(const hit_event& e);
  // The base fell, or no side and no gold is left: the result panel and the history row.
  void on_defeat(game_manager& m);
  // The victory's panel: the waves go on.
  void go_on(game_manager& m);
  // The battle is being left by `how` ("retreat", or "left" by a back-to-menu button) with `banked`
  // coins due by the battle's own rule: what to add to the save now. The battle pays, in all, the
  // largest of `banked`, its victory's amount (when won) and the map's coins for each wave cleared.
  // Writes the history row and the menu's report.
  int32_t leave_credit(game_manager& m, const std::string& how, int32_t banked);
  // What leave_credit would add to the save now, changing nothing.
  int32_t leave_pay(const game_manager& m, int32_t banked) const;
  // The figures of the battle now, ended by `result`.
  battle_report report_now(game_manager& m, const std::string& result) const;

 private:
  void apply_level(game_manager& m);
  void write_history(const battle_report& r);
  int32_t gold_before_wave_end_ = 0;
  platform::object_ref<platform::game_object> last_slain_;  // a kill pays once more with a talent: one kill
};
