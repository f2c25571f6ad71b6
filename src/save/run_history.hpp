#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// One finished survival run as the history keeps it.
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

  bool operator==(const run_history_entry&) const = default;
};

void to_json(nlohmann::ordered_json& j, const run_history_entry& e);
void from_json(const nlohmann::ordered_json& j, run_history_entry& e);

// The last runs of the survival mode, oldest first, in "<data folder>/history.json" (written like the
// saves: temporary file, flush, rename). A file that cannot be read is moved aside whole (to
// "history.json.damaged", numbered when that exists) and the history starts afresh.
class run_history {
 public:
  static constexpr const char* file_name = "history.json";
  static constexpr std::size_t max_runs = 100;
  static constexpr std::size_t max_file_bytes = 4u << 20;

  std::vector<run_history_entry> runs;  // oldest first, at most max_runs
  // Where a damaged file was put by the load that found it (empty when the file was fine or missing).
  std::filesystem::path kept_aside;

  static std::filesystem::path file_path();
  // The history on file; never throws (a damaged file is logged, kept aside and read as empty).
  static run_history load();
  // Replaces the file; save_error when it cannot be written (the old file stays whole).
  static void save(const run_history& h);

  // Adds a run at the end, dropping the oldest beyond max_runs.
  void add(const run_history_entry& e);
  // The best run of each map and character (highest score, then the longer time, then the earlier
  // run), ordered by map, then character.
  std::vector<run_history_entry> best_runs() const;
};
