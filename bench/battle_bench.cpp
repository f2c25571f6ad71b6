// The defense battle's step with 250 creatures fighting, against the floor of Box2D stepping the
// same bodies plus the Detour crowd's update of the same agents. bench/run collects the counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "alloc_counter.hpp"
#include "bench_stats.hpp"
#include "box2d_mirror.hpp"
#include "combat/creature.hpp"
#include "defense/game_manager.hpp"
#include "platform/app_settings.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/nav_world.hpp"
#include "platform/physics_world.hpp"
#include "save/player_data.hpp"
#include "scenes/scene_catalog.hpp"

// A namespace of its own: the unity build puts this file in one unit with the other benchmarks.
namespace battle_bench {

using namespace platform;
using clock_type = std::chrono::steady_clock;

// Detour's own allocations count too.
uint64_t allocations() { return alloc_counter::with_detour(); }

double ms_since(clock_type::time_point t0) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}
using bench_stats::mean;
using bench_stats::percentile;

constexpr int side_size = 125;  // creatures of each side
constexpr float lasting_hp = 1e8f;

// A battle of hero 0 with 125 riflemen round the base and 125 attackers (zombies that fight hand to
// hand, raiders that shoot) closing in from the east and the west. Nobody dies (their health is out
// of reach), so every measured step sees the same crowd shooting, swinging and walking: the pooled
// paths (bullets) and the crowd at full load.
struct battle_scene {
  std::filesystem::path data_dir;
  std::unique_ptr<engine> world;

  battle_scene() {
    data_dir = std::filesystem::temp_directory_path() / ("ringfall_battle_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(data_dir);
    files::set_persistent_data_path(data_dir);
    log::set_echo(false);
    app_settings s = settings();
    s.fangchenmi_is_test = true;
    set_settings(s);
    world = std::make_unique<engine>(11);
    register_all_scenes(*world);
    world->load_scene_now("start");  // the session objects
    world->load_scene_now("classical_scene");
    world->frame(0.02f);
    game_manager& m = *game_manager::instance;
    uint32_t seed = 99;
    auto uniform = [&](float lo, float hi) {
      seed = seed * 1664525u + 1013904223u;
      return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < side_size; ++i) {
      float x = uniform(-7, 7), y = uniform(-4.5f, 4.5f);
      if (std::abs(x) < 2 && std::abs(y) < 2) x += x < 0 ? -2 : 2;  // off the base
      m.creat_creature(0, game_library::creature_team::player, {x, y}, 24, false);
      bool east = i % 2 == 0;
      bool raider = i % 3 == 0;
      vec2 at{east ? uniform(15, 22) : uniform(-22, -15), uniform(-10, 10)};
      m.creat_creature(raider ? 2 : 0, game_library::creature_team::enemy, at, raider ? 4 : 25, true);
    }
    world->frame(0.02f);
    for (auto* side : {&m.players, &m.enemys})
      for (auto& r : *side)
        if (creature* c = r.get()) c->max_hp = lasting_hp, c->hp = lasting_hp;
  }
  ~battle_scene() {
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_dir, ec);
  }
  int creatures() const {
    return static_cast<int>(game_manager::instance->players.size() + game_manager::instance->enemys.size());
  }
};

void battle_step(benchmark::State& state) {
  alloc_counter::count_detour(true);
  battle_scene scene;
  engine& w = *scene.world;
  // The sides meet and the recycled memory grows to its peak first.
  for (int i = 0; i < 750; ++i) w.frame(0.02f);
  std::vector<double> frame_ms, crowd_ms, box2d_alone_ms;
  uint64_t allocs = 0, worst = 0;
  int frames = 0;
  constexpr int blocks = 20, block_frames = 50, warm = 3;
  for (auto _ : state) {
    for (int b = 0; b < blocks; ++b) {
      box2d_mirror mirror(w);
      for (int i = 0; i < warm; ++i) w.frame(0.02f), mirror.record(w);
      for (int i = 0; i < block_frames; ++i) {
        const uint64_t a0 = allocations();
        auto t0 = clock_type::now();
        w.frame(0.02f);
        frame_ms.push_back(ms_since(t0));
        const uint64_t n = allocations() - a0;
        allocs += n;
        worst = std::max(worst, n);
        ++frames;
        crowd_ms.push_back(w.nav().last_crowd_seconds() * 1000);
        mirror.record(w);
      }
      for (int i = 0; i < warm + block_frames; ++i) {
        mirror.replay();
        auto t0 = clock_type::now();
        mirror.step();
        if (i >= warm) box2d_alone_ms.push_back(ms_since(t0));
      }
    }
  }
  std::vector<double> floor_ms(frame_ms.size());
  for (size_t i = 0; i < floor_ms.size(); ++i) floor_ms[i] = box2d_alone_ms[i] + crowd_ms[i];
  state.counters["creatures"] = scene.creatures();
  state.counters["agents"] = w.nav().agent_count();
  state.counters["step_mean_ms"] = mean(frame_ms);
  state.counters["step_median_ms"] = percentile(frame_ms, 0.5);
  state.counters["step_p99_ms"] = percentile(frame_ms, 0.99);
  state.counters["crowd_mean_ms"] = mean(crowd_ms);
  state.counters["box2d_alone_mean_ms"] = mean(box2d_alone_ms);
  state.counters["floor_mean_ms"] = mean(floor_ms);
  state.counters["floor_p99_ms"] = percentile(floor_ms, 0.99);
  state.counters["ratio"] = mean(frame_ms) / std::max(1e-9, mean(floor_ms));
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / frames;
  state.counters["worst_frame_allocs"] = static_cast<double>(worst);
  alloc_counter::count_detour(false);
}
BENCHMARK(battle_step)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace battle_bench
