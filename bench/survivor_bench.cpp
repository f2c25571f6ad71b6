// Survival run at its peak and beyond. Each benchmark reports its figures as counters; bench/run
// collects them into one JSON object.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "alloc_counter.hpp"
#include "app/autoplay_bot.hpp"
#include "box2d_mirror.hpp"
#include "peak_scene.hpp"
#include "platform/app_settings.hpp"
#include "platform/files.hpp"
#include "platform/physics_world.hpp"
#include "save/player_data.hpp"
#include "scenes/scene_catalog.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor_ui/survivor_ui_manager.hpp"

#if RINGFALL_HAVE_SDL
#include "platform/sdl/sdl_frontend.hpp"
#endif

namespace {

using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point t0) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void report(benchmark::State& state, const std::string& prefix, const std::vector<double>& samples) {
  state.counters[prefix + "median_ms"] = percentile(samples, 0.5);
  state.counters[prefix + "p99_ms"] = percentile(samples, 0.99);
}

void report_census(benchmark::State& state, const scene_census& c, const std::string& prefix = "") {
  state.counters[prefix + "monsters"] = c.monsters;
  state.counters[prefix + "burning"] = c.burning;
  state.counters[prefix + "projectiles"] = c.projectiles;
  state.counters[prefix + "drones"] = c.drones;
  state.counters[prefix + "damage_numbers"] = c.damage_numbers;
  state.counters[prefix + "exp_points"] = c.exp_points;
}

// The mean of the censuses of many frames (each figure on its own).
struct census_mean {
  scene_census sum;
  int n = 0;
  void add(const scene_census& c) {
    sum.monsters += c.monsters;
    sum.burning += c.burning;
    sum.projectiles += c.projectiles;
    sum.drones += c.drones;
    sum.damage_numbers += c.damage_numbers;
    sum.exp_points += c.exp_points;
    ++n;
  }
  void report(benchmark::State& state, const std::string& prefix = "") const {
    auto mean = [&](int32_t v) { return n ? static_cast<double>(v) / n : 0.0; };
    state.counters[prefix + "monsters"] = mean(sum.monsters);
    state.counters[prefix + "burning"] = mean(sum.burning);
    state.counters[prefix + "projectiles"] = mean(sum.projectiles);
    state.counters[prefix + "drones"] = mean(sum.drones);
    state.counters[prefix + "damage_numbers"] = mean(sum.damage_numbers);
    state.counters[prefix + "exp_points"] = mean(sum.exp_points);
  }
};

// One frame of 0.02 s is one fixed step plus one update pass. The frame is timed as a whole; the
// engine's own clocks split off the fixed step and the Box2D step inside it.
struct frame_samples {
  std::vector<double> frame, step, box2d, rest;
  void reserve(size_t n) { frame.reserve(n), step.reserve(n), box2d.reserve(n), rest.reserve(n); }
  void measure(platform::engine& e) {
    const double step0 = e.time().fixed_step_wall_seconds, phys0 = e.physics().total_step_seconds();
    auto t0 = clock_type::now();
    e.frame(0.02f);
    const double f = ms_since(t0);
    const double s = (e.time().fixed_step_wall_seconds - step0) * 1000;
    frame.push_back(f);
    step.push_back(s);
    box2d.push_back((e.physics().total_step_seconds() - phys0) * 1000);
    rest.push_back(f - s);
  }
  void report(benchmark::State& state) const {
    ::report(state, "", frame);  // the figure that counts: fixed step + update pass
    ::report(state, "fixed_step_", step);
    ::report(state, "update_", rest);  // everything of the frame outside the fixed step
    ::report(state, "box2d_in_step_", box2d);
  }
};

constexpr int block_frames = 50;  // frames of one interleaved block (one second of play)
constexpr int peak_blocks = 20;
constexpr int stress_blocks = 4;
constexpr int warm_frames = 3;  // untimed at the start of each block, for both sides

