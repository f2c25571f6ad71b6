#pragma once
#include <stdexcept>
#include <string>

namespace game_library {

// A table that cannot be read or a row that does not exist. The message names the table first:
// "table enemy_data: row 12 does not exist (7 rows)", "table hero: bad JSON: ...".
class table_error : public std::runtime_error {
 public:
  table_error(const std::string& table_name, const std::string& problem);

  const std::string& table_name() const { return table_name_; }

 private:
  std::string table_name_;
};

}  // namespace game_library
