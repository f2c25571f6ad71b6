#pragma once
#include "app/command_line.hpp"

// Sets up the process (settings, data folder, scenes) and runs the mode the command line asks for.
class game_app {
 public:
  // Returns the process exit code.
  static int run(const command_line& c);

 private:
  static void apply_settings(const command_line& c);
  static int run_script(const command_line& c);
  static int run_screenshot(const command_line& c);
  static int run_window(const command_line& c);
};
