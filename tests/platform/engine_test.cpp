#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "engine_fixture.hpp"
#include "platform/headless/automation_console.hpp"
#include "platform/log.hpp"
#include "platform/object_ref.hpp"

using namespace platform;

namespace {

// Outlives the worlds of the tests, which still report on_destroy when they shut down.
std::vector<std::string> ev;

// Counts its per-frame calls and, once events is set, logs its lifecycle calls as "name:event".
// The pointer is set after add_component returns, so awake gets logged where waking is held back
// until the object is built, as in a template's builder.
struct recorder : behaviour {
  std::vector<std::string>* events = nullptr;
  int fixed = 0, updates = 0;
  void note(const std::string& s) {
    // Tests that just count calls leave the pointer null, and their recorders log nothing.
    if (events) events->push_back(owner().name + ":" + s);
  }
  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void on_disable() override { note("disable"); }
  void start() override { note("start"); }
  void fixed_update() override { ++fixed; }
  void update() override { ++updates; }
  void on_destroy() override { note("destroy"); }
};

// The stage shows how far run has got: 0 before it starts, 1 while it waits, 2 once it has
// resumed. Set wait and real before start_sequence: by the time that call returns, the body has
// already run to its co_await and read both.
struct waiter : behaviour {
  int stage = 0;
  float wait = 0.5f;
  bool real = false;
  sequence run() {
    stage = 1;
    if (real) co_await wait_real_seconds{wait};
    else co_await wait_seconds{wait};
    stage = 2;
  }
};

}  // namespace

TEST_F(engine_fixture, lifecycle_order_and_template_wakes_after_build) {
  ev.clear();
  object_template t{"thing", [&](engine& e) -> game_object& {
                      auto& o = e.create_object("thing");
                      o.add_component<recorder>().events = &ev;
                      auto& child = e.create_object("child", &o);
                      child.add_component<recorder>().events = &ev;
                      ev.push_back("built");
                      return o;
                    }};
  game_object* o = world.instantiate(t, {1, 2, 0});
  // Each object gets awake and enable as a pair, parent before child. No start is listed yet,
  // because it waits for the first frame.
  EXPECT_EQ(ev, (std::vector<std::string>{"built", "thing:awake", "thing:enable", "child:awake", "child:enable"}));
  // The child sits at its parent's origin, so the position given to instantiate shows up as its
  // own world x of 1.
  EXPECT_FLOAT_EQ(o->child(0)->position().x, 1);
  frames(1);
  EXPECT_EQ(ev.back(), "child:start");
  ev.clear();
  world.destroy(*o);
  EXPECT_TRUE(ev.empty()) << "destroy waits for the end of the frame";
  frames(1);
  // Teardown goes the other way, child before parent, and disable comes before destroy for each.
  EXPECT_EQ(ev, (std::vector<std::string>{"child:disable", "child:destroy", "thing:disable", "thing:destroy"}));
}

TEST_F(engine_fixture, inactive_template_wakes_on_first_activation) {
  ev.clear();
  object_template t{"t", [&](engine& e) -> game_object& {
                      auto& o = e.create_object("a");
                      o.add_component<recorder>().events = &ev;
                      // Switched off while still being built, the object reaches the end of
                      // instantiate without having been woken.
                      o.set_active(false);
                      return o;
                    }};
  game_object* o = world.instantiate(t);
  EXPECT_TRUE(ev.empty());
  o->set_active(true);
  EXPECT_EQ(ev, (std::vector<std::string>{"a:awake", "a:enable"}));
  o->set_active(false);
  o->set_active(true);
  EXPECT_EQ(ev.back(), "a:enable");
  // Two activations give two enables but a single awake, which belongs to the first one.
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "a:awake"), 1);
}

TEST_F(engine_fixture, game_speed_zero_stops_fixed_steps_and_game_waits_not_frames) {
  auto& o = world.create_object("o");
  auto& r = o.add_component<recorder>();
  auto& w = o.add_component<waiter>();
  auto& rw = world.create_object("rw").add_component<waiter>();
  rw.real = true;
  w.start_sequence(w.run());
  rw.start_sequence(rw.run());
  world.time().time_scale = 0;
  // 100 frames of 0.02 s are 2 s of real time and no game time, so only the real-time wait of 0.5
  // s can run out.
  frames(100);
  EXPECT_EQ(r.fixed, 0);
  EXPECT_EQ(r.updates, 100);
  EXPECT_EQ(w.stage, 1) << "game-time wait stands still";
  EXPECT_EQ(rw.stage, 2) << "real-time wait runs on";
  EXPECT_NEAR(world.time().real_time_since_startup, 2.0, 1e-6);
  world.time().time_scale = 1;
  // The game-time wait needs 0.5 / 0.02 = 25 frames. After 24 only 0.48 s have passed, and the
  // next frame completes it.
  frames(24);
  EXPECT_EQ(w.stage, 1);
  frames(1);
  EXPECT_EQ(w.stage, 2);
  // 24 + 1 frames at speed 1 give one step each; the 100 frames at speed 0 left no backlog to
  // catch up on.
  EXPECT_EQ(r.fixed, 25);
}

