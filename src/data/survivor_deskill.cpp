/*
 * Connects the talent record to JSON and instantiates its table lookups, which get_deskill_list
 * uses under a fixed table name.
 */
#include "data/survivor_deskill.hpp"

#include "data/json_fields.hpp"
#include "data/table_parse.hpp"

namespace game_library {

void from_json(const nlohmann::json& j, survivor_deskill& r) { json_fields::read_record(j, r); }
void from_json(const nlohmann::ordered_json& j, survivor_deskill& r) { json_fields::read_record(j, r); }
void to_json(nlohmann::json& j, const survivor_deskill& r) { json_fields::write_record(j, r); }
void to_json(nlohmann::ordered_json& j, const survivor_deskill& r) { json_fields::write_record(j, r); }

// Returns a copy of the cached rows, so the caller may change the list without touching the cache.
std::vector<survivor_deskill> survivor_deskill::get_deskill_list(const std::string& text) {
  return parse_table<survivor_deskill>(text, "deskill");
}

RINGFALL_TABLE_LOOKUPS(survivor_deskill);

}  // namespace game_library
