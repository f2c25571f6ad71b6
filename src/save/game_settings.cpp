#include "save/game_settings.hpp"

#include <algorithm>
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
  j["difficulty"] = s.difficulty;
  j["difficulty_unlocked"] = s.difficulty_unlocked;
}

void from_json(const nlohmann::ordered_json& j, game_settings& s) {
  if (!j.is_object()) throw std::runtime_error(std::string("expected an object, got ") + j.type_name());
  read_option(j, "defense_open", s.defense_open);
  read_option(j, "difficulty", s.difficulty);
  read_option(j, "difficulty_unlocked", s.difficulty_unlocked);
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

int32_t game_settings::chosen_difficulty() const {
  const int32_t open = std::clamp(difficulty_unlocked, 0, max_difficulty);
  return std::clamp(difficulty, 0, open);
}

bool game_settings::unlock_after_victory(int32_t tier) {
  const int32_t next = std::min(std::clamp(tier, 0, max_difficulty) + 1, max_difficulty);
  if (difficulty_unlocked >= next) return false;
  difficulty_unlocked = next;
  return true;
}

bool game_settings::defense_forced_open() { return platform::settings().defense_open; }

bool game_settings::defense_is_open() { return defense_forced_open() || load().defense_open; }