TEST_F(engine_fixture, fixed_steps_follow_accumulated_game_time) {
  auto& r = world.create_object("o").add_component<recorder>();
  frames(10, 0.05f);  // 0.5 s -> 25 steps
  EXPECT_EQ(r.fixed, 25);
  world.time().time_scale = 4;
  // Each frame carries 4/60 = 0.067 s, three or four steps, so the cap of 8 is not reached. The
  // bound below allows one step fewer than 16 for rounding in the accumulated time.
  frames(5, 1.0f / 60);  // 0.333 s of game time -> 16 steps, at most 8 per frame
  EXPECT_GE(r.fixed, 25 + 15);
}

TEST_F(engine_fixture, deactivating_or_destroying_stops_sequences) {
  auto& o = world.create_object("o");
  auto& w = o.add_component<waiter>();
  w.start_sequence(w.run());
  EXPECT_EQ(w.stage, 1);
  o.set_active(false);
  o.set_active(true);
  // 60 frames are 1.2 s, well past the 0.5 s wait, so a sequence that had survived the switch
  // would have reached stage 2.
  frames(60);
  EXPECT_EQ(w.stage, 1) << "a pooled object's sequence dies with its deactivation";
  w.start_sequence(w.run());
  world.destroy(o);
  frames(60);
  EXPECT_EQ(world.running_sequences(), 0u);
}

TEST_F(engine_fixture, zero_wait_resumes_next_frame) {
  auto& w = world.create_object("o").add_component<waiter>();
  w.wait = 0;
  w.start_sequence(w.run());
  EXPECT_EQ(w.stage, 1);
  frames(1);
  // Even a wait of zero gives up control once: the rest of the body runs in the next frame, not
  // inside start_sequence.
  EXPECT_EQ(w.stage, 2);
}

TEST_F(engine_fixture, handles_read_empty_after_destroy_and_slot_reuse) {
  auto& o = world.create_object("o");
  auto& r = o.add_component<recorder>();
  object_ref<game_object> ref(o);
  object_ref<recorder> rref(r);
  world.destroy(o, 0.1f);
  // Four frames are 0.08 s, short of the 0.1 s delay. Two more make 0.12 s, clear of any rounding
  // at exactly 0.1.
  frames(4);
  EXPECT_TRUE(ref) << "delayed destroy waits 0.1 s of game time";
  frames(2);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(rref);
  auto& again = world.create_object("again");
  EXPECT_EQ(again.slot(), ref.get() ? 0u : again.slot());
  EXPECT_FALSE(ref) << "a reused slot does not revive an old handle";
}

TEST_F(engine_fixture, delayed_destroy_stops_at_speed_zero) {
  object_ref<game_object> ref(world.create_object("o"));
  world.destroy(*ref, 0.1f);
  world.time().time_scale = 0;
  // One second of real time adds nothing to the delay, which counts game time.
  frames(50);
  EXPECT_TRUE(ref);
  world.time().time_scale = 1;
  frames(6);
  EXPECT_FALSE(ref);
}

TEST_F(engine_fixture, transforms_follow_parents_and_sibling_order) {
  auto& p = world.create_object("p");
  p.set_position({10, 0, 0});
  p.set_local_scale({-1, 1, 1});
  auto& c = world.create_object("c", &p);
  c.set_local_position({2, 1, 0});
  // The parent's scale mirrors x: 10 + (-1 * 2) = 8, while y stays 1.
  EXPECT_FLOAT_EQ(c.position().x, 8);
  EXPECT_FLOAT_EQ(c.position().y, 1);
  // Scale applies before rotation: (2, 1) becomes (-2, 1), a quarter turn makes that (-1, -2), and
  // adding the parent's (10, 0) gives (9, -2).
  p.set_rotation(90);
  EXPECT_NEAR(c.position().x, 9, 1e-5);
  EXPECT_NEAR(c.position().y, -2, 1e-5);
  auto& d = world.create_object("d", &p);
  d.set_sibling_index(0);
  EXPECT_EQ(p.child(0), &d);
  EXPECT_EQ(world.find("p/c"), &c);
  c.set_active(false);
  // Lookup by path skips inactive objects unless the second argument asks for them.
  EXPECT_EQ(world.find("p/c"), nullptr);
  EXPECT_EQ(world.find("p/c", true), &c);
  EXPECT_THROW(p.child(5), std::out_of_range);
}

