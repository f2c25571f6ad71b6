// The defense battle in a real fight: 250 creatures of hero 0's whole arsenal and the four ordinary
// enemy kinds, dying and replaced, against a floor world of Box2D and the Detour crowd alone on
// copies of the same bodies and agents; and the heap allocations of such a fight of 2000. Each
// benchmark reports its figures as counters; bench/run collects them into one JSON object.
#include <benchmark/benchmark.h>
#include <box2d/b2_body.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "battle_world.hpp"
#include "bench_stats.hpp"
#include "combat/creature.hpp"
#include "data/enemy_textasset.hpp"
#include "data/table_lookup.hpp"
#include "defense/game_manager.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/nav_agent.hpp"
#include "platform/nav_world.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody2d.hpp"
#include "session/local_manager.hpp"

// A namespace of its own: the unity build puts this file in one unit with the other benchmarks.
namespace battle_fight_bench {

using namespace platform;
using game_library::creature_team;

// Detour's own allocations count too.
uint64_t allocations() { return alloc_counter::with_detour(); }

using bench_stats::mean;
using bench_stats::percentile;
using bench_stats::thread_cpu_ms;

constexpr int side_size = 125;    // creatures of each side kept in play (on the game's own field)
constexpr int block_frames = 50;  // one second of play per measured block
constexpr int blocks = 20;
constexpr int warm_frames = 3;  // untimed at the start of each block, for both sides

// The battle as the game loads it, hero 0, each side topped up to `side` creatures between frames
// (125 unless said otherwise; a larger army on a field widened to the same density): soldiers of
// every kind the hero sells, with their weapons, west of the base; enemies of the four ordinary kinds
// east of it. The base cannot fall, so the fight never ends. With `pooled_only` the soldiers carry
// only guns whose shots come from the bullet pool and nobody can die.
class battle_scene {
 public:
  explicit battle_scene(bool pooled_only, int side = side_size)
      : pooled_only_(pooled_only),
        side_(side),
        k_(std::sqrt(static_cast<float>(side) / side_size)),
        battle_(
            "ringfall_fight_bench", 11, [](player_data& p) { p.now_select_hero = 0; }, k_),
        manager_(game_manager::instance) {
    static constexpr int pooled_guns[] = {0, 1, 2, 3, 6, 7};
    for (const auto& [weapon, soldier] : manager_->can_summon_soldier_type)
      if (!pooled_only || std::count(std::begin(pooled_guns), std::end(pooled_guns), weapon))
        soldier_kinds_.push_back({soldier, weapon});
    if (soldier_kinds_.empty()) std::abort();
    if (creature* b = base()) undying(*b);
    top_up();
  }
  engine& world() { return battle_.world(); }
  void frame() { world().frame(0.02f); }

  // Between frames (not timed): each side back to its size.
  void top_up() {
    world().make_active();
    const creature* b = base();
    int soldiers = 0, enemies = 0;
    for (auto& c : manager_->players) soldiers += c && c.get() != b ? 1 : 0;
    for (auto& c : manager_->enemys) enemies += c ? 1 : 0;
    for (; soldiers < side_; ++soldiers) {
      const auto [id, weapon] = soldier_kinds_[next_++ % soldier_kinds_.size()];
      const vec2 at = vec2{uniform(-12, -3), uniform(-9, 9)} * k_;
      creature* c = manager_->creat_creature(id, creature_team::player, at, weapon, false);
      if (pooled_only_ && c) starting_.push_back(c);
    }
    static constexpr int kinds[] = {0, 1, 2, 3};
    for (; enemies < side_; ++enemies) {
      const int kind = pooled_only_ ? 0 : kinds[next_++ % 4];
      const int arm = game_library::table_record<game_library::enemy_textasset>(
                          local_manager::instance->enemys_data_textasset, kind, "enemys_data")
                          .arm_id;
      const vec2 at = vec2{uniform(3, 14), uniform(-9, 9)} * k_;
      creature* c = manager_->creat_creature(kind, creature_team::enemy, at, arm, true);
      if (pooled_only_ && c) starting_.push_back(c);
    }
  }
  // After the frame in which the new ones started (their health comes from their record then).
  void settle() {
    for (auto& r : starting_)
      if (r) undying(*r);
    starting_.clear();
  }
  int creatures() const {
    int n = 0;
    for (auto& c : manager_->players) n += c ? 1 : 0;
    for (auto& c : manager_->enemys) n += c ? 1 : 0;
    return n;
  }

