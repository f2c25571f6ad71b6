#pragma once
#include <exception>
#include <string>

#include "app/command_line.hpp"

class data_folder_lock;
namespace platform {
class engine;
}

// Sets up the process (settings, data folder, scenes) and runs the mode the command line asks for.
class game_app {
 public:
  // Returns the process exit code.
  static int run(const command_line& c);
  // An error that escaped a frame of the window game: logged, shown to the player as a notice, and
  // a scene that could not be built is left for the main menu. The game goes on.
  static void frame_failed(platform::engine& world, const std::exception& e);
  static constexpr const char* menu_scene = "main_menu";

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
