/*
 * Keeps the options as a JSON object on disk and reads them back into a struct, falling back to
 * defaults where the file is unusable. load() reads the text, checks its nesting, parses it and
 * hands it to from_json, which replaces single bad options; a failure of the whole file moves it
 * aside instead. Nothing is cached: load() goes to the disk on each call, and a change such as
 * unlock_after_victory makes stays in memory until save() writes it.
 */
#include "save/game_settings.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/app_settings.hpp"
#include "platform/files.hpp"
#include "platform/json_depth.hpp"
#include "platform/key_names.hpp"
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
    // The conversion threw before the assignment, so `out` still holds its default, and turning
    // that into JSON names the expected type.
    platform::log::warning(game_settings::file_path().string() + ": option '" + key + "' is not a " +
                           nlohmann::ordered_json(out).type_name() + "; using the default");
  }
}

}  // namespace

// ---- options of the settings tab, the free draw's clock ----

namespace {

// Keys that keep a fixed role in every screen: menus, full screen, the arrows' walking.
bool reserved_key(const std::string& key) {
  static const char* const fixed[] = {"tab", "return", "keypad enter", "f11", "up", "down", "left", "right"};
  for (const char* k : fixed)
    if (key == k) return true;
  return false;
}

bool mouse_button_name(const std::string& key) {
  return key == "mouse left" || key == "mouse right" || key == "mouse middle";
}

// Logs the problem and also records it in `problems`, so whoever called load() can show it.
void note_default(game_settings& s, const std::string& what) {
  platform::log::warning(game_settings::file_path().string() + ": " + what + "; using the default");
  s.problems.push_back(what);
}

void read_switch(const nlohmann::ordered_json& j, const char* key, bool& out, game_settings& s) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_boolean()) out = it->get<bool>();
  else note_default(s, std::string("option '") + key + "' is not true or false");
}

// Lays the file's keys over the defaults already in `s`, then looks for duplicates in the merged
// result. A file that sets only "reload" to "q" therefore clashes with the default of "auto_aim",
// and all the controls are reset.
void read_controls(const nlohmann::ordered_json& j, game_settings& s) {
  auto it = j.find("controls");
  if (it == j.end()) return;
  if (!it->is_object()) return note_default(s, "option 'controls' is not an object");
  for (int32_t c = 0; c < game_settings::control_count; ++c) {
    const char* name = game_settings::control_names[static_cast<size_t>(c)];
    auto k = it->find(name);
    if (k == it->end()) continue;
    const auto control = static_cast<game_settings::control>(c);
    if (k->is_string() && game_settings::key_allowed(control, k->get<std::string>()))
      s.controls[static_cast<size_t>(c)] = k->get<std::string>();
    else note_default(s, std::string("key '") + k->dump() + "' cannot drive '" + name + "'");
  }
  // One key for two controls cannot be told apart: all of them go back to the defaults.
  for (size_t a = 0; a < s.controls.size(); ++a)
    for (size_t b = a + 1; b < s.controls.size(); ++b)
      if (s.controls[a] == s.controls[b]) {
        // The message needs the clashing key, so it is built before the loop overwrites it. The
        // defaults all differ, so no further comparison is needed after the reset.
        note_default(s, "key '" + s.controls[a] + "' drives two controls");
        for (size_t c = 0; c < s.controls.size(); ++c) s.controls[c] = game_settings::default_controls[c];
        return;
      }
}

}  // namespace

bool game_settings::key_allowed(control c, const std::string& key) {
  if (key.empty() || key.size() > 20) return false;
  for (char c8 : key) {
    // As a plain char, a byte above 0x7f may be negative; unsigned, it lands above 0x7e and is
    // refused.
    const auto ch = static_cast<unsigned char>(c8);
    if (ch < 0x20 || ch > 0x7e || (ch >= 'A' && ch <= 'Z')) return false;
  }
  if (mouse_button_name(key)) return c == fire;  // the mouse also clicks the buttons of every screen
  if (key == "escape") return c == pause_run;    // Escape goes back in every screen
  // The mouse buttons and Escape are settled above, so only ordinary keyboard names get here.
  return !reserved_key(key) && platform::key_names::known(key);
}

void to_json(nlohmann::ordered_json& j, const game_settings& s) {
  j = nlohmann::ordered_json::object();
  j["defense_open"] = s.defense_open;
  j["show_pain_num"] = s.show_pain_num;
  j["fullscreen"] = s.fullscreen;
  j["show_fps"] = s.show_fps;
  j["auto_fire"] = s.auto_fire;
  j["keep_auto_aim"] = s.keep_auto_aim;
  j["last_auto_aim"] = s.last_auto_aim;
  j["show_hp_bar"] = s.show_hp_bar;
  nlohmann::ordered_json controls = nlohmann::ordered_json::object();
  for (size_t c = 0; c < s.controls.size(); ++c) controls[game_settings::control_names[c]] = s.controls[c];
  j["controls"] = controls;
  j["free_draw_time"] = s.free_draw_time;
  j["difficulty"] = s.difficulty;
  j["difficulty_unlocked"] = s.difficulty_unlocked;
  j["defense_map"] = s.defense_map;
}

