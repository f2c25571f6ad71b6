// The defense battle's step with 250, 1000 and 2000 creatures fighting, against the floor of Box2D
// stepping the same bodies plus the Detour crowd's update of the same agents. bench/run collects
// the counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "alloc_counter.hpp"
#include "battle_world.hpp"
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

constexpr int base_side = 125;  // creatures of each side on the game's own field
constexpr float lasting_hp = 1e8f;

// A battle of hero 0 with `side` riflemen round the base and `side` attackers (zombies that fight
// hand to hand, raiders that shoot) closing in from the east and the west. Nobody dies (their health
// is out of reach), so every measured step sees the same crowd shooting, swinging and walking: the
// pooled paths (bullets) and the crowd at full load.
struct battle_scene {
  std::filesystem::path data_dir;
  std::unique_ptr<engine> world;

  explicit battle_scene(int side) {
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
    const float k = std::sqrt(static_cast<float>(side) / base_side);
    widen_battlefield(*world, k);
    world->frame(0.02f);
    game_manager& m = *game_manager::instance;
    uint32_t seed = 99;
    auto uniform = [&](float lo, float hi) {
      seed = seed * 1664525u + 1013904223u;
      return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < side; ++i) {
      float x = uniform(-7 * k, 7 * k), y = uniform(-4.5f * k, 4.5f * k);
      if (std::abs(x) < 2 && std::abs(y) < 2) x += x < 0 ? -2 : 2;  // off the base
      m.creat_creature(0, game_library::creature_team::player, {x, y}, 24, false);
      bool east = i % 2 == 0;
      bool raider = i % 3 == 0;
      vec2 at{east ? uniform(15 * k, 22 * k) : uniform(-22 * k, -15 * k), uniform(-10 * k, 10 * k)};
      m.creat_creature(raider ? 2 : 0, game_library::creature_team::enemy, at, raider ? 4 : 25, true);
    }
    world->frame(0.02f);
    for (auto* list : {&m.players, &m.enemys})
      for (auto& r : *list)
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

// The battle's target round (each side's list sorted by rank, then every creature's search), as its
// manager runs it every fifth fixed step, timed apart from the frames in the thread's CPU time: the
// microseconds of one creature's share, so the figure of 2000 creatures stands beside that of 250.
double target_round_us_per_creature(int creatures) {
  game_manager& m = *game_manager::instance;
  constexpr int rounds = 40;
  const double t0 = bench_stats::thread_cpu_ms();
  for (int r = 0; r < rounds; ++r) {
    m.second_pre_ten_function_timer = 4;  // the next call is the fifth
    m.second_pre_ten_function();
  }
  return (bench_stats::thread_cpu_ms() - t0) * 1000 / (rounds * creatures);
}

void battle_step(benchmark::State& state, int side) {
  alloc_counter::count_detour(true);
  battle_scene scene(side);
  engine& w = *scene.world;
  // The sides meet and the recycled memory grows to its peak first: 15 s on the game's field, as much
  // longer on a wider one as the sides start farther apart.
  const int meet = static_cast<int>(750 * std::sqrt(static_cast<float>(side) / base_side));
  for (int i = 0; i < meet; ++i) w.frame(0.02f);
  const int64_t requests0 = w.nav().move_requests();
  std::vector<double> frame_ms, crowd_ms, nav_ms, box2d_ms, fixed_ms, box2d_alone_ms;
  uint64_t allocs = 0, worst = 0;
  int frames = 0;
  constexpr int blocks = 20, block_frames = 50, warm = 3;
  for (auto _ : state) {
    for (int b = 0; b < blocks; ++b) {
      box2d_mirror mirror(w);
      for (int i = 0; i < warm; ++i) w.frame(0.02f), mirror.record(w);
      for (int i = 0; i < block_frames; ++i) {
        const uint64_t a0 = allocations();
        const double s0 = w.time().fixed_step_wall_seconds;
        auto t0 = clock_type::now();

        w.frame(0.02f);
        const double took = ms_since(t0);
        const uint64_t n = allocations() - a0;
        frame_ms.push_back(took);
        fixed_ms.push_back((w.time().fixed_step_wall_seconds - s0) * 1000);
        allocs += n;
        worst = std::max(worst, n);
        ++frames;
        crowd_ms.push_back(w.nav().last_crowd_seconds() * 1000);
        nav_ms.push_back(w.nav().last_step_seconds() * 1000);
        box2d_ms.push_back(w.physics().last_step_seconds() * 1000);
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
  state.counters["target_round_us_per_creature"] = target_round_us_per_creature(scene.creatures());
  std::vector<double> floor_ms(frame_ms.size());
  for (size_t i = 0; i < floor_ms.size(); ++i) floor_ms[i] = box2d_alone_ms[i] + crowd_ms[i];
  state.counters["creatures"] = scene.creatures();
  state.counters["agents"] = w.nav().agent_count();
  state.counters["step_mean_ms"] = mean(frame_ms);
  state.counters["step_median_ms"] = percentile(frame_ms, 0.5);
  state.counters["step_p99_ms"] = percentile(frame_ms, 0.99);
  state.counters["crowd_mean_ms"] = mean(crowd_ms);
  // Where the battle's frame goes: Box2D's step, the nav step (bodies to agents, the crowd, velocities
  // back), the rest of the fixed step (the behaviours' fixed updates, contact events) and the update pass.
  state.counters["box2d_in_step_mean_ms"] = mean(box2d_ms);
  state.counters["nav_in_step_mean_ms"] = mean(nav_ms);
  state.counters["fixed_step_mean_ms"] = mean(fixed_ms);
  state.counters["path_requests_per_step"] = static_cast<double>(w.nav().move_requests() - requests0) / frames;
  state.counters["box2d_alone_mean_ms"] = mean(box2d_alone_ms);
  state.counters["floor_mean_ms"] = mean(floor_ms);
  state.counters["floor_p99_ms"] = percentile(floor_ms, 0.99);
  state.counters["ratio"] = mean(frame_ms) / std::max(1e-9, mean(floor_ms));
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / frames;
  state.counters["worst_frame_allocs"] = static_cast<double>(worst);
  alloc_counter::count_detour(false);
}
const bool registered = [] {
  // battle_step is the 250 of the game's own field; battle_step_N the larger armies.
  benchmark::RegisterBenchmark("battle_step", battle_step, base_side)->Iterations(1)->Unit(benchmark::kMillisecond);
  for (int n : {1000, 2000})
    benchmark::RegisterBenchmark(("battle_step_" + std::to_string(n)).c_str(), battle_step, n / 2)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace battle_bench
