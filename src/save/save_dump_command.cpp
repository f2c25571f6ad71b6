#include "save/save_dump_command.hpp"

#include <exception>
#include <nlohmann/json.hpp>
#include <ostream>

#include "save/base_save.hpp"
#include "save/player_data.hpp"
#include "save/printable_text.hpp"
#include "save/w_data.hpp"

int save_dump_command::save_dump(std::ostream& out, std::ostream& err) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  try {
    j["playerdata"] = base_save::peek_data<player_data>(player_data::file_name);
    j["wdata"] = base_save::peek_data<w_data>(w_data::file_name);
  } catch (const std::exception& e) {
    // One line, and nothing from a crafted file reaches the terminal as a control character.
    err << "save-dump: " << printable_text::escape(e.what()) << '\n';
    return 1;
  }
  out << j.dump(2) << '\n';
  return 0;
}
