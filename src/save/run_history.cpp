#include "save/run_history.hpp"

#include <algorithm>
#include <map>
#include <system_error>
#include <tuple>
#include <utility>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "save/safe_file.hpp"
#include "save/save_error.hpp"

void to_json(nlohmann::ordered_json& j, const run_history_entry& e) {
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

// Every key must be there with its type: a run that is only half readable is not history.
void from_json(const nlohmann::ordered_json& j, run_history_entry& e) {
  // Rows written before battles were kept have no mode: they are survival runs.
  e.mode = j.contains("mode") ? j.at("mode").get<std::string>() : run_history_entry::survival_mode;
  if (e.is_defense()) {
    j.at("date").get_to(e.date);
    j.at("map").get_to(e.map);
    j.at("hero").get_to(e.hero);
    j.at("level").get_to(e.level);
    j.at("result").get_to(e.result);
    j.at("waves").get_to(e.waves);
    j.at("kills").get_to(e.kills);
    j.at("coins").get_to(e.coins);
    return;
  }
  if (e.mode != run_history_entry::survival_mode) throw std::runtime_error("unknown mode '" + e.mode + "'");
  j.at("date").get_to(e.date);
  j.at("map").get_to(e.map);
  j.at("character").get_to(e.character);
  j.at("weapon").get_to(e.weapon);
  j.at("difficulty").get_to(e.difficulty);
  j.at("result").get_to(e.result);
  j.at("time").get_to(e.time);
  j.at("level").get_to(e.level);
  j.at("kills").get_to(e.kills);
  j.at("score").get_to(e.score);
  j.at("coins").get_to(e.coins);
}

namespace {

// "history.json.damaged", or the first free "history.json.damaged.N".
std::filesystem::path aside_name(const std::filesystem::path& p) {
  std::filesystem::path out = p;
  out += ".damaged";
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(out, ec)) && n < 1000; ++n) {
    out = p;
    out += ".damaged." + std::to_string(n);
  }
  return out;
}

}  // namespace

std::filesystem::path run_history::file_path() { return platform::files::persistent_data_path() / file_name; }

run_history run_history::load() {
  const std::filesystem::path p = file_path();
  run_history h;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return h;
  try {
    const auto j = nlohmann::ordered_json::parse(safe_file::read(p, max_file_bytes));
    const auto& list = j.at("runs");
    if (!list.is_array()) throw std::runtime_error("'runs' is not a list");
    for (const auto& r : list) h.add(r.get<run_history_entry>());
    return h;
  } catch (const std::exception& e) {
    h.runs.clear();
    h.kept_aside = aside_name(p);
    std::filesystem::rename(p, h.kept_aside, ec);
    if (ec) {
      platform::log::warning(p.string() + ": damaged run history (" + e.what() + "), and it cannot be moved aside (" +
                             ec.message() + ")");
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
  nlohmann::ordered_json j{{"runs", h.runs}};
  safe_file::replace(p, j.dump(1) + "\n");
}

void run_history::add(const run_history_entry& e) {
  runs.push_back(e);
  std::size_t same = 0;
  for (const run_history_entry& r : runs) same += r.mode == e.mode ? 1u : 0u;
  for (auto it = runs.begin(); same > max_runs && it != runs.end();) {
    if (it->mode != e.mode) {
      ++it;
      continue;
    }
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

std::vector<run_history_entry> run_history::best_battles() const {
  std::map<std::pair<int32_t, int32_t>, const run_history_entry*> best;
  auto key = [](const run_history_entry& r) { return std::tuple(r.result == "victory", r.waves, r.coins); };
  for (const run_history_entry& r : runs) {
    if (!r.is_defense()) continue;
    const run_history_entry*& b = best[{r.map, r.hero}];
    if (!b || key(r) > key(*b)) b = &r;
  }
  std::vector<run_history_entry> out;
  for (auto& [k, r] : best) out.push_back(*r);
  return out;
}

std::vector<run_history_entry> run_history::best_runs() const {
  std::map<std::pair<int32_t, int32_t>, const run_history_entry*> best;
  for (const run_history_entry& r : runs) {
    if (r.is_defense() || r.result == "abandoned") continue;  // a run left half-way is nobody's best
    const run_history_entry*& b = best[{r.map, r.character}];
    if (!b || r.score > b->score || (r.score == b->score && r.time > b->time)) b = &r;
  }
  std::vector<run_history_entry> out;
  for (auto& [key, r] : best) out.push_back(*r);
  return out;
}
