// The defense battle's step with 20 beams and 20 lightning chains alive: hero 3's battle, 20 laser
// troopers (focused beams and laser guns) and 20 storm mages (chain lightning) facing a line of
// zombies that stand still within their reach. Nobody can die and every magazine is kept full
// between frames, so each measured step sees all 40 weapons strike: the beams' ray casts and layer
// parking, the chains' nearest-creature search, their links and the hits. bench/run collects the
// counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "alloc_counter.hpp"
#include "battle_world.hpp"
#include "bench_stats.hpp"
#include "combat/creature.hpp"
#include "combat/ordinary_gun.hpp"
#include "combat/ray_gun.hpp"
#include "combat/thunder_chain.hpp"
#include "combat/thunder_script.hpp"
#include "defense/game_manager.hpp"
#include "platform/engine.hpp"
#include "platform/line_renderer.hpp"

// A namespace of its own: the unity build puts this file in one unit with the other benchmarks.
namespace battle_beam_chain_bench {

using namespace platform;
using game_library::creature_team;

uint64_t allocations() { return alloc_counter::with_detour(); }  // Detour's own allocations count too

using bench_stats::mean;
using bench_stats::percentile;
using bench_stats::thread_cpu_ms;

constexpr int beams = 20;
constexpr int chains = 20;
constexpr int zombies = 40;
constexpr float lasting_hp = 1e6f;  // small enough that a fiftieth of an attack still shows in a float

class beam_chain_scene {
 public:
  beam_chain_scene()
      : battle_("ringfall_beam_chain_bench", 13, [](player_data& p) {
          p.now_select_hero = 3;  // the chain's wielders pay their blood price too
          p.hero_level[3] = 0;
        }) {
    game_manager* m = game_manager::instance;
    // On the open ground south-west of the base (no rock between): the beams in two columns at the
    // back, the mages in two columns before them, the zombies in four columns 6 to 11 units east.
    // Every beam crosses mages (allies never stop a beam) and several zombies; every chain finds
    // three zombies within its reach.
    auto row_y = [](int i) { return -13.0f + 0.6f * static_cast<float>(i % 10); };
    for (int i = 0; i < beams; ++i)
      keep(m->creat_creature(15, creature_team::player, {i < 10 ? -8.5f : -7.7f, row_y(i)}, i % 2 ? 5 : 26, false));
    for (int i = 0; i < chains; ++i)
      keep(m->creat_creature(14, creature_team::player, {i < 10 ? -6.9f : -6.1f, row_y(i)}, 23, false));
    for (int i = 0; i < zombies; ++i)
      keep(m->creat_creature(0, creature_team::enemy, {0.8f * static_cast<float>(i / 10), row_y(i)}, 25, true));
    world().frame(0.02f);  // they start: health and speed come from their records now
    for (auto& r : kept_)
      if (creature* c = r.get()) {
        c->max_hp = c->hp = lasting_hp;
        if (c->team == creature_team::enemy) c->move_speed = 0;  // they stay in reach and never swing
      }
  }
  engine& world() { return battle_.world(); }

  // Between frames (not measured): full magazines, so no reload pauses a beam.
  void refill() {
    for (auto& r : kept_)
      if (creature* c = r.get())
        if (auto* g = dynamic_cast<ordinary_gun*>(c->now_arm.get())) g->now_bullet_num = g->max_bullet_num;
  }
  int beams_firing() const {
    int n = 0;
    for (auto& r : kept_)
      if (creature* c = r.get())
        if (auto* g = dynamic_cast<ray_gun*>(c->now_arm.get()))
          if (line_renderer* l = g->beam(); l && l->enabled()) ++n;
    return n;
  }
  int chains_linked() const {
    int n = 0;
    for (auto& r : kept_)
      if (creature* c = r.get())
        if (auto* t = dynamic_cast<thunder_chain*>(c->now_arm.get()))
          for (auto& s : t->thunder_scripts)
            if (thunder_script* k = s.get(); k && k->owner().active_self()) {
              ++n;
              break;
            }
    return n;
  }
  float enemy_damage() const {
    float d = 0;
    for (auto& r : kept_)
      if (creature* c = r.get(); c && c->team == creature_team::enemy) d += lasting_hp - c->hp;
    return d;
  }

 private:
  void keep(creature* c) {
    if (!c) std::abort();
    kept_.emplace_back(c);
  }
  battle_world battle_;
  std::vector<object_ref<creature>> kept_;
};

void battle_beams_chains(benchmark::State& state) {
  alloc_counter::count_detour(true);
  beam_chain_scene scene;
  engine& w = scene.world();
  // The fighters reach their places and every link object and recycled block exists first.
  for (int i = 0; i < 500; ++i) w.frame(0.02f), scene.refill();
  const float damage_before = scene.enemy_damage();
  std::vector<double> cpu_ms, wall_step_ms;
  uint64_t allocs = 0, worst = 0;
  double beams_alive = 0, chains_alive = 0;
  int frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const double s0 = w.time().fixed_step_wall_seconds, c0 = thread_cpu_ms();
      const uint64_t a0 = allocations();
      w.frame(0.02f);
      const uint64_t n = allocations() - a0;
      cpu_ms.push_back(thread_cpu_ms() - c0);
      wall_step_ms.push_back((w.time().fixed_step_wall_seconds - s0) * 1000);
      allocs += n;
      worst = std::max(worst, n);
      ++frames;
      beams_alive += scene.beams_firing();
      chains_alive += scene.chains_linked();
      scene.refill();
    }
  }
  state.counters["cpu_mean_ms"] = mean(cpu_ms);
  state.counters["cpu_p99_ms"] = percentile(cpu_ms, 0.99);
  state.counters["wall_step_mean_ms"] = mean(wall_step_ms);
  state.counters["wall_step_p99_ms"] = percentile(wall_step_ms, 0.99);
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / frames;
  state.counters["worst_frame_allocs"] = static_cast<double>(worst);
  state.counters["beams_alive"] = beams_alive / frames;
  state.counters["chains_alive"] = chains_alive / frames;
  state.counters["damage_per_step"] = (scene.enemy_damage() - damage_before) / static_cast<float>(frames);
  alloc_counter::count_detour(false);
}
BENCHMARK(battle_beams_chains)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace battle_beam_chain_bench
