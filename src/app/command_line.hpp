#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the player or a script asked for on the command line.
struct command_line {
  enum class mode { play, help, save_dump, autoplay, script, screenshot } run = mode::play;
  bool headless = false;
  bool fullscreen = false;
  bool touch = false;
  bool debug = false;         // debug keys (P grants every talent)
  bool defense_open = false;  // the defense mode's menu entries open for this run (not saved)
  bool invulnerable = false;  // benchmark switch: the bot's character cannot die
  std::optional<std::string> data_dir;
  uint64_t seed = 1;
  bool seed_given = false;
  int runs = 1;
  int character = 0;
  int weapon = 0;
  int map = 0;  // survival: map 0 or 1; defense: a battle map of the map table (checked when the battle starts)
  // Survival autoplay: the difficulty tier of every run (0 to 5); unset, the data folder's chosen one.
  std::optional<int> difficulty;
  enum class game { survivor, defense } play_mode = game::survivor;  // --mode: what the autoplay bot plays
  int hero = 0;                                                      // defense: the hero of the battle
  int hero_level = -1;      // defense: the hero's level for the battle; -1 the save's level
  int waves = 5;            // defense: waves the bot fights before it leaves by the return button
  std::string script_file;  // "-" for stdin
  std::string screenshot_file;
  int frames = 30;
  std::string scene;  // scene for --screenshot (default: the start)
  std::string error;  // set when the line cannot be understood

  static command_line parse(const std::vector<std::string>& args);
  static std::string help_text();
};
