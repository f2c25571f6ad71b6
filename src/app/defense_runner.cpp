/*
 * Checks the request against the game's tables, then plays the battles one after another and
 * reports each as a line of JSON. Before every battle the hero, level and map are written into the
 * save and the settings file, since the bot's play call is given the options but no hero level.
 * The bot's result is then tallied and printed, and the tallies end up in the summary line and the
 * exit code.
 */
#include "app/defense_runner.hpp"

#include <nlohmann/json.hpp>
#include <ostream>

#include "app/bot_session.hpp"
#include "app/defense_bot.hpp"
#include "data/defense_map_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/table_files.hpp"
#include "platform/app_settings.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "save/defense_progress.hpp"
#include "save/game_settings.hpp"
#include "save/player_data.hpp"
#include "scenes/scene_catalog.hpp"

using namespace platform;

namespace {
// The bot fights with the hero, level and map it is asked for: the hero chosen and unlocked in its
// save (at the level asked, else at the save's), the map opened in the save and chosen on the
// preparation screen's behalf in the settings file.
void prepare_battle(int32_t hero, int32_t level, int32_t map) {
  player_data p = player_data::load();
  p.now_select_hero = hero;
  // Adds the hero at level 0 only if the save lacks it; a level already there stays unless one was
  // asked for. With -1 asked and 3 saved, the battle is set up at 3.
  p.hero_level.try_emplace(hero, 0);
  if (level >= 0) p.hero_level[hero] = level;
  // The check keeps a map that is already open from being listed again on later battles.
  if (!defense_progress::map_open(p, map)) p.classical_map_lock.push_back(map);
  player_data::save(p);
  game_settings s = game_settings::load();
  if (s.defense_map != map) {
    s.defense_map = map;
    game_settings::save(s);
  }
}

nlohmann::ordered_json battle_json(uint64_t seed, const defense_options& o, const bot_battle_result& r) {
  nlohmann::ordered_json j;
  j["seed"] = seed;
  j["hero"] = o.hero;
  j["hero_level"] = r.hero_level;
  j["map"] = o.map;
  j["waves"] = o.waves;
  j["waves_cleared"] = r.waves_cleared;
  j["result"] = r.result;
  j["gold_left"] = r.gold_left;
  j["coins_credited"] = r.coins_credited;
  j["gold_earned"] = r.gold_earned;
  j["soldiers_bought"] = r.soldiers_bought;
  j["soldiers_dismissed"] = r.soldiers_dismissed;
  j["buildings_built"] = r.buildings_built;
  j["talents_taken"] = r.talents_taken;
  j["steps"] = r.steps;
  // Readers must accept two types here: the string "ok", or an array of messages.
  j["invariants"] =
      r.invariant_failures.empty() ? nlohmann::ordered_json("ok") : nlohmann::ordered_json(r.invariant_failures);
  // Last, and flat: one number per kind.
  nlohmann::ordered_json kills = nlohmann::ordered_json::object(), damage = nlohmann::ordered_json::object();
  // The map is walked in numeric order and ordered_json keeps insertion order, so kind 2 comes
  // before 10.
  for (const auto& [kind, n] : r.kills_by_kind) kills[std::to_string(kind)] = n;
  for (const auto& [kind, d] : r.damage_by_soldier) damage[std::to_string(kind)] = d;
  j["kills_by_kind"] = kills;
  j["damage_by_soldier"] = damage;
  return j;
}

// What the command line asks that the tables cannot give: one line, and the caller stops with 2.
std::string refusal(const command_line& c) {
  const auto maps = game_library::defense_map_textasset::load();
  if (c.map < 0 || c.map >= static_cast<int>(maps.size()))
    return "--map: " + std::to_string(c.map) + " is not a battle map (0 to " + std::to_string(maps.size() - 1) + ")";
  const auto heroes = game_library::hero_textasset::get_hero_list(game_library::table_files::defense_table(0, "hero"));
  if (c.hero < 0 || c.hero >= static_cast<int>(heroes.size()))
    return "--hero: " + std::to_string(c.hero) + " is not a hero of the hero table";
  // The hero's range has to be checked first, as it indexes the table here. Only levels above the
  // top are refused; a negative one passes and means the save's level.
  const int32_t top = defense_progress::top_level(heroes[static_cast<size_t>(c.hero)]);
  if (c.hero_level > top)
    return "--hero-level: " + std::to_string(c.hero_level) + " is past hero " + std::to_string(c.hero) +
           "'s top level " + std::to_string(top);
  return {};
}

}  // namespace

int defense_runner::run(const command_line& c, std::ostream& out, std::ostream& err) {
  if (const std::string why = refusal(c); !why.empty()) {
    err << "ringfall: " << why << "\n";
    return 2;
  }
  // Held in a named variable so that it lives until the last battle is over.
  const auto temp = bot_session::prepare(c);
  // The bot plays the battle as the mode a player comes back to: the defense entries are open.
  app_settings s = settings();
  s.defense_open = true;
  set_settings(s);
  defense_options o;
  o.hero = c.hero;
  o.map = c.map;
  o.waves = c.waves;
  int left = 0, retreats = 0, defeats = 0, victories = 0, failures = 0;
  double total_waves = 0;
  for (int i = 0; i < c.runs; ++i) {
    // Seed 7 with 3 runs plays 7, 8 and 9.
    uint64_t seed = c.seed + static_cast<uint64_t>(i);
    if (c.runs > 1) err << "autoplay: battle " << (i + 1) << "/" << c.runs << " (seed " << seed << ")\n" << std::flush;
    bot_battle_result r;
    try {
      prepare_battle(o.hero, c.hero_level, o.map);
      r = bot_session::play<defense_bot>(seed, o, i == 0 ? c.screenshot_file : std::string(), c.frames);
    } catch (const std::exception& e) {
      // A battle that threw leaves r at its defaults, so it still prints a line, as "unfinished"
      // with 0 waves, and the loop goes on.
      err << "autoplay: battle " << (i + 1) << " failed: " << e.what() << "\n";
      ++failures;
    }
    if (r.result == "left") ++left;
    if (r.result == "retreat") ++retreats;
    if (r.result == "defeat") ++defeats;
    if (r.result == "victory") ++victories;
    // A defeat is a valid outcome, not a failure.
    if (r.result == "unfinished" || !r.invariant_failures.empty()) ++failures;
    total_waves += r.waves_cleared;
    // Flushed per battle, so finished results are out before the next one starts.
    out << battle_json(seed, o, r).dump() << "\n" << std::flush;
  }
  nlohmann::ordered_json summary;
  summary["battles"] = c.runs;
  summary["hero"] = o.hero;
  summary["map"] = o.map;
  summary["victories"] = victories;
  summary["left"] = left;
  summary["retreats"] = retreats;
  summary["defeats"] = defeats;
  // Battles that threw count as 0 waves: 5, 4 and a throw give 3.0.
  summary["mean_waves_cleared"] = c.runs > 0 ? total_waves / c.runs : 0.0;
  out << summary.dump() << "\n";
  return failures == 0 ? 0 : 1;
}
