#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The figures of one defense battle as its result panel shows them: made when the battle is won
// or lost, or left, and carried by the session object to the menu after a retreat or a leave.
struct battle_report {
  std::string result;          // "victory", "defeat", "retreat" or "left"; empty before the battle ends
  int32_t map = 0;             // battle map id
  int32_t hero = 0;            // hero id
  int32_t hero_level = 0;      // that hero's level in this battle
  int32_t waves_cleared = 0;   // waves whose end was reached
  int32_t gold_earned = 0;     // gold the battle brought in: the opening gold, kills, wave-end bonus and interest
  int32_t coins_credited = 0;  // coins the battle added to the save (so far)
  bool freeplay = false;       // the battle went on past its victory
  int32_t opened_map = -1;     // the map its victory opened; -1 none
  std::map<int32_t, int32_t> kills_by_kind;    // enemy id -> attackers slain
  std::map<int32_t, float> damage_by_soldier;  // soldier id -> damage dealt (-1 the hero in person)
  std::vector<int32_t> talents;                // soldier talents taken, in order

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("result", s.result);
    f("map", s.map);
    f("hero", s.hero);
    f("hero_level", s.hero_level);
    f("waves_cleared", s.waves_cleared);
    f("gold_earned", s.gold_earned);
    f("coins_credited", s.coins_credited);
    f("freeplay", s.freeplay);
    f("opened_map", s.opened_map);
    f("kills_by_kind", s.kills_by_kind);
    f("damage_by_soldier", s.damage_by_soldier);
    f("talents", s.talents);
  }
  bool operator==(const battle_report&) const = default;
};
