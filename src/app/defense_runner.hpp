#pragma once
#include <iosfwd>

#include "app/command_line.hpp"

// The headless defense autoplay job: K seeded battles played by the defense bot through the real
// screen, one JSON line per battle, then a summary line.
class defense_runner {
 public:
  static int run(const command_line& c, std::ostream& out, std::ostream& err);
};
