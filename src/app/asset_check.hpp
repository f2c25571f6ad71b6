#pragma once
#include <string>
#include <vector>

// Reads every shipped table and UI text table before a mode starts, and checks them as the game
// would when it uses them (JSON, record types, value ranges, UTF-8 and line counts), so that a
// missing or damaged asset stops the start with one line naming the file, never in the middle.
class asset_check {
 public:
  // The first problem found ("/.../tables/survivor/arm_data.json: row 3: field speed: ..."), or empty.
  static std::string first_problem();
  // The files it reads, relative to the assets folder ("tables/zh/hero.json").
  static std::vector<std::string> checked_files();
};
