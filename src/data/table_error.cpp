/*
 * Puts the table name before the problem and keeps it for table_name().
 */
#include "data/table_error.hpp"

namespace game_library {

table_error::table_error(const std::string& table_name, const std::string& problem)
    : std::runtime_error("table " + table_name + ": " + problem), table_name_(table_name) {}

}  // namespace game_library
