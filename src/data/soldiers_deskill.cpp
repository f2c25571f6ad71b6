/*
 * Converts soldier talents to and from JSON through their visit list, and parses the talent table
 * from text passed in.
 */
#include "data/soldiers_deskill.hpp"

#include "data/json_fields.hpp"
#include "data/table_parse.hpp"

namespace game_library {

void from_json(const nlohmann::json& j, soldiers_deskill& r) { json_fields::read_record(j, r); }
void from_json(const nlohmann::ordered_json& j, soldiers_deskill& r) { json_fields::read_record(j, r); }
void to_json(nlohmann::json& j, const soldiers_deskill& r) { json_fields::write_record(j, r); }
// ordered_json keeps the keys in visit order (id, rare, name, info), while plain json sorts them
// by name.
void to_json(nlohmann::ordered_json& j, const soldiers_deskill& r) { json_fields::write_record(j, r); }

std::vector<soldiers_deskill> soldiers_deskill::get_soldiers_deskill_list(const std::string& text) {
  return parse_table<soldiers_deskill>(text, "soldiers_deskill");
}

RINGFALL_TABLE_LOOKUPS(soldiers_deskill);

}  // namespace game_library
