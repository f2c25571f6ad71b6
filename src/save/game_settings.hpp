#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// Options of the game's own, beside the two save records (whose keys are fixed): a plain JSON object
// in "<data folder>/settings.json", written like the saves (temporary file, flush, rename). A file
// that is missing or cannot be read gives the defaults; the game never stops for it.
struct game_settings {
  bool defense_open = false;  // the defense mode's menu entries open (soldier mode of the preparation screen)
  // Difficulty tiers of the survival run: the one chosen on the map tab, and the highest one open
  // (a victory on a tier opens the next).
  int32_t difficulty = 0;
  int32_t difficulty_unlocked = 0;
  // The defense battle's map chosen on the preparation screen (the save's classical_map_lock says
  // which maps are open).
  int32_t defense_map = 0;

  // ---- options of the settings tab, the free draw's clock ----
  // The keyboard controls the player may choose, in this order (the keys of "controls" in the file).
  enum control : int32_t {
    move_up,
    move_down,
    move_left,
    move_right,
    fire,
    reload,
    auto_aim,
    pause_run,
    control_count
  };
  static constexpr std::array<const char*, control_count> control_names{
      "move_up", "move_down", "move_left", "move_right", "fire", "reload", "auto_aim", "pause"};
  static constexpr std::array<const char*, control_count> default_controls{"w",          "s", "a", "d",
                                                                           "mouse left", "r", "q", "escape"};
  bool show_pain_num = true;   // floating damage numbers in a run
  bool fullscreen = false;     // the window fills the screen
  bool show_fps = false;       // the frame rate in a corner of every screen
  bool auto_fire = false;      // the gun fires whenever auto-aim has a target, no fire input held
  bool keep_auto_aim = false;  // each run starts with auto-aim as the last run left it (else off)
  bool last_auto_aim = false;  // auto-aim as the last run left it
  bool show_hp_bar = true;     // a health bar under the character in a run
  std::array<std::string, control_count> controls{default_controls[0], default_controls[1], default_controls[2],
                                                  default_controls[3], default_controls[4], default_controls[5],
                                                  default_controls[6], default_controls[7]};
  int64_t free_draw_time = 0;  // when the last free draw was made, seconds since 1970 (0 = never)
  // What load() found wrong and replaced by its default (not written to the file).
  std::vector<std::string> problems;
  // Where load() put a file it could not read at all (empty when the file was fine or missing).
  std::filesystem::path kept_aside;

  // Whether `key` (a key's lower-case name, "mouse left" for a mouse button) may drive `c`.
  static bool key_allowed(control c, const std::string& key);

  static constexpr const char* file_name = "settings.json";
  // A real settings file is well under a kilobyte; a larger one is damaged and is not read.
  static constexpr std::size_t max_file_bytes = 64u << 10;
  static constexpr int32_t max_difficulty = 5;

  // The chosen tier, kept within 0 and the highest open one (a hand-edited file cannot skip ahead).
  int32_t chosen_difficulty() const;
  // A victory on `tier`: opens the next one; true when that changed anything.
  bool unlock_after_victory(int32_t tier);

  // persistent data folder + "/settings.json".
  static std::filesystem::path file_path();
  // The stored options; the defaults (and one log line) when the file is missing or damaged. A file
  // that cannot be read at all (not JSON, nested too deep, too large, not a plain file) is moved
  // aside whole to "settings.json.damaged" (numbered when that exists). A key of the wrong type keeps
  // its default (and is logged); keys this build does not know are skipped.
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
