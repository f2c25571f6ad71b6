/*
 * Parses the arguments after the program name and runs the game with them; a parse error or an
 * escaped std::exception prints one stderr line and returns 2.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/game_app.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  command_line c = command_line::parse(args);
  if (!c.error.empty()) {
    std::cerr << "ringfall: " << c.error << "\n";
    return 2;
  }
  try {
    return game_app::run(c);
  } catch (const std::exception& e) {  // the last stop: one line, never an abort
    std::cerr << "ringfall: " << e.what() << "\n";
    return 2;
  }
}
