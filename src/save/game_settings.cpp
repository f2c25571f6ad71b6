#include "save/game_settings.hpp"

#include <system_error>

#include "platform/app_settings.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "save/safe_file.hpp"
#include "save/save_error.hpp"

namespace {

// Reads one option; a value of another type keeps the default and says so.
template <class T>
void read_option(const nlohmann::ordered_json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  try {
    out = it->template get<T>();
  } catch (const nlohmann::json::exception&) {
    platform::log::warning(game_settings::file_path().string() + ": option '" + key + "' is not a " +
                           nlohmann::ordered_json(out).type_name() + "; using the default");
  }
}

}  // namespace

void to_json(nlohmann::ordered_json& j, const game_settings& s) {
  j = nlohmann::ordered_json::object();
  j["defense_open"] = s.defense_open;
}

void from_json(const nlohmann::ordered_json& j, game_settings& s) {
  if (!j.is_object()) throw std::runtime_error(std::string("expected an object, got ") + j.type_name());
  read_option(j, "defense_open", s.defense_open);
}

std::filesystem::path game_settings::file_path() { return platform::files::persistent_data_path() / file_name; }

game_settings game_settings::load() {
  const std::filesystem::path p = file_path();
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) {
    platform::log::info(p.string() + ": no settings file; using the defaults");
    return {};
  }
  game_settings s;
  try {
    from_json(nlohmann::ordered_json::parse(safe_file::read(p)), s);
  } catch (const std::exception& e) {
    platform::log::warning(p.string() + ": damaged settings file (" + e.what() + "); using the defaults");
    return {};
  }
  return s;
}

void game_settings::save(const game_settings& s) {
  const std::filesystem::path p = file_path();
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  if (ec) throw save_error(p.parent_path().string(), "cannot create folder: " + ec.message());
  nlohmann::ordered_json j;
  to_json(j, s);
  safe_file::replace(p, j.dump(2) + "\n");
}

bool game_settings::defense_forced_open() { return platform::settings().defense_open; }

bool game_settings::defense_is_open() { return defense_forced_open() || load().defense_open; }
