// The engine's bookkeeping that keeps a busy scene cheap: lookups by class kept per class, objects
// and component memory reused after a sweep, sequence frames recycled. Each must give exactly
// what the plain way (a scan of every component, fresh memory) gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "platform/camera.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "platform/rect_transform.hpp"
#include "platform/recycler.hpp"
#include "platform/ring_queue.hpp"

using namespace platform;

namespace {

struct walker : behaviour {
  int steps = 0;
  void fixed_update() override { ++steps; }
};
struct runner : walker {};  // a subclass: found as a walker too
struct watcher : behaviour {
  int seen = 7;  // not the default of a fresh value type, so a stale one would show
};
struct marker : component {
  int mark = 3;
};

struct pauser : behaviour {
  int rounds = 0;
  sequence pause() {
    co_await wait_seconds{0.1f};
    ++rounds;
  }
};

template <class T>
std::vector<T*> by_scan(engine& e, bool include_inactive) {
  std::vector<T*> out;
  for (component* c : e.all_components())
    if (!c->removed() && (include_inactive || c->owner().active_in_hierarchy()))
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

template <class T>
void expect_same_as_scan(engine& e, const char* what) {
  for (bool inactive : {false, true}) {
    SCOPED_TRACE(std::string(what) + (inactive ? " with inactive" : ""));
    const auto want = by_scan<T>(e, inactive);
    EXPECT_EQ(e.find_components<T>(inactive), want);
    EXPECT_EQ(e.find_objects_of_type<T>(inactive), want);
    EXPECT_EQ(e.find_object_of_type<T>(inactive), want.empty() ? nullptr : want.front());
  }
}

using engine_reuse_test = engine_fixture;

// A long, seeded mix of adds, removals, deactivations, destroys and sweeps: every lookup by class
// answers, in the same order, what a scan over every component answers. Some classes are first
// asked for late, after their components exist.
TEST_F(engine_reuse_test, lookups_by_class_match_a_scan_of_every_component) {
  random_source rnd(9);
  std::vector<object_ref<game_object>> objects;
  for (int round = 0; round < 600; ++round) {
    const int op = rnd.range_int(0, 9);
    if (op <= 3 || objects.empty()) {
      auto& o = world.create_object(std::to_string(round));
      const int kind = rnd.range_int(0, 3);
      if (kind == 0) o.add_component<walker>();
      if (kind == 1) o.add_component<runner>();
      if (kind == 2) o.add_component<watcher>();
      if (rnd.value() < 0.5f) o.add_component<marker>();
      if (rnd.value() < 0.3f) o.add_component<runner>();
      objects.emplace_back(&o);
    } else {
      game_object* o = objects[static_cast<size_t>(rnd.range_int(0, static_cast<int32_t>(objects.size()) - 1))].get();
      if (!o) continue;
      if (op == 4) o->set_active(!o->active_self());
      if (op == 5) world.destroy(*o);
      if (op == 6 && !o->components().empty()) o->remove_component(*o->components().front());
      if (op == 7) {
        auto& child = world.create_object("child", o);
        child.add_component<watcher>();
      }
    }
    if (round % 7 == 0) frames(1);
    if (round == 300) expect_same_as_scan<marker>(world, "marker, first asked late");
    if (round % 50 == 0 || round == 599) {
      expect_same_as_scan<walker>(world, "walker");
      expect_same_as_scan<runner>(world, "runner");
      expect_same_as_scan<watcher>(world, "watcher");
      if (round > 300) expect_same_as_scan<marker>(world, "marker");
    }
  }
}

// A built-in component (not a script) is found by type like a script is.
TEST_F(engine_reuse_test, a_built_in_component_is_found_by_type_like_a_script) {
  auto& hidden = world.create_object("hidden");
  auto& off = hidden.add_component<camera>();
  hidden.set_active(false);
  auto& on = world.create_object("main").add_component<camera>();
  EXPECT_EQ(world.find_object_of_type<camera>(), &on);
  EXPECT_EQ(world.find_object_of_type<camera>(true), &off);
  EXPECT_EQ(world.find_objects_of_type<camera>(), std::vector<camera*>{&on});
  EXPECT_EQ(world.find_objects_of_type<camera>(true), (std::vector<camera*>{&off, &on}));
}

// Destroyed objects and their components are reused once swept; what comes back is as new:
// defaults everywhere, no children, no components, and every handle to the old one reads empty.
TEST_F(engine_reuse_test, a_reused_object_and_its_components_come_back_as_new) {
  std::vector<object_ref<game_object>> old_objects;
  std::vector<object_ref<watcher>> old_watchers;
  for (int i = 0; i < 400; ++i) {
    auto& o = world.create_object("old");
    o.tag = "enemy";
    o.layer = 9;
    o.set_local_position({3, 4, 5});
    o.set_local_rotation(30);
    o.set_local_scale({-2, 2, 1});
    o.set_active(false);
    world.create_object("kid", &o).add_component<marker>().mark = 99;
    auto& w = o.add_component<watcher>();
    w.seen = 1234;
    o.add_component<marker>().mark = -5;
    old_objects.emplace_back(&o);
    old_watchers.emplace_back(&w);
    world.destroy(o);
  }
  frames(2);  // destroyed, then swept (far more than the sweep needs)
  for (auto& r : old_objects) EXPECT_FALSE(r);
  for (auto& r : old_watchers) EXPECT_FALSE(r);
  for (int i = 0; i < 400; ++i) {
    auto& o = world.create_object("new");
    EXPECT_EQ(o.name, "new");
    EXPECT_EQ(o.tag, "");
    EXPECT_EQ(o.layer, 0);
    EXPECT_EQ(o.local_position(), (vec3{0, 0, 0}));
    EXPECT_EQ(o.local_rotation(), 0);
    EXPECT_EQ(o.local_scale(), (vec3{1, 1, 1}));
    EXPECT_TRUE(o.active_self());
    EXPECT_TRUE(o.active_in_hierarchy());
    EXPECT_FALSE(o.destroy_pending());
    EXPECT_EQ(o.parent(), nullptr);
    EXPECT_EQ(o.child_count(), 0);
    EXPECT_TRUE(o.components().empty());
    EXPECT_EQ(o.get_component<watcher>(), nullptr);
    EXPECT_EQ(o.add_component<watcher>().seen, 7);
    EXPECT_EQ(o.add_component<marker>().mark, 3);
  }
  for (auto& r : old_objects) EXPECT_FALSE(r) << "a reused slot or object must not revive an old handle";
  EXPECT_EQ(world.find("old", true), nullptr);
  EXPECT_EQ(world.object_count(), 400u);
  EXPECT_EQ(world.find_objects_of_type<watcher>().size(), 400u);
}

// A component taken off a live object is gone for every lookup at once, before its memory is
// swept, and the object keeps its other components.
TEST_F(engine_reuse_test, a_removed_component_is_gone_before_it_is_swept) {
  auto& o = world.create_object("o");
  auto& a = o.add_component<walker>();
  auto& m = o.add_component<marker>();
  frames(1);
  o.remove_component(a);
  EXPECT_EQ(o.get_component<walker>(), nullptr);
  EXPECT_TRUE(world.find_objects_of_type<walker>().empty());
  EXPECT_EQ(o.get_component<marker>(), &m);
  const int steps = a.steps;
  frames(3);
  EXPECT_EQ(a.steps, steps) << "a removed behaviour gets no more steps";
  EXPECT_EQ(o.get_component<marker>(), &m);
  EXPECT_EQ(world.find_components<marker>(), std::vector<marker*>{&m});
}

// A behaviour whose sequences were all stopped starts new ones that run, and stopping one
// behaviour's sequences leaves the others'.
TEST_F(engine_reuse_test, sequences_start_again_after_a_stop_and_stops_stay_with_their_owner) {
  auto& a = world.create_object("a").add_component<pauser>();
  auto& b = world.create_object("b").add_component<pauser>();
  frames(1);
  a.start_sequence(a.pause());
  b.start_sequence(b.pause());
  a.stop_all_sequences();
  frames(10);
  EXPECT_EQ(a.rounds, 0);
  EXPECT_EQ(b.rounds, 1);
  a.owner().set_active(false);
  a.owner().set_active(true);
  a.start_sequence(a.pause());
  a.start_sequence(a.pause());
  frames(10);
  EXPECT_EQ(a.rounds, 2);
  EXPECT_EQ(world.running_sequences(), 0u);
}

// Turning by zero degrees skips the trigonometry and still gives the very same bits (signed
// zeros included) as the full formula with cos 0 = 1 and sin ±0 = ±0.
TEST(rotate_degrees_test, turning_by_zero_gives_the_same_bits_as_the_formula) {
  const vec2 cases[] = {{1.5f, -2.25f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {-3.0f, -0.0f}, {1e-30f, -7e20f}};
  for (float deg : {0.0f, -0.0f})
    for (vec2 v : cases) {
      const float r = deg * deg_to_rad, c = std::cos(r), s = std::sin(r);
      const vec2 want{v.x * c - v.y * s, v.x * s + v.y * c};
      const vec2 got = rotate_degrees(v, deg);
      EXPECT_EQ(std::memcmp(&got.x, &want.x, sizeof(float)), 0) << v.x << "," << v.y << " by " << deg;
      EXPECT_EQ(std::memcmp(&got.y, &want.y, sizeof(float)), 0) << v.x << "," << v.y << " by " << deg;
    }
  const vec2 turned = rotate_degrees({1, 0}, 90);
  EXPECT_NEAR(turned.x, 0, 1e-6);
  EXPECT_NEAR(turned.y, 1, 1e-6);
}

// Blocks come back for the next request of their size; blocks still out when the owner goes
// away are freed as they return, and the recycler with the last of them.
TEST(recycler_test, reuses_blocks_by_size_and_outlives_its_owner_while_blocks_are_out) {
  auto* r = new recycler();
  void* a = recycler::allocate(r, 40);
  void* b = recycler::allocate(r, 40);
  std::memset(a, 0xAB, 40);
  EXPECT_EQ(r->blocks_out(), 2u);
  recycler::release(a);
  EXPECT_EQ(r->blocks_cached(), 1u);
  EXPECT_EQ(recycler::allocate(r, 33), a) << "same size class";
  void* big = recycler::allocate(r, recycler::largest + 1);  // straight from the heap
  EXPECT_EQ(r->blocks_out(), 2u);
  recycler::release(big);
  void* unowned = recycler::allocate(nullptr, 16);
  recycler::release(unowned);
  r->detach();  // two blocks still out: it stays until they return
  recycler::release(a);
  recycler::release(b);  // the last one: the recycler goes with it (the leak checker would see)
}

// A peak that creeps up one block at a time reaches the heap in few steps: a class that runs dry
// takes a quarter more than it has out. Every block still comes back and goes with the recycler.
TEST(recycler_test, a_rising_peak_refills_in_few_steps) {
  auto* r = new recycler();
  std::vector<void*> out;
  int refills = 0;
  for (int i = 0; i < 400; ++i) {
    if (r->blocks_cached() == 0) ++refills;
    out.push_back(recycler::allocate(r, 40));
  }
  EXPECT_LT(refills, 40) << "one block at a time would be 400";
  EXPECT_LE(r->blocks_cached(), 64u);
  for (void* p : out) recycler::release(p);
  EXPECT_EQ(r->blocks_out(), 0u);
  EXPECT_GE(r->blocks_cached(), 400u);
  r->detach();  // nothing out: it goes now, its stock with it (the leak checker would see)
}

// A sequence made while a world was active may outlive that world.
TEST(recycler_test, a_sequence_frame_may_outlive_its_world) {
  auto w = std::make_unique<engine>(1);
  auto& p = w->create_object("p").add_component<pauser>();
  sequence kept = p.pause();  // made, never started
  w.reset();
  EXPECT_EQ(engine::active(), nullptr);
  kept = sequence{};  // its frame goes back after the world (and its recycler's owner) is gone
}

// The pool's parking queue: the same order as a deque through wrap-around and growth, and no
// new storage once it has grown.
TEST(ring_queue_test, keeps_deque_order_through_wrap_and_growth) {
  ring_queue<int> q;
  std::deque<int> want;
  int next = 0;
  for (int round = 0; round < 200; ++round) {
    int op = (round * 7) % 5;  // a fixed mix: mostly pushes early, pops later
    if (op < 2 || want.empty()) {
      q.push_back(next);
      want.push_back(next++);
    } else if (op == 2) {
      q.push_front(next);
      want.push_front(next++);
    } else {
      ASSERT_EQ(q.front(), want.front());
      q.pop_front();
      want.pop_front();
    }
    ASSERT_EQ(q.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(q[i], want[i]) << "round " << round;
  }
  size_t n = q.size(), cap = q.capacity();
  for (size_t i = 0; i < 3 * cap; ++i) {
    int v = q.front();
    q.pop_front();
    q.push_back(v);
  }
  EXPECT_EQ(q.size(), n);
  EXPECT_EQ(q.capacity(), cap) << "parking and handing out in a steady state never grows it";
  q.clear();
  EXPECT_TRUE(q.empty());
}

// Reserving room in a wrapped queue keeps its order, and that many items then fit without growth.
TEST(ring_queue_test, reserve_keeps_the_order_and_the_room_it_promised) {
  ring_queue<int> q;
  for (int i = 0; i < 8; ++i) q.push_back(i);
  for (int i = 0; i < 5; ++i) q.pop_front(), q.push_back(8 + i);  // head in the middle of the buffer
  q.reserve(40);
  ASSERT_GE(q.capacity(), 40u);
  for (size_t i = 0; i < q.size(); ++i) ASSERT_EQ(q[i], 5 + static_cast<int>(i));
  const size_t cap = q.capacity();
  while (q.size() < 40) q.push_back(0);
  EXPECT_EQ(q.capacity(), cap);
}

}  // namespace
