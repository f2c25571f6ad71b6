/*
 * Stores finished runs and battles in one list and picks the best of them for display. Each
 * entry's mode decides which keys are written and which are demanded on reading. load() passes the
 * parsed rows through add(), so the limit per mode holds for an oversized file too, and one bad
 * row makes the whole file count as damaged. add() changes only the list in memory; save() has to
 * follow for the change to last.
 */
#include "save/run_history.hpp"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>
#include <tuple>
#include <utility>

#include "platform/files.hpp"
#include "platform/json_depth.hpp"
#include "platform/log.hpp"
#include "save/record_json.hpp"
#include "save/safe_file.hpp"
#include "save/save_error.hpp"

void to_json(nlohmann::ordered_json& j, const run_history_entry& e) {
  // A battle writes only its own figures; character, weapon, difficulty, time and score are left
  // out and read back as 0.
  if (e.is_defense()) {
    j = nlohmann::ordered_json{{"date", e.date},   {"mode", e.mode},   {"map", e.map},
                               {"hero", e.hero},   {"level", e.level}, {"result", e.result},
                               {"waves", e.waves}, {"kills", e.kills}, {"coins", e.coins}};
    return;
  }
  j = nlohmann::ordered_json{{"date", e.date},
                             {"map", e.map},
                             {"character", e.character},
                             {"weapon", e.weapon},
                             {"difficulty", e.difficulty},
                             {"result", e.result},
                             {"time", e.time},
                             {"level", e.level},
                             {"kills", e.kills},
                             {"score", e.score},
                             {"coins", e.coins}};
}

namespace {

// A whole number of the run; 12.5, 1e308 or a number past the int range is a damaged file.
int32_t whole_number(const nlohmann::ordered_json& j, const char* key) {
  // record_json::read leaves this 0 in place when the key is absent, so from_json checks for the
  // keys before it calls this.
  int32_t out = 0;
  record_json::read(j, key, out);
  return out;
}

}  // namespace

// Every key must be there with its type: a run that is only half readable is not history.
void from_json(const nlohmann::ordered_json& j, run_history_entry& e) {
  record_json::require_object(j);
  // Rows written before battles were kept have no mode: they are survival runs.
  e.mode = j.contains("mode") ? j.at("mode").get<std::string>() : run_history_entry::survival_mode;
  // The mode has to be read before this test, since it selects the set of required keys.
  if (e.is_defense()) {
    for (const char* key : {"map", "hero", "level", "waves", "kills", "coins"})
      if (!j.contains(key)) throw std::runtime_error(std::string("key '") + key + "' is missing");
    // "date" and "result" are not in the list above because at() throws by itself when they are
    // missing.
    j.at("date").get_to(e.date);
    e.map = whole_number(j, "map");
    e.hero = whole_number(j, "hero");
    e.level = whole_number(j, "level");
    j.at("result").get_to(e.result);
    e.waves = whole_number(j, "waves");
    e.kills = whole_number(j, "kills");
    e.coins = whole_number(j, "coins");
    return;
  }
  // Any third mode is refused here, which makes load() set the whole file aside.
  if (e.mode != run_history_entry::survival_mode) throw std::runtime_error("unknown mode '" + e.mode + "'");
  for (const char* key : {"map", "character", "weapon", "difficulty", "time", "level", "kills", "score", "coins"})
    if (!j.contains(key)) throw std::runtime_error(std::string("key '") + key + "' is missing");
  j.at("date").get_to(e.date);
  e.map = whole_number(j, "map");
  e.character = whole_number(j, "character");
  e.weapon = whole_number(j, "weapon");
  e.difficulty = whole_number(j, "difficulty");
  j.at("result").get_to(e.result);
  e.time = whole_number(j, "time");
  e.level = whole_number(j, "level");
  e.kills = whole_number(j, "kills");
  e.score = whole_number(j, "score");
  e.coins = whole_number(j, "coins");
}

std::filesystem::path run_history::file_path() { return platform::files::persistent_data_path() / file_name; }

