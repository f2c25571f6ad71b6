/*
 * Reads the battle maps from their shipped table and hands out single rows, with the JSON
 * conversions the parser relies on. load returns a fresh table on each call, so callers keep the
 * result and pass it to row.
 */
#include "data/defense_map_textasset.hpp"

#include "data/json_fields.hpp"
#include "data/table_files.hpp"
#include "data/table_parse.hpp"

namespace game_library {

void from_json(const nlohmann::json& j, defense_map_textasset& r) { json_fields::read_record(j, r); }
void from_json(const nlohmann::ordered_json& j, defense_map_textasset& r) { json_fields::read_record(j, r); }
void to_json(nlohmann::json& j, const defense_map_textasset& r) { json_fields::write_record(j, r); }
void to_json(nlohmann::ordered_json& j, const defense_map_textasset& r) { json_fields::write_record(j, r); }

std::vector<defense_map_textasset> defense_map_textasset::load() {
  return parse_table<defense_map_textasset>(table_files::ours_table("defense_maps"), "defense_maps");
}

defense_map_textasset defense_map_textasset::row(const std::vector<defense_map_textasset>& table, int32_t id) {
  // Must come before the cast below, which would turn an id of -1 into a huge index.
  check_table_row(id, table.size(), "defense_maps");
  return table[static_cast<size_t>(id)];
}

RINGFALL_TABLE_LOOKUPS(defense_map_textasset);

}  // namespace game_library
