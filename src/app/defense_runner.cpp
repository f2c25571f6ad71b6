/*
 * Plays a row of seeded battles with the defense bot and reports them as JSON lines. For each
 * battle the hero is first written into the save, then the session plays it and returns a
 * battle_result, which goes out as one line and into the running totals. An exception ends its own
 * battle, not the row. The summary line follows the last battle, and the exit code tells a script
 * whether everything went well.
 */
#include "app/defense_runner.hpp"

#include <nlohmann/json.hpp>
#include <ostream>

#include "app/bot_session.hpp"
#include "app/defense_bot.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "save/player_data.hpp"
#include "scenes/scene_catalog.hpp"

using namespace platform;

namespace {
// The bot fights with the hero it is asked for: chosen and unlocked in its save first.
void choose_hero(int32_t hero) {
  player_data p = player_data::load();
  p.now_select_hero = hero;
  // An entry in hero_level is what unlocks the hero. try_emplace adds one at level 0 only where
  // none exists, so a level already reached in a kept save stays.
  p.hero_level.try_emplace(hero, 0);
  player_data::save(p);
}

nlohmann::ordered_json battle_json(uint64_t seed, const defense_options& o, const battle_result& r) {
  nlohmann::ordered_json j;
  j["seed"] = seed;
  j["hero"] = o.hero;
  j["waves"] = o.waves;
  j["waves_cleared"] = r.waves_cleared;
  j["result"] = r.result;
  j["gold_left"] = r.gold_left;
  j["coins_credited"] = r.coins_credited;
  j["soldiers_bought"] = r.soldiers_bought;
  j["buildings_built"] = r.buildings_built;
  j["talents_taken"] = r.talents_taken;
  j["steps"] = r.steps;
  // The field changes type: the string "ok" when nothing failed, otherwise an array of messages.
  j["invariants"] =
      r.invariant_failures.empty() ? nlohmann::ordered_json("ok") : nlohmann::ordered_json(r.invariant_failures);
  return j;
}

}  // namespace

int defense_runner::run(const command_line& c, std::ostream& out, std::ostream& err) {
  // Held in a variable until run returns, so whatever the session set up outlives all the battles.
  const auto temp = bot_session::prepare(c);
  defense_options o;
  o.hero = c.hero;
  o.waves = c.waves;
  int left = 0, retreats = 0, defeats = 0, failures = 0;
  double total_waves = 0;
  for (int i = 0; i < c.runs; ++i) {
    // Seeds count up from the given one: seed 7 with 3 runs plays 7, 8 and 9, so a single battle
    // can be repeated later by its own seed.
    uint64_t seed = c.seed + static_cast<uint64_t>(i);
    if (c.runs > 1) err << "autoplay: battle " << (i + 1) << "/" << c.runs << " (seed " << seed << ")\n" << std::flush;
    battle_result r;
    try {
      choose_hero(o.hero);
      // Only the first battle gets the screenshot name, so later ones cannot overwrite the
      // picture.
      r = bot_session::play<defense_bot>(seed, o, i == 0 ? c.screenshot_file : std::string(), c.frames);
    } catch (const std::exception& e) {
      // r still holds its defaults here, so the battle is reported below as "unfinished" with 0
      // waves.
      err << "autoplay: battle " << (i + 1) << " failed: " << e.what() << "\n";
      ++failures;
    }
    if (r.result == "left") ++left;
    if (r.result == "retreat") ++retreats;
    if (r.result == "defeat") ++defeats;
    if (r.result == "unfinished" || !r.invariant_failures.empty()) ++failures;
    total_waves += r.waves_cleared;
    out << battle_json(seed, o, r).dump() << "\n" << std::flush;
  }
  nlohmann::ordered_json summary;
  summary["battles"] = c.runs;
  summary["hero"] = o.hero;
  summary["left"] = left;
  summary["retreats"] = retreats;
  summary["defeats"] = defeats;
  // Battles that threw count as 0 waves in the mean: 6 waves and one exception over 2 runs give 3.
  summary["mean_waves_cleared"] = c.runs > 0 ? total_waves / c.runs : 0.0;
  out << summary.dump() << "\n";
  // A defeat is a valid outcome and leaves the exit code at 0; an unfinished battle or a failed
  // invariant makes it 1.
  return failures == 0 ? 0 : 1;
}
