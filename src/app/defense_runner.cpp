#include "app/defense_runner.hpp"

#include <nlohmann/json.hpp>
#include <ostream>

#include "app/defense_bot.hpp"
#include "app/temp_folder.hpp"
#include "platform/app_settings.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "save/player_data.hpp"
#include "scenes/scene_catalog.hpp"

#if RINGFALL_HAVE_SDL
#include "platform/sdl/sdl_frontend.hpp"
#endif

using namespace platform;

namespace {
// The bot fights with the hero it is asked for: chosen and unlocked in its save first.
void choose_hero(int32_t hero) {
  player_data p = player_data::load();
  p.now_select_hero = hero;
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
  j["steps"] = r.steps;
  j["invariants"] =
      r.invariant_failures.empty() ? nlohmann::ordered_json("ok") : nlohmann::ordered_json(r.invariant_failures);
  return j;
}

// Frame `shot_frame` of the battle is also drawn offscreen to `shot` (SDL builds).
void battle_shot(engine& world, const std::string& file) {
#if RINGFALL_HAVE_SDL
  sdl::sdl_frontend f;
  sdl::sdl_frontend::options so;
  so.offscreen = true;
  so.audio = false;
  std::string err;
  if (!f.open(so, err) || (f.render(world), !f.save_png(file, err))) log::error("screenshot: " + err);
#else
  (void)world;
  log::error("screenshot: this build has no SDL frontend (" + file + ")");
#endif
}

battle_result play_battle(uint64_t seed, const defense_options& o, const std::string& shot, int64_t shot_frame) {
  engine world(seed);
  register_all_scenes(world);
  world.load_scene_now(world.scenes().front().name);
  defense_bot bot(world, o);
  while (bot.before_frame()) {
    world.frame(0.02f);
    if (!shot.empty() && world.time().frame_count == shot_frame) battle_shot(world, shot);
  }
  return bot.result();
}
}  // namespace

int defense_runner::run(const command_line& c, std::ostream& out, std::ostream& err) {
  app_settings s = settings();
  s.fangchenmi_is_test = true;  // the bot skips the play-time service
  set_settings(s);
  std::unique_ptr<temp_folder> temp;
  if (!c.data_dir) {
    temp = std::make_unique<temp_folder>();
    files::set_persistent_data_path(temp->path);
  }
  defense_options o;
  o.hero = c.hero;
  o.waves = c.waves;
  int left = 0, defeats = 0, failures = 0;
  double total_waves = 0;
  for (int i = 0; i < c.runs; ++i) {
    uint64_t seed = c.seed + static_cast<uint64_t>(i);
    if (c.runs > 1) err << "autoplay: battle " << (i + 1) << "/" << c.runs << " (seed " << seed << ")\n" << std::flush;
    battle_result r;
    try {
      choose_hero(o.hero);
      r = play_battle(seed, o, i == 0 ? c.screenshot_file : std::string(), c.frames);
    } catch (const std::exception& e) {
      err << "autoplay: battle " << (i + 1) << " failed: " << e.what() << "\n";
      ++failures;
    }
    if (r.result == "left") ++left;
    if (r.result == "defeat") ++defeats;
    if (r.result == "unfinished" || !r.invariant_failures.empty()) ++failures;
    total_waves += r.waves_cleared;
    out << battle_json(seed, o, r).dump() << "\n" << std::flush;
  }
  nlohmann::ordered_json summary;
  summary["battles"] = c.runs;
  summary["hero"] = o.hero;
  summary["left"] = left;
  summary["defeats"] = defeats;
  summary["mean_waves_cleared"] = c.runs > 0 ? total_waves / c.runs : 0.0;
  out << summary.dump() << "\n";
  return failures == 0 ? 0 : 1;
}
