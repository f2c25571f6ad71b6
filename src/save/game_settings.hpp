#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>

// Options of the game's own, beside the two save records (whose keys are fixed): a plain JSON object
// in "<data folder>/settings.json", written like the saves (temporary file, flush, rename). A file
// that is missing or cannot be read gives the defaults; the game never stops for it.
struct game_settings {
  bool defense_open = false;  // the defense mode's menu entries open (soldier mode of the preparation screen)

  static constexpr const char* file_name = "settings.json";

  // persistent data folder + "/settings.json".
  static std::filesystem::path file_path();
  // The stored options; the defaults (and one log line) when the file is missing or damaged. A key of
  // the wrong type keeps its default (and is logged); keys this build does not know are skipped.
  static game_settings load();
  // Replaces the file; save_error when it cannot be written (the old file stays whole).
  static void save(const game_settings& s);

  // Whether the defense entries are open now: the saved switch, or --defense-open for this process.
  static bool defense_is_open();
  // Whether --defense-open holds them open for this process (the saved switch cannot close them).
  static bool defense_forced_open();
};

void to_json(nlohmann::ordered_json& j, const game_settings& s);
void from_json(const nlohmann::ordered_json& j, game_settings& s);
