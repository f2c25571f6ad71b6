/*
 * Converts hero records to and from JSON by the field list in visit, and parses a hero table from
 * text the caller supplies.
 */
#include "data/hero_textasset.hpp"

#include "data/json_fields.hpp"
#include "data/table_parse.hpp"

namespace game_library {

// An absent or null key leaves that field of r untouched, so defaults hold just for a fresh r.
void from_json(const nlohmann::json& j, hero_textasset& r) { json_fields::read_record(j, r); }
void from_json(const nlohmann::ordered_json& j, hero_textasset& r) { json_fields::read_record(j, r); }
void to_json(nlohmann::json& j, const hero_textasset& r) { json_fields::write_record(j, r); }
void to_json(nlohmann::ordered_json& j, const hero_textasset& r) { json_fields::write_record(j, r); }

std::vector<hero_textasset> hero_textasset::get_hero_list(const std::string& text) {
  return parse_table<hero_textasset>(text, "hero");
}

RINGFALL_TABLE_LOOKUPS(hero_textasset);

}  // namespace game_library
