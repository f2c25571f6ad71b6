/*
 * Loads the table of level prices and looks up one price by level, with the JSON conversions
 * driven by the record's visit list.
 */
#include "data/hero_upgrade_textasset.hpp"

#include <stdexcept>
#include <string>

#include "data/json_fields.hpp"
#include "data/table_files.hpp"
#include "data/table_parse.hpp"

namespace game_library {

void from_json(const nlohmann::json& j, hero_upgrade_textasset& r) { json_fields::read_record(j, r); }
void from_json(const nlohmann::ordered_json& j, hero_upgrade_textasset& r) { json_fields::read_record(j, r); }
void to_json(nlohmann::json& j, const hero_upgrade_textasset& r) { json_fields::write_record(j, r); }
void to_json(nlohmann::ordered_json& j, const hero_upgrade_textasset& r) { json_fields::write_record(j, r); }

std::vector<hero_upgrade_textasset> hero_upgrade_textasset::load() {
  return parse_table<hero_upgrade_textasset>(table_files::ours_table("hero_upgrade"), "hero_upgrade");
}

// The price is for the single step to `level`, not a running sum: with prices 0, 100, 250, level 2
// returns 250.
int32_t hero_upgrade_textasset::price_of(const std::vector<hero_upgrade_textasset>& table, int32_t level) {
  // Checked before indexing, since vector's operator[] does no bounds check of its own.
  check_table_row(level, table.size(), "hero_upgrade");
  return table[static_cast<size_t>(level)].price;
}

RINGFALL_TABLE_LOOKUPS(hero_upgrade_textasset);

}  // namespace game_library
