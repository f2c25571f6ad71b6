#pragma once
#include <iosfwd>

// The command-line save dump: both save records as one JSON object.
class save_dump_command {
 public:
  // Prints {"playerdata": {...}, "wdata": {...}} to `out` and returns 0, or prints one line naming the
  // file and what is wrong with it to `err` and returns 1. Missing files are created with their
  // defaults, as the game's own loads do.
  static int save_dump(std::ostream& out, std::ostream& err);
};
