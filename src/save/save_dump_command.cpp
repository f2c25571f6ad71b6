#include "save/save_dump_command.hpp"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "save/player_data.hpp"
#include "save/w_data.hpp"

namespace {

std::string one_line(std::string s) {
  std::replace(s.begin(), s.end(), '\n', ' ');
  std::replace(s.begin(), s.end(), '\r', ' ');
  return s;
}

}  // namespace

int save_dump_command::save_dump(std::ostream& out, std::ostream& err) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  try {
    j["playerdata"] = player_data::load();
    j["wdata"] = w_data::load();
  } catch (const std::exception& e) {
    err << "save-dump: " << one_line(e.what()) << '\n';
    return 1;
  }
  out << j.dump(2) << '\n';
  return 0;
}
