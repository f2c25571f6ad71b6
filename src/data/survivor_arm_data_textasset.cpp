/*
 * Connects the weapon record to both nlohmann JSON types; on a cache miss, the lookups
 * instantiated below read each row through the ordered_json overload of from_json.
 */
#include "data/survivor_arm_data_textasset.hpp"

#include "data/json_fields.hpp"
#include "data/table_parse.hpp"

namespace game_library {

void from_json(const nlohmann::json& j, survivor_arm_data_textasset& r) { json_fields::read_record(j, r); }
void from_json(const nlohmann::ordered_json& j, survivor_arm_data_textasset& r) { json_fields::read_record(j, r); }
void to_json(nlohmann::json& j, const survivor_arm_data_textasset& r) { json_fields::write_record(j, r); }
void to_json(nlohmann::ordered_json& j, const survivor_arm_data_textasset& r) { json_fields::write_record(j, r); }

// The macro's last instantiation has no semicolon of its own; this one ends it.
RINGFALL_TABLE_LOOKUPS(survivor_arm_data_textasset);

}  // namespace game_library
