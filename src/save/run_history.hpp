#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// One finished survival run, or one defense battle, as the history keeps it.
struct run_history_entry {
  std::string date;  // local date and time the run ended, "YYYY-MM-DDTHH:MM:SS"
  int32_t map = 0;
  int32_t character = 0;
  int32_t weapon = 0;
  int32_t difficulty = 0;
  std::string result = "defeat";  // "victory", "defeat" or "abandoned" (left through the pause menu)
  int32_t time = 0;               // seconds survived
  int32_t level = 0;
  int32_t kills = 0;
  int32_t score = 0;
  int32_t coins = 0;  // coins the run pays
  // "survival", or "defense" for a battle: its map is a battle map, `level` the hero's level, and
  // `hero`, `waves` (cleared), `kills`, `coins` (credited) and `result` ("victory", "defeat",
  // "retreat" or "left") say how it went; the survival's other figures stay 0.
  std::string mode = "survival";
  int32_t hero = 0;
  int32_t waves = 0;

  static constexpr const char* survival_mode = "survival";
  static constexpr const char* defense_mode = "defense";
  bool is_defense() const { return mode == defense_mode; }

  bool operator==(const run_history_entry&) const = default;
};

void to_json(nlohmann::ordered_json& j, const run_history_entry& e);
void from_json(const nlohmann::ordered_json& j, run_history_entry& e);

// The last survival runs and defense battles, oldest first, in "<data folder>/history.json" (written like the
// saves: temporary file, flush, rename). A file that cannot be read is moved aside whole (to
// "history.json.damaged", numbered when that exists) and the history starts afresh.
class run_history {
 public:
  static constexpr const char* file_name = "history.json";
  static constexpr std::size_t max_runs = 100;  // of each mode
  static constexpr std::size_t max_file_bytes = 4u << 20;

  std::vector<run_history_entry> runs;  // oldest first, at most max_runs
  // Where a damaged file was put by the load that found it (empty when the file was fine or missing).
  std::filesystem::path kept_aside;

  static std::filesystem::path file_path();
  // The history on file; never throws (a damaged file is logged, kept aside and read as empty).
  static run_history load();
  // Replaces the file; save_error when it cannot be written (the old file stays whole).
  static void save(const run_history& h);

  // Adds a run at the end, dropping the oldest of its mode beyond max_runs.
  void add(const run_history_entry& e);
  // The best run of each map and character (highest score, then the longer time, then the earlier
  // run), ordered by map, then character.
  std::vector<run_history_entry> best_runs() const;
  // The best battle of each map and hero (a victory first, then the most waves, then the most
  // coins, then the earlier battle), ordered by map, then hero.
  std::vector<run_history_entry> best_battles() const;
  // The entries of one mode, oldest first.
  std::vector<run_history_entry> of_mode(const std::string& mode) const;
};
