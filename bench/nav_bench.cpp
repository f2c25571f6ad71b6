// The navigation crowd at 50, 100, 250, 500, 1000 and 2000 agents converging on bases. Each
// benchmark reports its figures as counters; bench/run collects them into one JSON object.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "bench_stats.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/nav_agent.hpp"
#include "platform/nav_world.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody2d.hpp"

// A namespace of its own: the unity build puts this file in one unit with the other benchmarks.
namespace nav_bench {

using namespace platform;

// Detour's own allocations count too.
uint64_t allocations() { return alloc_counter::with_detour(); }

using bench_stats::mean;
using bench_stats::percentile;

constexpr int obstacle_layer = 8;
constexpr vec2 base_at{24, 0};
constexpr float arrive_radius = 4.5f;  // walkers this near the base leave and come in again at a spawn
constexpr vec2 tile_size{60, 34};
constexpr int tile_walkers = 500;  // the most walkers one tile is made for

// A 60 x 34 battlefield: rocks on the obstacle layer, the base at the right, five spawn areas on the
// left and at the top and bottom edges. Every walker heads for the base; one that gets there is
// sent back to a spawn area, so the crowd keeps converging. A crowd of more than 500 walks a field
// of such tiles side by side (two for 1000, two by two for 2000), each with its rocks, its base and
// its spawns and a share of the walkers, on one navmesh and in one crowd: the crowd grows, its
// density stays that of 500 on one tile, so the figure is the crowd's cost and not that of a field
// packed ever fuller at one base.
struct base_field {
  engine world{3};
  int tiles_x = 1, tiles_y = 1;
  std::vector<nav_agent*> walkers;
  std::vector<int> tile_of;  // per walker
  uint32_t seed = 12345;
  int64_t arrivals = 0;
  double build_ms = 0;  // tracing the navmesh and making the crowd

  float uniform(float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  }
  vec2 spawn_point(int tile) {
    struct area {
      vec2 lo, hi;
    };
    static constexpr area areas[] = {{{-29, -15}, {-27, -6}},
                                     {{-29, -4}, {-27, 4}},
                                     {{-29, 6}, {-27, 15}},
                                     {{-20, 14.5f}, {0, 16}},
                                     {{-20, -16}, {0, -14.5f}}};
    const area& a = areas[static_cast<size_t>(uniform(0, 4.999f))];
    return vec2{uniform(a.lo.x, a.hi.x), uniform(a.lo.y, a.hi.y)} + offset(tile);
  }
  vec2 offset(int tile) const {
    return {tile_size.x * static_cast<float>(tile % tiles_x), tile_size.y * static_cast<float>(tile / tiles_x)};
  }
  void rock(vec2 center, vec2 size) {
    auto& o = world.create_object("rock");
    o.layer = obstacle_layer;
    o.set_position(center);
    o.add_component<box_collider2d>().size = size;
  }
  base_field(int agents, nav_avoidance avoidance) {
    const int tiles = (agents + tile_walkers - 1) / tile_walkers;
    tiles_x = tiles > 1 ? 2 : 1;
    tiles_y = (tiles + 1) / 2;
    for (int t = 0; t < tiles_x * tiles_y; ++t) {
      const vec2 at = offset(t);
      rock(base_at + at, {4, 4});
      rock(vec2{-8, 6} + at, {3, 6});
      rock(vec2{-8, -7} + at, {3, 5});
      rock(vec2{6, 0} + at, {4, 3});
      rock(vec2{12, 10} + at, {5, 2});
      rock(vec2{12, -10} + at, {5, 2});
    }
    nav_mesh_def d;
    d.min = {-30, -17};
    d.max = d.min + offset(tiles_x * tiles_y - 1) + tile_size;
    d.max_agents = agents;  // sized for the wave
    d.avoidance = avoidance;
    const auto t0 = std::chrono::steady_clock::now();
    if (!world.nav().build(d)) std::abort();
    build_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    for (int i = 0; i < agents; ++i) {
      const int tile = i % (tiles_x * tiles_y);
      auto& o = world.create_object("walker");
      o.layer = 9;
      o.set_position(spawn_point(tile));
      o.add_component<rigidbody2d>();
      o.add_component<circle_collider2d>().radius = d.agent_radius;
      auto& a = o.add_component<nav_agent>();
      a.max_speed = uniform(2, 3.5f);
      a.set_destination(base_at + offset(tile));
      walkers.push_back(&a);
      tile_of.push_back(tile);
    }
  }
  // Between frames (not timed): walkers at their base come in again at a spawn area of their tile.
  void recycle() {
    for (size_t i = 0; i < walkers.size(); ++i) {
      nav_agent* a = walkers[i];
      if (distance(a->owner().position().xy(), base_at + offset(tile_of[i])) < arrive_radius) {
        a->owner().set_position(spawn_point(tile_of[i]));
        ++arrivals;
      }
    }
  }
};

void crowd(benchmark::State& state, int agents, nav_avoidance avoidance) {
  alloc_counter::count_detour(true);
  base_field f(agents, avoidance);
  for (int i = 0; i < 250; ++i) f.world.frame(0.02f), f.recycle();  // the crowd spreads over the field
  std::vector<double> crowd_ms, step_ms, box2d_ms;
  uint64_t allocs = 0;
  int measured = 0;
  const int64_t arrivals0 = f.arrivals;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      f.recycle();
      const uint64_t a0 = allocations();
      f.world.frame(0.02f);
      allocs += allocations() - a0;
      ++measured;
      crowd_ms.push_back(f.world.nav().last_crowd_seconds() * 1000);
      step_ms.push_back(f.world.nav().last_step_seconds() * 1000);
      box2d_ms.push_back(f.world.physics().last_step_seconds() * 1000);
    }
  }
  state.counters["agents"] = f.world.nav().agent_count();
  state.counters["navmesh_build_ms"] = f.build_ms;
  state.counters["navmesh_polygons"] = f.world.nav().polygon_count();
  state.counters["crowd_mean_ms"] = mean(crowd_ms);
  state.counters["crowd_median_ms"] = percentile(crowd_ms, 0.5);
  state.counters["crowd_p99_ms"] = percentile(crowd_ms, 0.99);
  state.counters["nav_step_mean_ms"] = mean(step_ms);
  state.counters["nav_step_p99_ms"] = percentile(step_ms, 0.99);
  state.counters["box2d_mean_ms"] = mean(box2d_ms);
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / measured;
  state.counters["arrivals_per_s"] = static_cast<double>(f.arrivals - arrivals0) / (measured * 0.02);
  alloc_counter::count_detour(false);
}

const bool registered = [] {
  for (int n : {50, 100, 250, 500, 1000, 2000})
    benchmark::RegisterBenchmark(("crowd_" + std::to_string(n)).c_str(), crowd, n, nav_avoidance::none)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("crowd_250_high", crowd, 250, nav_avoidance::high)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace nav_bench
