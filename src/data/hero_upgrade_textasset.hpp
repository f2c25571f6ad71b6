#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace game_library {

// The coins a hero level costs on the preparation screen, and what the level gives the player's side
// in a battle besides the hero's own perks; row N is level N (row 0, the start, is free and gives
// nothing). Every hero pays and gains the same for the same level; a hero's top level is its last
// upgrade text.
struct hero_upgrade_textasset {
  int32_t id = 0;          // the level reached = position
  int32_t price = 0;       // coins the upgrade to this level costs
  float hp = 0;            // maximum-health fraction of the player's creatures at this level (in all)
  float attack = 0;        // damage fraction of the player's creatures at this level (in all)
  int32_t population = 0;  // places added to the population cap at this level (in all)
  float base_hp = 0;       // maximum-health fraction of the base at this level (in all)

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("price", s.price);
    f("hp", s.hp);
    f("attack", s.attack);
    f("population", s.population);
    f("base_hp", s.base_hp);
  }

  // Ranges of the values the screen computes with (a table outside them is refused at start).
  template <class F>
  static void limits(const hero_upgrade_textasset& s, F&& f) {
    f("price", s.price, 0, 1000000);
    f("hp", s.hp, 0, 10);
    f("attack", s.attack, 0, 10);
    f("population", s.population, 0, 100);
    f("base_hp", s.base_hp, 0, 100);
  }
  bool operator==(const hero_upgrade_textasset&) const = default;

  // The shipped table (tables/defense/hero_upgrade.json), read and checked; throws naming the file.
  static std::vector<hero_upgrade_textasset> load();
  // What reaching `level` costs; a table_error when the table has no such row.
  static int32_t price_of(const std::vector<hero_upgrade_textasset>& table, int32_t level);
};

void from_json(const nlohmann::json& j, hero_upgrade_textasset& r);
void from_json(const nlohmann::ordered_json& j, hero_upgrade_textasset& r);
void to_json(nlohmann::json& j, const hero_upgrade_textasset& r);
void to_json(nlohmann::ordered_json& j, const hero_upgrade_textasset& r);

}  // namespace game_library
