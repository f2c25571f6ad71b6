#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/object_ref.hpp"

namespace platform {
class engine;
}
class game_manager;
class creature;
class summon_solider_button;

// What the defense bot is asked to play.
struct defense_options {
  int32_t hero = 0;
  int32_t map = 0;              // the battle map (its scene is loaded by name)
  int32_t waves = 5;            // waves to clear before leaving by the return button
  int64_t frame_limit = 90000;  // frames of one battle before the bot gives up (a hang guard)
};

// How a battle ended.
struct bot_battle_result {
  // "victory" (wave 20 cleared, on the battle's goal), "left", "retreat", "defeat" or "unfinished"
  std::string result = "unfinished";
  int32_t hero_level = 0;  // the battle's hero level
  int32_t waves_cleared = 0;
  int32_t gold_left = 0;
  int32_t coins_credited = 0;  // read back from the save after leaving
  int32_t soldiers_bought = 0;
  int32_t soldiers_dismissed = 0;  // sent away for a better soldier between waves
  int32_t buildings_built = 0;     // build spots the bot built on (hero 2)
  int32_t talents_taken = 0;       // soldier talents chosen after the waves
  int64_t steps = 0;
  int64_t frames = 0;
  int32_t gold_earned = 0;                      // gold the battle brought in (the battle's own count)
  std::map<int32_t, int32_t> kills_by_kind;     // enemy id -> attackers slain
  std::map<int32_t, double> damage_by_soldier;  // soldier id (-1 the hero in person) -> damage, to 0.01
  // Bookkeeping checked during and at the end of the battle; empty when everything agrees.
  std::vector<std::string> invariant_failures;
};

// Plays one defense battle through the real screen: from the main menu it loads the battle scene
// by name, buys soldiers from the soldier panel while gold and the population cap allow, starts
// each wave with the wave button, and leaves by the return button once enough waves are cleared
// (or by the back-to-menu button when the battle is lost).
class defense_bot {
 public:
  defense_bot(platform::engine& world, const defense_options& o) : world_(world), options_(o) {}
  // Drives one frame of clicks; false once the battle is left (or given up).
  bool before_frame();
  const bot_battle_result& result() const { return result_; }

 private:
  enum class stage { boot, menu, battle, left };
  void in_battle(game_manager& m);
  void buy_soldiers(game_manager& m);
  bool upgrade_soldiers(game_manager& m);  // true while a dismissal for a better soldier is under way
  summon_solider_button* best_summon_entry(game_manager& m, int32_t gold) const;
  creature* weakest_soldier(game_manager& m) const;
  void use_skills(game_manager& m);
  void steer_hero_copy(game_manager& m);
  bool shield_meets_enemy(game_manager& m) const;
  void let_go_of_copy();  // releases the keys and the mouse the bot held for the copy
  void build_buildings(game_manager& m);
  void choose_talent(game_manager& m);
  void leave(game_manager& m, const char* how);
  bool take_retreat(game_manager& m);
  void check_invariants(game_manager& m);
  void fail(const std::string& what);

  platform::engine& world_;
  defense_options options_;
  bot_battle_result result_;
  stage stage_ = stage::boot;
  std::string scene_;  // the battle map's scene
  int wait_ = 0;
  int32_t coins_before_ = 0;
  int errors_before_ = 0;
  int64_t steps_before_ = 0;
  bool steering_ = false;                      // the bot holds the copy's keys and mouse
  platform::object_ref<creature> dismissing_;  // the soldier being sent away for a better one
  int upgrade_frames_ = 0;                     // frames the dismissal has taken so far
};
