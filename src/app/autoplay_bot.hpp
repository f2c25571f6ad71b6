#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.hpp"

namespace platform {
class engine;
class collider2d;
}  // namespace platform
class survivor_ui_manager;
class survivor_player;
class survivor_mode_manager;

// What the bot is asked to play.
struct bot_options {
  int32_t character = 0;
  int32_t weapon = 0;
  int32_t map = 0;
  bool invulnerable = false;          // benchmark switch: hits never land
  std::optional<int32_t> difficulty;  // the tier to play (0 to 5); none: the data folder's chosen one
  int64_t frame_limit = 60000;        // frames of one run before the bot gives up (a hang guard)
};

// How a run ended, read from the run itself when the end-of-run panel is up.
struct run_result {
  std::string result = "unfinished";  // "victory", "defeat" or "unfinished"
  int32_t game_time = 0;
  int32_t level = 0;
  int32_t kills = 0;
  int32_t score = 0;
  int32_t coins_granted = 0;  // read back from the save after collecting
  std::vector<int32_t> talents;
  int64_t steps = 0;
  int64_t frames = 0;
  // Damage dealt by source ("weapon_<id>", "drones", "burning", ...), every source, zeros included.
  std::vector<std::pair<std::string, double>> damage_by_source;
  // Bookkeeping checked at the end of the run; empty when everything agrees.
  std::vector<std::string> invariant_failures;
};

// Plays one survival run through the real UI: the menu's map choice and start button, the
// character selection, the auto-aim switch and the fire input, movement away from the crowd,
// talent cards by a fixed priority, and the collect button at the end.
class autoplay_bot {
 public:
  autoplay_bot(platform::engine& world, const bot_options& o) : world_(world), options_(o) {}
  // Drives one frame of input and clicks; false once the run is collected (or given up).
  bool before_frame();
  const run_result& result() const { return result_; }

 private:
  enum class stage { boot, menu, selection, run, collected };
  void in_menu();
  void in_selection();
  void in_run();
  void steer(survivor_player& p, survivor_mode_manager& m);
  void pick_talent(survivor_ui_manager& hud);
  void finish(survivor_ui_manager& hud, survivor_mode_manager& m, survivor_player& p);
  void check_invariants(survivor_mode_manager& m);
  bool click(const std::string& path);
  static int32_t talent_rank(int32_t id);

  platform::engine& world_;
  bot_options options_;
  run_result result_;
  stage stage_ = stage::boot;
  int weapon_clicks_ = 0;
  int wait_ = 0;
  int32_t coins_before_ = 0;
  int errors_before_ = 0;
  int32_t lowest_spider_num_ = 0;
  std::vector<platform::collider2d*> near_;
  platform::vec2 pull_{};
};
