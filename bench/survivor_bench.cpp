// Survival run at its peak and beyond. Each benchmark reports its figures as counters; bench/run
// collects them into one JSON object.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "alloc_counter.hpp"
#include "app/autoplay_bot.hpp"
#include "box2d_mirror.hpp"
#include "peak_scene.hpp"
#include "platform/physics_world.hpp"
#include "scenes/scene_catalog.hpp"
#include "platform/app_settings.hpp"
#include "platform/files.hpp"
#include "save/player_data.hpp"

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

// Times `n` calls of `f` and reports median and p99 in milliseconds.
template <class F>
void time_samples(benchmark::State& state, int n, F&& f) {
  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(n));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      auto t0 = clock_type::now();
      f();
      samples.push_back(ms_since(t0));
    }
  }
  state.counters["median_ms"] = percentile(samples, 0.5);
  state.counters["p99_ms"] = percentile(samples, 0.99);
}

void peak_step(benchmark::State& state) {
  peak_scene scene(230);
  for (int i = 0; i < 100; ++i) scene.frame();
  uint64_t a0 = alloc_counter::count();
  int frames = 0;
  time_samples(state, 500, [&] {
    scene.frame();
    ++frames;
  });
  state.counters["allocs_per_step"] = static_cast<double>(alloc_counter::count() - a0) / frames;
  state.counters["monsters"] = scene.monsters_alive();
  state.counters["projectiles"] = scene.projectiles_in_flight();
}
BENCHMARK(peak_step)->Iterations(1)->Unit(benchmark::kMillisecond);

void physics_only(benchmark::State& state) {
  peak_scene scene(230);
  for (int i = 0; i < 100; ++i) scene.frame();
  box2d_mirror mirror(scene.world());
  time_samples(state, 500, [&] { mirror.step(); });
}
BENCHMARK(physics_only)->Iterations(1)->Unit(benchmark::kMillisecond);

void stress_2000(benchmark::State& state) {
  peak_scene scene(2000, false);
  for (int i = 0; i < 20; ++i) scene.frame();
  time_samples(state, 100, [&] { scene.frame(); });
  state.counters["monsters"] = scene.monsters_alive();
}
BENCHMARK(stress_2000)->Iterations(1)->Unit(benchmark::kMillisecond);

void stress_physics(benchmark::State& state) {
  peak_scene scene(2000, false);
  for (int i = 0; i < 20; ++i) scene.frame();
  box2d_mirror mirror(scene.world());
  time_samples(state, 100, [&] { mirror.step(); });
}
BENCHMARK(stress_physics)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    auto t0 = clock_type::now();
    while (bot.before_frame()) world.frame(0.02f);
    double wall = ms_since(t0) / 1000;
    state.counters["wall_s"] = wall;
    state.counters["game_time"] = bot.result().game_time;
    state.counters["realtime_factor"] = bot.result().game_time / wall;
    state.counters["physics_share"] = world.physics().total_step_seconds() / world.time().fixed_step_wall_seconds;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(full_run)->Iterations(1)->Unit(benchmark::kSecond);

#if RINGFALL_HAVE_SDL
void render_peak(benchmark::State& state) {
  peak_scene scene(230);
  platform::sdl::sdl_frontend f;
  platform::sdl::sdl_frontend::options o;
  o.offscreen = true;
  o.width = 1920;
  o.height = 1080;
  std::string err;
  if (!f.open(o, err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (int i = 0; i < 5; ++i) f.render(scene.world());
  time_samples(state, 60, [&] { f.render(scene.world()); });
  state.counters["draw_calls"] = f.last_draw_calls();
}
BENCHMARK(render_peak)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