run_history run_history::load() {
  const std::filesystem::path p = file_path();
  run_history h;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return h;
  try {
    const std::string text = safe_file::read(p, max_file_bytes);
    platform::json_depth::check(text);
    const auto j = nlohmann::ordered_json::parse(text);
    const auto& list = j.at("runs");
    if (!list.is_array()) throw std::runtime_error("'runs' is not a list");
    for (const auto& r : list) h.add(r.get<run_history_entry>());
    return h;
  } catch (const std::exception& e) {
    // Rows added before the failure are dropped, so the result is either the full history or an
    // empty one.
    h.runs.clear();
    h.kept_aside = safe_file::aside_name(p);
    std::filesystem::rename(p, h.kept_aside, ec);
    if (ec) {
      platform::log::warning(p.string() + ": damaged run history (" + e.what() + "), and it cannot be moved aside (" +
                             ec.message() + ")");
      // The file was not moved, so the name must not point to a place where nothing was put.
      h.kept_aside.clear();
    } else {
      platform::log::warning(p.string() + ": damaged run history (" + e.what() + "); kept as " + h.kept_aside.string());
    }
  }
  return h;
}

void run_history::save(const run_history& h) {
  const std::filesystem::path p = file_path();
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  if (ec) throw save_error(p.parent_path().string(), "cannot create folder: " + ec.message());
  // Only the list goes to the file; `kept_aside` describes one load and is not stored.
  nlohmann::ordered_json j{{"runs", h.runs}};
  safe_file::replace(p, j.dump(1) + "\n");
}

void run_history::add(const run_history_entry& e) {
  runs.push_back(e);
  std::size_t same = 0;
  // The new entry is already in the list, so the count includes it. With 100 survival runs stored,
  // the next one makes 101 and the oldest survival run goes, while the battles between them stay.
  for (const run_history_entry& r : runs) same += r.mode == e.mode ? 1u : 0u;
  for (auto it = runs.begin(); same > max_runs && it != runs.end();) {
    if (it->mode != e.mode) {
      ++it;
      continue;
    }
    // erase() invalidates the iterator and returns the one after the removed entry, so there is no
    // ++it on this path.
    it = runs.erase(it);
    --same;
  }
}

std::vector<run_history_entry> run_history::of_mode(const std::string& mode) const {
  std::vector<run_history_entry> out;
  for (const run_history_entry& r : runs)
    if (r.mode == mode) out.push_back(r);
  return out;
}

// The tuple compares victory first, then waves, then coins: a victory with 10 waves beats a defeat
// with 12. Only a strictly greater key replaces the current best, so the earlier battle wins a
// tie.
std::vector<run_history_entry> run_history::best_battles() const {
  std::map<std::pair<int32_t, int32_t>, const run_history_entry*> best;
  auto key = [](const run_history_entry& r) { return std::tuple(r.result == "victory", r.waves, r.coins); };
  for (const run_history_entry& r : runs) {
    if (!r.is_defense()) continue;
    // operator[] inserts a null pointer for a new pair of map and hero, which the next line takes
    // as no best yet. The pointers refer into `runs`, which does not change during this call.
    const run_history_entry*& b = best[{r.map, r.hero}];
    if (!b || key(r) > key(*b)) b = &r;
  }
  std::vector<run_history_entry> out;
  // std::map iterates in key order, which gives the order by map and then hero.
  for (auto& [k, r] : best) out.push_back(*r);
  return out;
}

std::vector<run_history_entry> run_history::best_runs() const {
  std::map<std::pair<int32_t, int32_t>, const run_history_entry*> best;
  for (const run_history_entry& r : runs) {
    if (r.is_defense() || r.result == "abandoned") continue;  // a run left half-way is nobody's best
    const run_history_entry*& b = best[{r.map, r.character}];
    // On equal score and equal time neither condition holds, so the earlier run is kept.
    if (!b || r.score > b->score || (r.score == b->score && r.time > b->time)) b = &r;
  }
  std::vector<run_history_entry> out;
  for (auto& [key, r] : best) out.push_back(*r);
  return out;
}