 private:
  creature* base() const {
    return manager_->hero_mainbase ? manager_->hero_mainbase->get_component<creature>() : nullptr;
  }
  static void undying(creature& c) { c.max_hp = 1e9f, c.hp = 1e9f; }
  float uniform(float lo, float hi) {
    seed_ = seed_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
  }
  bool pooled_only_;
  int side_;
  float k_;  // the field's scale
  battle_world battle_;
  game_manager* manager_ = nullptr;
  std::vector<std::pair<int32_t, int32_t>> soldier_kinds_;  // soldier id, weapon id
  std::vector<object_ref<creature>> starting_;
  uint32_t seed_ = 777;
  size_t next_ = 0;
};

// Box2D and the crowd alone: a world of its own with the battle's bodies as they stand (position,
// velocity, body kind, every live fixture with its layer and the layer matrix), the same navmesh,
// and an agent for every agent of the battle with its speed and goal. Nothing else runs in its
// fixed step: the creatures walk on to their goals and the shots fly on, but no new shots, hits or
// deaths come (the battle's own step has all of those on top).
class floor_world {
 public:
  explicit floor_world(engine& from) : world_(std::make_unique<engine>(5)) {
    world_->make_active();
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) world_->physics().set_layer_collision(a, b, from.physics().layers_collide(a, b));
    std::map<const rigidbody2d*, game_object*> copies;
    for (auto* c : from.all_components())
      if (auto* rb = live<rigidbody2d>(from, c); rb && rb->body() && rb->body()->IsEnabled())
        copies[rb] = &copy_body(*rb);
    for (auto* c : from.all_components())
      if (auto* col = live<collider2d>(from, c); col && col->fixture()) {
        auto it = copies.find(col->attached_rigidbody());
        copy_fixture(*col, it == copies.end() ? nullptr : it->second);
      }
    for (auto* c : from.all_components())
      if (auto* a = live<nav_agent>(from, c)) {
        auto it = copies.find(a->owner().get_component<rigidbody2d>());
        if (it == copies.end()) continue;
        auto& copy = it->second->add_component<nav_agent>();
        copy.max_speed = a->max_speed;
        copy.acceleration = a->acceleration;
        copy.stopping_distance = a->stopping_distance;
        copy.can_move = a->can_move;
        if (a->has_destination) copy.set_destination(a->destination);
        ++agents_;
      }
    world_->nav().build(from.nav().def());
    from.make_active();
  }
  ~floor_world() {
    world_->make_active();
    world_.reset();
  }
  engine& world() { return *world_; }
  int agents() const { return agents_; }

 private:
  template <class T>
  static T* live(engine& e, component* c) {
    if (c->removed() || !c->is_active_and_enabled()) return nullptr;
    return const_cast<T*>(e.as<T>(*c));
  }
  game_object& copy_body(const rigidbody2d& rb) {
    auto& o = world_->create_object("body");
    o.layer = rb.owner().layer;
    o.set_position(rb.position());
    auto& copy = o.add_component<rigidbody2d>();
    copy.type = rb.type;
    copy.mass = rb.mass;
    copy.bullet = rb.bullet;
    copy.fixed_rotation = rb.fixed_rotation;
    copy.linear_damping = rb.linear_damping;
    copy.set_velocity(rb.velocity());
    return o;
  }
  // The fixture on a child of its body's copy, placed, turned and scaled as the original's object.
  void copy_fixture(const collider2d& col, game_object* body) {
    const game_object& src = col.owner();
    auto& o = world_->create_object("fixture", body);
    o.layer = src.layer;
    o.set_position(src.position());
    o.set_rotation(src.rotation());
    o.set_local_scale(src.lossy_scale());
    collider2d* copy = nullptr;
    if (auto* circle = dynamic_cast<const circle_collider2d*>(&col)) {
      auto& k = o.add_component<circle_collider2d>();
      k.radius = circle->radius;
      copy = &k;
    } else if (auto* box = dynamic_cast<const box_collider2d*>(&col)) {
      auto& k = o.add_component<box_collider2d>();
      k.size = box->size;
      copy = &k;
    }
    if (!copy) return;
    copy->is_trigger = col.is_trigger;
    copy->offset = col.offset;
    copy->friction = col.friction;
    copy->density = col.density;
  }
  std::unique_ptr<engine> world_;
  int agents_ = 0;
};

// One frame of 0.02 s (one fixed step and one update pass): the thread's CPU time of the whole
// frame, which the other work of a busy machine does not inflate, and the wall time of its fixed step.
struct frame_times {
  std::vector<double> cpu, wall_step, box2d, nav;
  void measure(engine& e) {
    const double s0 = e.time().fixed_step_wall_seconds, c0 = thread_cpu_ms();
    e.frame(0.02f);
    cpu.push_back(thread_cpu_ms() - c0);
    wall_step.push_back((e.time().fixed_step_wall_seconds - s0) * 1000);
    box2d.push_back(e.physics().last_step_seconds() * 1000);
    nav.push_back(e.nav().last_step_seconds() * 1000);  // bodies to agents, the crowd, velocities back
  }
  void report(benchmark::State& state, const std::string& prefix) const {
    state.counters[prefix + "cpu_mean_ms"] = mean(cpu);
    state.counters[prefix + "cpu_median_ms"] = percentile(cpu, 0.5);
    state.counters[prefix + "cpu_p99_ms"] = percentile(cpu, 0.99);
    state.counters[prefix + "wall_step_mean_ms"] = mean(wall_step);
    state.counters[prefix + "wall_step_median_ms"] = percentile(wall_step, 0.5);
    state.counters[prefix + "wall_step_p99_ms"] = percentile(wall_step, 0.99);
    state.counters[prefix + "box2d_mean_ms"] = mean(box2d);
    state.counters[prefix + "nav_mean_ms"] = mean(nav);
  }
};

