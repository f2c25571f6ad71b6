#pragma once
#include <cstdint>

class game_manager;

// What a soldier talent changes at once. The modifiers go to the side's shared record, so the
// creatures on the field and every later summon get them; they stack when a talent is taken again.
// Talents 4, 9, 17, 18, 19, 21 and 22 change nothing here: kills, hits and deaths look them up in
// the battle's list of chosen talents.
class soldier_deskill_effects {
 public:
  static void apply(game_manager& m, int32_t id);
};
