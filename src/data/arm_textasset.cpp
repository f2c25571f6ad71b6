/*
 * Connects weapon rows to JSON; the library finds these overloads by argument type, so they must
 * stay in the namespace of arm_textasset.
 */
#include "data/arm_textasset.hpp"

#include "data/json_fields.hpp"
#include "data/table_parse.hpp"

namespace game_library {

void from_json(const nlohmann::json& j, arm_textasset& r) { json_fields::read_record(j, r); }
// The ordered variant keeps keys in insertion order.
void from_json(const nlohmann::ordered_json& j, arm_textasset& r) { json_fields::read_record(j, r); }
void to_json(nlohmann::json& j, const arm_textasset& r) { json_fields::write_record(j, r); }
void to_json(nlohmann::ordered_json& j, const arm_textasset& r) { json_fields::write_record(j, r); }

RINGFALL_TABLE_LOOKUPS(arm_textasset);

}  // namespace game_library