// The game's frames and Box2D alone on the same bodies, measured in alternating blocks, so both
// sides see the same machine (a busy neighbour slows both). The mirror is made from the live scene
// before each game block and records that block's comings and goings of bodies, which it replays
// in its own block: its crowd, shots and pickups are those of the frames it is held against.
// A second mirror, made from the scene after the block and left to itself, is the snapshot
// figure: its shots leave the crowd and no new ones come, so it has fewer contacts than the game.
struct interleaved {
  frame_samples game;
  std::vector<double> box2d_alone, box2d_snapshot;
  census_mean census;
  int paused = 0;
  void run(peak_scene& scene, int blocks) {
    for (int b = 0; b < blocks; ++b) {
      scene.top_up();
      box2d_mirror mirror(scene.world());
      for (int i = 0; i < warm_frames; ++i) {
        if (i) scene.top_up();
        scene.frame();
        mirror.record(scene.world());
      }
      for (int i = 0; i < block_frames; ++i) {
        scene.top_up();
        census.add(scene.census());
        if (scene.paused()) ++paused;
        game.measure(scene.world());
        mirror.record(scene.world());
      }
      time_mirror(mirror, true, box2d_alone);
      scene.top_up();
      box2d_mirror snapshot(scene.world());
      time_mirror(snapshot, false, box2d_snapshot);
    }
  }
  static void time_mirror(box2d_mirror& m, bool replayed, std::vector<double>& out) {
    for (int i = 0; i < warm_frames + block_frames; ++i) {
      if (replayed) m.replay();
      auto t0 = clock_type::now();
      m.step();
      if (i >= warm_frames) out.push_back(ms_since(t0));  // contacts of the fresh world begin first
    }
  }
  void report(benchmark::State& state) const {
    game.report(state);
    ::report(state, "box2d_alone_", box2d_alone);
    ::report(state, "box2d_snapshot_", box2d_snapshot);
    census.report(state);
    state.counters["paused_frames"] = paused;
    state.counters["ratio"] = percentile(game.frame, 0.5) / percentile(box2d_alone, 0.5);
    state.counters["snapshot_ratio"] = percentile(game.frame, 0.5) / percentile(box2d_snapshot, 0.5);
  }
};

// One frame of the peak scene against Box2D alone stepping the same bodies (physics_only).
void peak_step(benchmark::State& state) {
  peak_scene scene({});
  for (int i = 0; i < 100; ++i) scene.frame(), scene.top_up();
  const int32_t numbers0 = scene.hud->pain_num_count;
  interleaved m;
  for (auto _ : state) m.run(scene, peak_blocks);
  m.report(state);
  state.counters["numbers_per_frame"] =
      static_cast<double>(scene.hud->pain_num_count - numbers0) / (peak_blocks * (block_frames + warm_frames));
}
BENCHMARK(peak_step)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heap allocations of `frames` frames of a pooled scene, the crowd topped up outside the counted
// frames: the mean a frame and the worst frame, as the benchmark's counters.
void count_allocs(benchmark::State& state, peak_scene& scene, int frames) {
  uint64_t allocs = 0, worst = 0;
  for (int i = 0; i < frames; ++i) {
    scene.top_up();
    const uint64_t a0 = alloc_counter::count();
    scene.frame();
    const uint64_t n = alloc_counter::count() - a0;
    allocs += n;
    worst = std::max(worst, n);
  }
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / frames;
  state.counters["worst_frame_allocs"] = static_cast<double>(worst);
}

// Heap allocations per frame in the steady state of the pooled paths: monsters come and go
// through their pool, shots through theirs, damage numbers stream.
void steady_allocs(benchmark::State& state) {
  peak_scene::options o;
  o.pooled_paths_only = true;
  peak_scene scene(o);
  // The recycled memory grows to the scene's peak numbers of objects first (half a minute).
  for (int i = 0; i < 1500; ++i) scene.frame(), scene.top_up();
  for (auto _ : state) count_allocs(state, scene, peak_blocks * block_frames);
  report_census(state, scene.census());
}
BENCHMARK(steady_allocs)->Iterations(1)->Unit(benchmark::kMillisecond);

// The peak scene with each of weapons 5 to 12 at its fire-rate cap: one frame against Box2D alone,
// and the allocations a step once the weapon's own stock (shells, links) and the pools are warm.
void peak_weapon(benchmark::State& state) {
  peak_scene::options o;
  o.arm = static_cast<int32_t>(state.range(0));
  {
    // One scene at a time: the pools and the player are reached through their instances.
    peak_scene scene(o);
    for (int i = 0; i < 100; ++i) scene.frame(), scene.top_up();
    interleaved m;
    for (auto _ : state) m.run(scene, peak_blocks);
    m.report(state);
  }
  peak_scene::options q = o;
  q.pooled_paths_only = true;
  peak_scene pooled(q);
  // Five minutes of play first, as a long run reaches its peak: the pools and the engine's recycled
  // memory grow to the peak numbers of shots, bump pauses and damage numbers alive at once (each new
  // peak takes one block from the heap, then the block is reused; after 30 s some still came).
  for (int i = 0; i < 15000; ++i) pooled.frame(), pooled.top_up();
  count_allocs(state, pooled, peak_blocks * block_frames);
}
BENCHMARK(peak_weapon)->DenseRange(5, 12)->Iterations(1)->Unit(benchmark::kMillisecond);