// Only a value that is not an object throws, which makes load() give up the whole file. A bad
// option inside an object costs just that option.
void from_json(const nlohmann::ordered_json& j, game_settings& s) {
  if (!j.is_object()) throw std::runtime_error(std::string("expected an object, got ") + j.type_name());
  read_option(j, "defense_open", s.defense_open);
  read_switch(j, "show_pain_num", s.show_pain_num, s);
  read_switch(j, "fullscreen", s.fullscreen, s);
  read_switch(j, "show_fps", s.show_fps, s);
  read_switch(j, "auto_fire", s.auto_fire, s);
  read_switch(j, "keep_auto_aim", s.keep_auto_aim, s);
  read_switch(j, "last_auto_aim", s.last_auto_aim, s);
  read_switch(j, "show_hp_bar", s.show_hp_bar, s);
  read_controls(j, s);
  if (auto it = j.find("free_draw_time"); it != j.end()) {
    if (it->is_number_integer() && it->get<int64_t>() >= 0) s.free_draw_time = it->get<int64_t>();
    else note_default(s, "option 'free_draw_time' is not a time");
  }
  read_option(j, "difficulty", s.difficulty);
  read_option(j, "difficulty_unlocked", s.difficulty_unlocked);
  if (auto it = j.find("defense_map"); it != j.end()) {
    // The range is tested in 64 bits before narrowing: 4294967296 cast straight to int32_t would
    // turn into map 0 and pass. Whether a map below 1000 exists and is open is tested later, by
    // defense_progress::chosen_map.
    if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < 1000)
      s.defense_map = static_cast<int32_t>(it->get<int64_t>());
    else note_default(s, "option 'defense_map' is not a map");
  }
}

std::filesystem::path game_settings::file_path() { return platform::files::persistent_data_path() / file_name; }

game_settings game_settings::load() {
  const std::filesystem::path p = file_path();
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone counts as present and
  // goes on to the read below.
  if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) {
    platform::log::info(p.string() + ": no settings file; using the defaults");
    return {};
  }
  game_settings s;
  try {
    const std::string text = safe_file::read(p, max_file_bytes);
    platform::json_depth::check(text);
    from_json(nlohmann::ordered_json::parse(text), s);
  } catch (const std::exception& e) {
    // Kept aside whole, so the next start does not trip over it again and nothing of it is lost.
    game_settings d;
    // A fresh object is returned because `s` may carry problems noted before the failure.
    d.problems.push_back(std::string("damaged settings file (") + e.what() + ")");
    const std::filesystem::path aside = safe_file::aside_name(p);
    std::filesystem::rename(p, aside, ec);
    // When the move fails, the file stays where it is and `kept_aside` stays empty, so a caller
    // can tell the two outcomes apart.
    if (ec) {
      platform::log::warning(p.string() + ": damaged settings file (" + e.what() + "), and it cannot be moved aside (" +
                             ec.message() + "); using the defaults");
    } else {
      d.kept_aside = aside;
      platform::log::warning(p.string() + ": damaged settings file (" + e.what() + "); kept as " + aside.string() +
                             "; using the defaults");
    }
    return d;
  }
  return s;
}

void game_settings::save(const game_settings& s) {
  const std::filesystem::path p = file_path();
  std::error_code ec;
  // On a first save the folder may not exist yet; one that is already there is not an error.
  std::filesystem::create_directories(p.parent_path(), ec);
  if (ec) throw save_error(p.parent_path().string(), "cannot create folder: " + ec.message());
  nlohmann::ordered_json j;
  to_json(j, s);
  safe_file::replace(p, j.dump(2) + "\n");
}

// The open tier is clamped first because std::clamp needs a lower bound no greater than the upper
// one, which a negative stored value would break. With tier 4 chosen and 2 open the result is 2.
int32_t game_settings::chosen_difficulty() const {
  const int32_t open = std::clamp(difficulty_unlocked, 0, max_difficulty);
  return std::clamp(difficulty, 0, open);
}

// Winning tier 2 opens 3. Winning tier 1 again with 3 open changes nothing, and winning the top
// tier 5 gives 5 again, so the stored value never goes down or past the maximum.
bool game_settings::unlock_after_victory(int32_t tier) {
  const int32_t next = std::min(std::clamp(tier, 0, max_difficulty) + 1, max_difficulty);
  if (difficulty_unlocked >= next) return false;
  difficulty_unlocked = next;
  return true;
}

bool game_settings::defense_forced_open() { return platform::settings().defense_open; }

// The process-wide switch is tested first, so the settings file is read only when it is off.
bool game_settings::defense_is_open() { return defense_forced_open() || load().defense_open; }
