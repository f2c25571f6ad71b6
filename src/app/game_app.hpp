#pragma once
#include <string>

#include "app/command_line.hpp"

class data_folder_lock;

// Sets up the process (settings, data folder, scenes) and runs the mode the command line asks for.
class game_app {
 public:
  // Returns the process exit code.
  static int run(const command_line& c);

 private:
  static void apply_settings(const command_line& c);
  // Whether the mode works on the data folder (and so must own it while it runs).
  static bool needs_lock(const command_line& c);
  // Takes the data folder lock; false (after one line on stderr) when another copy of the game has it.
  static bool lock_data_folder(data_folder_lock& lock);
  // What is wrong with the script file named on the command line (empty when nothing is).
  static std::string check_script(const command_line& c);
  static int run_script(const command_line& c);
  static int run_screenshot(const command_line& c);
  static int run_window(const command_line& c);
};
