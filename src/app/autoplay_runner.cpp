/*
 * Plays the requested number of bot runs one after another and prints a JSON line for each, then a
 * summary with the victories and the mean game time. Before each run the character, map and tier
 * are written to the save and settings, and then bot_session builds a new world and plays it. A
 * run that throws is noted on err and the job goes on; the exit code tells whether any run failed.
 * Defense jobs are handed over whole to defense_runner.
 */
#include "app/autoplay_runner.hpp"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/autoplay_bot.hpp"
#include "app/bot_session.hpp"
#include "app/defense_runner.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "save/game_settings.hpp"
#include "save/player_data.hpp"
#include "scenes/scene_catalog.hpp"

using namespace platform;
namespace {

// The tier asked for is chosen (and open) in the settings the run's scene reads.
void choose_difficulty(int tier) {
  game_settings s = game_settings::load();
  s.difficulty = tier;
  // The unlocked tier only goes up: with 3 unlocked, asking for tier 1 leaves 3, and asking for 5
  // raises it to 5.
  s.difficulty_unlocked = std::max(s.difficulty_unlocked, tier);
  game_settings::save(s);
}

// The bot plays what it is asked to: the character and map are unlocked in its save first.
void unlock_for_bot(const bot_options& o) {
  player_data p = player_data::load();
  // Adds an id only when it is absent, so calling this before every run does not grow the lists.
  auto add = [](std::vector<int32_t>& v, int32_t id) {
    if (std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
  };
  add(p.unlock_survivor_character, o.character);
  add(p.survivour_map_lock, o.map);
  player_data::save(p);
}

nlohmann::ordered_json to_json(uint64_t seed, const bot_options& o, const run_result& r) {
  nlohmann::ordered_json j;
  j["seed"] = seed;
  j["character"] = o.character;
  j["weapon"] = o.weapon;
  j["map"] = o.map;
  if (o.difficulty) j["difficulty"] = *o.difficulty;
  j["result"] = r.result;
  j["game_time"] = r.game_time;
  j["level"] = r.level;
  j["kills"] = r.kills;
  j["score"] = r.score;
  j["coins_granted"] = r.coins_granted;
  j["talents"] = r.talents;
  j["steps"] = r.steps;
  // Either the string "ok" or an array of failure texts, so a reader of the line must accept both
  // types.
  j["invariants"] =
      r.invariant_failures.empty() ? nlohmann::ordered_json("ok") : nlohmann::ordered_json(r.invariant_failures);
  // After the run's own keys, and flat: one number per source.
  nlohmann::ordered_json damage = nlohmann::ordered_json::object();
  for (auto& [key, d] : r.damage_by_source) damage[key] = d;
  j["damage_by_source"] = damage;
  return j;
}

}  // namespace

int autoplay_runner::run(const command_line& c, std::ostream& out, std::ostream& err) {
  if (c.play_mode == command_line::game::defense) return defense_runner::run(c, out, err);
  // The handle must live until the last run ends, as its destructor removes the temporary save
  // folder.
  const auto temp = bot_session::prepare(c);
  bot_options o;
  o.character = c.character;
  o.weapon = c.weapon;
  o.map = c.map;
  o.invulnerable = c.invulnerable;
  o.difficulty = c.difficulty;
  int victories = 0, failures = 0;
  double total_time = 0;
  for (int i = 0; i < c.runs; ++i) {
    // Seed 7 with 3 runs plays seeds 7, 8 and 9.
    uint64_t seed = c.seed + static_cast<uint64_t>(i);
    if (c.runs > 1) err << "autoplay: run " << (i + 1) << "/" << c.runs << " (seed " << seed << ")\n" << std::flush;
    // Starts as "unfinished" with zeros, so a run that throws still gets its output line.
    run_result r;
    try {
      unlock_for_bot(o);
      if (o.difficulty) choose_difficulty(*o.difficulty);
      r = bot_session::play<autoplay_bot>(seed, o, i == 0 ? c.screenshot_file : std::string(), c.frames);
    } catch (const std::exception& e) {
      err << "autoplay: run " << (i + 1) << " failed: " << e.what() << "\n";
      ++failures;
    }
    if (r.result == "victory") ++victories;
    if (r.result == "unfinished" || !r.invariant_failures.empty()) ++failures;
    // A run that threw adds 0 here but still counts in the mean: 600 and a failed run give 300.
    total_time += r.game_time;
    out << to_json(seed, o, r).dump() << "\n" << std::flush;
  }
  nlohmann::ordered_json summary;
  summary["runs"] = c.runs;
  summary["victories"] = victories;
  summary["mean_game_time"] = c.runs > 0 ? total_time / c.runs : 0.0;
  out << summary.dump() << "\n";
  // A defeat is a normal outcome and leaves the code at 0; only unfinished runs, exceptions and
  // broken invariants give 1.
  return failures == 0 ? 0 : 1;
}