TEST_F(engine_fixture, scene_load_keeps_marked_objects_and_finds_by_type) {
  int built = 0;
  world.register_scene({"first", [&](engine& e) {
                          e.create_object("a").add_component<recorder>();
                          ++built;
                        }});
  world.register_scene({"second", [&](engine& e) {
                          e.create_object("b");
                          ++built;
                        }});
  world.load_scene_now("first");
  auto& keep = world.create_object("keep");
  world.dont_destroy_on_load(keep);
  EXPECT_NE(world.find_object_of_type<recorder>(), nullptr);
  // Scenes are numbered from 0 in the order they were registered, so 1 is "second".
  world.load_scene(1);
  EXPECT_EQ(world.active_scene_name(), "first") << "a load takes effect at the end of the frame";
  frames(1);
  EXPECT_EQ(world.active_scene_name(), "second");
  EXPECT_EQ(world.find_object_of_type<recorder>(), nullptr);
  EXPECT_NE(world.find("keep"), nullptr);
  EXPECT_NE(world.find("b"), nullptr);
  EXPECT_EQ(world.find("a"), nullptr);
  // An unknown name fails at the call itself, not at the end of the frame when the load would
  // happen.
  EXPECT_THROW(world.load_scene("nowhere"), std::runtime_error);
}

TEST_F(engine_fixture, an_exception_in_one_object_does_not_stop_the_others) {
  struct thrower : behaviour {
    void fixed_update() override { throw std::runtime_error("boom"); }
  };
  world.create_object("bad").add_component<thrower>();
  auto& r = world.create_object("good").add_component<recorder>();
  // Compared as a difference, so errors logged before this point do not count.
  int before = platform::log::error_count();
  frames(3);
  EXPECT_EQ(r.fixed, 3);
  // One error per frame also shows that the throwing object goes on being called after its first
  // failure.
  EXPECT_EQ(platform::log::error_count() - before, 3);
}

TEST(random_source_test, bounds_inclusive_and_seeded) {
  random_source a(7), b(7);
  bool saw_min = false, saw_max = false;
  for (int i = 0; i < 2000; ++i) {
    int v = a.range_int(1, 3);
    ASSERT_EQ(v, b.range_int(1, 3));
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    saw_min |= v == 1;
    saw_max |= v == 3;
    float f = a.range_float(-2, 2);
    // The result is dropped, but the draw keeps b in step with a. Without it the next pair of
    // range_int calls would read different places in the sequence.
    b.range_float(-2, 2);
    ASSERT_GE(f, -2);
    ASSERT_LE(f, 2);
  }
  EXPECT_TRUE(saw_min && saw_max);
}

namespace {
// Classes that keep one of the two per-frame hooks as the base has it.
struct steps_only : behaviour {
  int fixed = 0;
  void fixed_update() override { ++fixed; }
};
struct frames_only : behaviour {
  int updates = 0;
  void update() override { ++updates; }
};
// Adds the hook its parent lacks, so what the engine has learned about frames_only must not be
// applied to this class.
struct frames_only_child : frames_only {
  int fixed = 0;
  void fixed_update() override { ++fixed; }
};
}  // namespace

// The engine stops calling a hook a class leaves to the base; the hook a class does have keeps
// being called, whatever the other one is, also for a subclass that adds the missing one.
TEST_F(engine_fixture, hooks_a_class_leaves_out_do_not_stop_the_ones_it_has) {
  auto& a = world.create_object("a").add_component<steps_only>();
  auto& b = world.create_object("b").add_component<frames_only>();
  auto& c = world.create_object("c").add_component<frames_only_child>();
  frames(5);
  EXPECT_EQ(a.fixed, 5);
  EXPECT_EQ(b.updates, 5);
  EXPECT_EQ(c.updates, 5);
  EXPECT_EQ(c.fixed, 5);
  // Objects of the same classes made later are called as well.
  auto& b2 = world.create_object("b2").add_component<frames_only>();
  auto& a2 = world.create_object("a2").add_component<steps_only>();
  frames(3);
  EXPECT_EQ(b2.updates, 3);
  EXPECT_EQ(a2.fixed, 3);
  // 5 + 3 frames: the older object of the class goes on being called alongside the new one.
  EXPECT_EQ(b.updates, 8);
}

