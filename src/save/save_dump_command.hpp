#pragma once
#include <iosfwd>

// The command-line save dump: both save records as one JSON object.
class save_dump_command {
 public:
  // Prints {"playerdata": {...}, "wdata": {...}} to `out` and returns 0, or prints one line naming the
  // file and what is wrong with it to `err` and returns 1. It only reads: a missing file dumps as the
  // fresh record the game would start with, and nothing is written. It takes no data folder lock, so it
  // also works while the game runs; every save is replaced whole by a rename, so it reads whole files.
  static int save_dump(std::ostream& out, std::ostream& err);
};
