/*
 * Holds the parts of the table lookups that do not depend on the record type. On a cache miss the
 * templates call parse_table_array; single-row lookups then call check_table_row before indexing.
 */
#include "data/table_lookup.hpp"

#include "data/table_parse.hpp"
#include "platform/json_depth.hpp"

namespace game_library {

nlohmann::ordered_json parse_table_array(const std::string& text, const std::string& table_name,
                                         const std::string& asking) {
  nlohmann::ordered_json doc;
  try {
    // Checked before parsing, so a text nested too deeply is refused before a document is built.
    platform::json_depth::check(text);
    doc = nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw table_error(table_name, "bad JSON" + asking + ": " + e.what());
  } catch (const platform::json_too_deep& e) { throw table_error(table_name, "bad JSON" + asking + ": " + e.what()); }
  if (!doc.is_array())
    throw table_error(table_name, "bad JSON" + asking + ": expected an array of records, got " + doc.type_name());
  return doc;
}

void check_table_row(int32_t index, std::size_t row_count, const std::string& table_name) {
  // With 7 rows, index 6 passes and 7 throws; an empty table refuses every index.
  if (index < 0 || static_cast<std::size_t>(index) >= row_count)
    throw table_error(table_name,
                      "row " + std::to_string(index) + " does not exist (" + std::to_string(row_count) + " rows)");
}

}  // namespace game_library