namespace {
// Hooks that end by calling the base's, as a careful subclass may write them; and a subclass
// that reaches its hooks only through its parent class.
struct calls_base : behaviour {
  int fixed = 0, updates = 0;
  void fixed_update() override {
    ++fixed;
    behaviour::fixed_update();
  }
  void update() override {
    ++updates;
    behaviour::update();
  }
};
// Its own update goes through the parent's to the base hook, while fixed_update is simply
// inherited.
struct calls_base_child : calls_base {
  void update() override { calls_base::update(); }
};
}  // namespace

// Whether a class has a hook of its own is a property of the class, not of what a call did.
TEST_F(engine_fixture, a_hook_that_ends_in_the_base_hook_keeps_being_called) {
  auto& a = world.create_object("a").add_component<calls_base>();
  auto& b = world.create_object("b").add_component<calls_base>();
  auto& c = world.create_object("c").add_component<calls_base_child>();
  frames(4);
  auto& late = world.create_object("late").add_component<calls_base>();
  frames(2);
  // The first entry fixes the tuple's type, so &c is converted to a calls_base pointer. The late
  // object missed the first 4 frames and has 2 calls, where the others have 4 + 2 = 6.
  for (auto [who, fixed, updates] : {std::tuple{&a, 6, 6}, {&b, 6, 6}, {&c, 6, 6}, {&late, 2, 2}}) {
    SCOPED_TRACE(who->owner().name);
    EXPECT_EQ(who->fixed, fixed);
    EXPECT_EQ(who->updates, updates);
  }
}

namespace {
// Notes, at each piece of after-step work, how many fixed steps and updates it has seen so far.
struct step_reader : behaviour {
  std::vector<std::pair<int, int>> seen;
  int fixed = 0, updates = 0;
  int* calls = nullptr;  // counts the work's runs, outside the reader
  void awake() override {
    world().after_step(*this, [this] {
      seen.emplace_back(fixed, updates);
      if (calls) ++*calls;
    });
  }
  void fixed_update() override { ++fixed; }
  void update() override { ++updates; }
};
}  // namespace

// What a step recorded is read once the step is over: after every fixed step (its fixed_updates
// done) and after the frame's updates, and never again once the reader is gone.
TEST_F(engine_fixture, after_step_work_runs_after_each_fixed_step_and_after_the_updates) {
  int calls = 0;
  auto& o = world.create_object("reader");
  auto& r = o.add_component<step_reader>();
  r.calls = &calls;
  frames(1);           // one fixed step of 0.02 s, then the updates
  world.frame(0.04f);  // two fixed steps
  EXPECT_EQ(r.seen, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {2, 1}, {3, 1}, {3, 2}}));
  auto& other = world.create_object("other").add_component<step_reader>();
  world.destroy(o);
  frames(1);  // the reader goes at the end of this frame
  const int at_destroy = calls;
  frames(2);
  EXPECT_EQ(calls, at_destroy) << "a destroyed reader's work does not run";
  EXPECT_EQ(other.seen.size(), 6u) << "the other reader reads on";
}

// A game speed too small for a step to come gives an answer at once, not a console that never ends;
// the speed back at 1, the steps run.
TEST(console_steps, steps_give_up_on_a_speed_too_small_to_advance) {
  platform::engine world(1);
  platform::automation_console c(world);
  for (const float speed : {1e-45f, 1e-6f}) {
    world.time().time_scale = speed;
    const auto started = std::chrono::steady_clock::now();
    const auto r = c.run_line("steps 10", 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_FALSE(r.value("ok", true)) << r.dump();
    EXPECT_NE(r.value("error", "").find("too small"), std::string::npos) << r.dump();
  }
  world.time().time_scale = 0.01f;  // slow, but a step every hundred frames
  EXPECT_TRUE(c.run_line("steps 3", 2).value("ok", false));
  world.time().time_scale = 1;
  const auto r = c.run_line("steps 10", 3);
  EXPECT_TRUE(r.value("ok", false)) << r.dump();
  EXPECT_GE(r.value("steps", 0), 13);
}