peak_scene::options stress_options() {
  peak_scene::options o;
  o.monsters = 2000;
  o.keep_spawning = false;
  o.refill_at_edge = true;
  return o;
}

// The stress scene (2000 monsters) against Box2D alone stepping the same bodies.
void stress_2000(benchmark::State& state) {
  peak_scene scene(stress_options());
  for (int i = 0; i < 50; ++i) scene.frame(), scene.top_up();
  interleaved m;
  for (auto _ : state) m.run(scene, stress_blocks);
  m.report(state);
}
BENCHMARK(stress_2000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One whole run played by the bot, as `ringfall --headless --autoplay --invulnerable --seed 1`
// plays it. Second 700 of the run is counted too, to hold the peak scene against the real thing.
void full_run(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("ringfall_bench_run_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  platform::files::set_persistent_data_path(dir);
  platform::app_settings s = platform::settings();
  s.fangchenmi_is_test = true;
  platform::set_settings(s);
  for (auto _ : state) {
    platform::engine world(1);
    register_all_scenes(world);
    world.load_scene_now(world.scenes().front().name);
    bot_options o;
    o.invulnerable = true;
    autoplay_bot bot(world, o);
    census_mean late;
    int32_t numbers_at_700 = -1, numbers_at_710 = -1;
    double census_seconds = 0;
    auto t0 = clock_type::now();
    while (bot.before_frame()) {
      world.frame(0.02f);
      auto c0 = clock_type::now();  // the census is not part of the run's time
      auto* m = world.find_object_of_type<survivor_mode_manager>();
      if (m && m->game_time >= 700 && m->game_time < 710 && world.time().time_scale != 0) {
        late.add(take_census(world));
        auto* hud = world.find_object_of_type<survivor_ui_manager>();
        if (hud && numbers_at_700 < 0) numbers_at_700 = hud->pain_num_count;
        if (hud) numbers_at_710 = hud->pain_num_count;
      }
      census_seconds += ms_since(c0) / 1000;
    }
    double wall = ms_since(t0) / 1000 - census_seconds;
    state.counters["wall_s"] = wall;
    state.counters["game_time"] = bot.result().game_time;
    state.counters["kills"] = bot.result().kills;
    state.counters["level"] = bot.result().level;
    state.counters["realtime_factor"] = bot.result().game_time / wall;
    state.counters["physics_share"] = world.physics().total_step_seconds() / world.time().fixed_step_wall_seconds;
    state.counters["fixed_step_s"] = world.time().fixed_step_wall_seconds;
    state.counters["box2d_s"] = world.physics().total_step_seconds();
    late.report(state, "s700_");
    if (late.n > 0)
      state.counters["s700_numbers_per_frame"] = static_cast<double>(numbers_at_710 - numbers_at_700) / late.n;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(full_run)->Iterations(1)->Unit(benchmark::kSecond);

#if RINGFALL_HAVE_SDL
// One frame of the peak scene drawn offscreen (software) at 1920x1080: the CPU time of building
// and submitting it, and its draw calls. RINGFALL_BENCH_SHOT=file.png keeps the last frame.
void render_peak(benchmark::State& state) {
  peak_scene scene({});
  platform::sdl::sdl_frontend f;
  platform::sdl::sdl_frontend::options o;
  o.offscreen = true;
  o.width = 1920;
  o.height = 1080;
  o.audio = false;
  std::string err;
  if (!f.open(o, err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (int i = 0; i < 5; ++i) f.render(scene.world());
  // The scene moves on between the rendered frames (untimed), so fresh numbers and positions show.
  std::vector<double> samples;
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) {
      scene.frame();
      scene.top_up();
      auto t0 = clock_type::now();
      f.render(scene.world());
      samples.push_back(ms_since(t0));
    }
  }
  report(state, "", samples);
  if (const char* shot = std::getenv("RINGFALL_BENCH_SHOT")) f.save_png(shot, err);
  state.counters["draw_calls"] = f.last_draw_calls();
  state.counters["world_items"] = f.last_world_items();
  state.counters["dark_map"] = f.dark_map_drawn();
  report_census(state, scene.census());
}
BENCHMARK(render_peak)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
