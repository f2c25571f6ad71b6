/*
 * Turns a hero's table row and a level into battle bonuses: load gives the table, row copies one
 * hero's entry, and at computes from it.
 */
#include "data/hero_strength_textasset.hpp"

#include "data/json_fields.hpp"
#include "data/table_files.hpp"
#include "data/table_parse.hpp"

namespace game_library {

void from_json(const nlohmann::json& j, hero_strength_textasset& r) { json_fields::read_record(j, r); }
void from_json(const nlohmann::ordered_json& j, hero_strength_textasset& r) { json_fields::read_record(j, r); }
void to_json(nlohmann::json& j, const hero_strength_textasset& r) { json_fields::write_record(j, r); }
void to_json(nlohmann::ordered_json& j, const hero_strength_textasset& r) { json_fields::write_record(j, r); }

hero_strength_textasset::at_level hero_strength_textasset::at(int32_t level) const {
  at_level a;
  // A level below 0 gives the same fractions as level 0; with base_hp 0.5 and base_hp_per_level
  // 0.1, level 3 gives 0.8.
  const auto l = static_cast<float>(level < 0 ? 0 : level);
  a.base_hp = base_hp + base_hp_per_level * l;
  a.hp = hp_per_level * l;
  a.attack = attack_per_level * l;
  // The list needs no sorting: {2, 5, 9} at level 5 adds 2 places, and a level listed twice adds
  // two.
  for (int32_t p : population_levels) a.population += p <= level ? 1 : 0;
  return a;
}

std::vector<hero_strength_textasset> hero_strength_textasset::load() {
  return parse_table<hero_strength_textasset>(table_files::ours_table("hero_strength"), "hero_strength");
}

hero_strength_textasset hero_strength_textasset::row(const std::vector<hero_strength_textasset>& table, int32_t hero) {
  // Must precede the cast, which would turn a negative hero into a huge index.
  check_table_row(hero, table.size(), "hero_strength");
  return table[static_cast<size_t>(hero)];
}

RINGFALL_TABLE_LOOKUPS(hero_strength_textasset);

}  // namespace game_library