// The fight and its floor measured in alternating blocks, so both see the same machine: the floor
// is made from the battle as it stands after each battle block.
void battle_fight(benchmark::State& state) {
  alloc_counter::count_detour(true);
  battle_scene scene(false);
  // A minute of the fight first: the sides meet, and the pools and the engine's recycled objects
  // grow to the fight's peaks (each new peak takes its room from the heap once).
  for (int i = 0; i < 3000; ++i) scene.frame(), scene.top_up();
  frame_times game, floor;
  uint64_t allocs = 0, worst = 0;
  double creatures = 0, floor_agents = 0;
  for (auto _ : state) {
    for (int b = 0; b < blocks; ++b) {
      for (int i = 0; i < warm_frames; ++i) scene.frame(), scene.top_up();
      for (int i = 0; i < block_frames; ++i) {
        creatures += scene.creatures();
        const uint64_t a0 = allocations();
        game.measure(scene.world());
        const uint64_t made = allocations() - a0;
        allocs += made;
        worst = std::max(worst, made);
        scene.top_up();
      }
      floor_world f(scene.world());
      floor_agents += f.agents();
      for (int i = 0; i < warm_frames; ++i) f.world().frame(0.02f);  // the fresh world's contacts begin first
      for (int i = 0; i < block_frames; ++i) floor.measure(f.world());
    }
  }
  const double n = static_cast<double>(game.cpu.size());
  game.report(state, "");
  floor.report(state, "floor_");
  state.counters["cpu_ratio"] = mean(game.cpu) / mean(floor.cpu);
  state.counters["wall_step_ratio"] = mean(game.wall_step) / mean(floor.wall_step);
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / n;
  state.counters["worst_frame_allocs"] = static_cast<double>(worst);
  state.counters["creatures"] = creatures / n;
  state.counters["floor_agents"] = floor_agents / blocks;
  alloc_counter::count_detour(false);
}
BENCHMARK(battle_fight)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heap allocations per step on the pooled paths: soldiers with the guns whose shots come from the
// bullet pool against zombies, nobody able to die, so nothing is made or destroyed but the shots'
// impacts (which are not pooled). The sides are topped up outside the counted frames.
void battle_pooled_allocs(benchmark::State& state) {
  alloc_counter::count_detour(true);
  battle_scene scene(true);
  // 300 s of fight first: the recycled memory grows to the peak of swings and reloads alive at once.
  for (int i = 0; i < 15000; ++i) scene.frame(), scene.settle(), scene.top_up();
  uint64_t allocs = 0, worst = 0;
  int frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < blocks * block_frames; ++i) {
      const uint64_t a0 = allocations();
      scene.frame();
      const uint64_t n = allocations() - a0;
      allocs += n;
      worst = std::max(worst, n);
      ++frames;
      scene.settle();
      scene.top_up();
    }
  }
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / frames;
  state.counters["worst_frame_allocs"] = static_cast<double>(worst);
  state.counters["creatures"] = scene.creatures();
  alloc_counter::count_detour(false);
}
BENCHMARK(battle_pooled_allocs)->Iterations(1)->Unit(benchmark::kMillisecond);

// The real fight of 2000 (1000 a side, dying and topped up between frames): the heap allocations of
// its steps, Detour's included, after a minute of the fight (the pools and the engine's recycled
// memory grown to the fight's peaks), and the frame's thread CPU time beside them.
void battle_fight_2000(benchmark::State& state) {
  alloc_counter::count_detour(true);
  battle_scene scene(false, 1000);
  for (int i = 0; i < 3000; ++i) scene.frame(), scene.top_up();
  frame_times game;
  uint64_t allocs = 0, worst = 0;
  double creatures = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10 * block_frames; ++i) {
      creatures += scene.creatures();
      const uint64_t a0 = allocations();
      game.measure(scene.world());
      const uint64_t made = allocations() - a0;
      allocs += made;
      worst = std::max(worst, made);
      scene.top_up();
    }
  }
  const double n = static_cast<double>(game.cpu.size());
  game.report(state, "");
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / n;
  state.counters["worst_frame_allocs"] = static_cast<double>(worst);
  state.counters["creatures"] = creatures / n;
  alloc_counter::count_detour(false);
}
BENCHMARK(battle_fight_2000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace battle_fight_bench
