#pragma once
#include <iosfwd>

#include "app/command_line.hpp"

// The headless autoplay job: K seeded survival runs played by the bot through the real UI,
// one JSON line per run, then a summary line.
class autoplay_runner {
 public:
  static int run(const command_line& c, std::ostream& out, std::ostream& err);
};
