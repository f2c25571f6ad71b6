/*
 * Checks path following, crowd membership, navmesh rebuilds and console field access by running a
 * small world and reading back positions, states and counters. A typical case places its rocks
 * first and then builds the mesh, because a build cuts out the obstacles it finds at that moment.
 * Agents then get destinations, and frames have to run before the results are read. Bodies and
 * mesh margin share one radius, on which the distance limits rest. A frame is 0.02 s, so each
 * frame count has to cover distance divided by speed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "platform/collider2d.hpp"
#include "platform/headless/field_setter.hpp"
#include "platform/headless/json_reflector.hpp"
#include "platform/log.hpp"
#include "platform/nav_agent.hpp"
#include "platform/nav_world.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody2d.hpp"

using namespace platform;

namespace {

constexpr int obstacle_layer = 8;
constexpr int walker_layer = 1;
// Used both for the walkers' circle colliders and as the mesh's agent radius, so a body whose
// centre stays on the mesh just touches a rock and does not overlap it.
constexpr float radius = 0.4f;

// The layer is what makes this an obstacle for the navmesh: it has to match the obstacle layer
// given in field(). A rock added after a build is cut out only by the next build.
game_object& rock(engine& w, vec2 center, vec2 size) {
  auto& o = w.create_object("rock");
  o.layer = obstacle_layer;
  o.set_position(center);
  o.add_component<box_collider2d>().size = size;
  return o;
}

// Without a body the agent moves the object itself; such a walker must not be passed to body_at.
nav_agent& make_walker(engine& w, const std::string& name, vec2 at, bool with_body = true) {
  auto& o = w.create_object(name);
  o.layer = walker_layer;
  o.set_position(at);
  if (with_body) {
    o.add_component<rigidbody2d>();
    o.add_component<circle_collider2d>().radius = radius;
  }
  return o.add_component<nav_agent>();
}

// The crowd takes at most max_agents; the cases about a full crowd lower it to 2.
nav_mesh_def field(vec2 min, vec2 max, int max_agents = 64) {
  nav_mesh_def d;
  d.min = min;
  d.max = max;
  d.agent_radius = radius;
  d.obstacle_layer = obstacle_layer;
  d.max_agents = max_agents;
  return d;
}

// How far p lies outside the box (negative inside).
float outside_box(vec2 p, vec2 lo, vec2 hi) {
  // Each of dx and dy is 0 while p is within the box's span on that axis. For the box 18..22 by
  // 6..14, the point (17, 10) gives dx 1 and dy 0, so 1 outside.
  const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
  const float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
  // Inside, the answer is minus the distance to the nearest side: (19, 10) in the same box gives
  // -min(1, 3, 4, 4) = -1. A running minimum therefore also shows how deep a walker went in.
  if (dx == 0 && dy == 0) return -std::min({p.x - lo.x, hi.x - p.x, p.y - lo.y, hi.y - p.y});
  return std::sqrt(dx * dx + dy * dy);
}

vec2 body_at(const nav_agent& a) { return a.owner().get_component<rigidbody2d>()->position(); }

// Collects log lines for as long as it lives. The callback holds this object's address, so the
// destructor has to unsubscribe, and lines is declared before token so that it exists when the
// first message can come.
struct log_capture {
  std::vector<std::string> lines;
  int token = log::subscribe([this](const log_message& m) { lines.push_back(m.text); });
  ~log_capture() { log::unsubscribe(token); }
  bool has(const std::string& s) const {
    return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.find(s) != std::string::npos; });
  }
};

// 50 walkers on the left of a 40 x 20 field, each sent to its own spot 30 units to the right,
// with a 4 x 8 rock in the middle. The rock does not collide with them: only the navmesh keeps
// them out of it.
struct crossing {
  static constexpr vec2 rock_lo{18, 6}, rock_hi{22, 14};
  std::vector<nav_agent*> agents;
  std::vector<vec2> goals;
  // Returns void because ASSERT_TRUE needs that. A failed build leaves only this function, with
  // agents still empty, so a caller has to notice the missing walkers itself.
  void build(engine& w, nav_avoidance avoidance = nav_avoidance::none) {
    w.physics().set_layer_collision(walker_layer, obstacle_layer, false);
    rock(w, (rock_lo + rock_hi) * 0.5f, rock_hi - rock_lo);
    nav_mesh_def d = field({0, 0}, {40, 20});
    d.avoidance = avoidance;
    ASSERT_TRUE(w.nav().build(d));
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 10; ++j) {
        // Columns stand at x 2 to 8 and rows at y 2.35 to 17.65. The spacing of 1.5 by 1.7 is
        // wider than a body's 0.8, so nobody starts in contact, and the middle rows face the rock
        // directly.
        vec2 at{2.0f + 1.5f * static_cast<float>(i), 2.35f + 1.7f * static_cast<float>(j)};
        nav_agent& a = make_walker(w, "walker" + std::to_string(agents.size()), at);
        a.max_speed = 5;
        a.stopping_distance = 0.3f;
        goals.push_back(at + vec2{30, 0});
        a.set_destination(goals.back());
        agents.push_back(&a);
      }
  }
};

}  // namespace

TEST_F(engine_fixture, fifty_walkers_cross_the_field_around_a_rock_without_entering_it) {
  crossing c;
  c.build(world);
  // The rock and its margin are cut out: the walkable point nearest its centre is one agent
  // radius off its nearest side.
  EXPECT_FALSE(world.nav().walkable({20, 10}));
  // The left side is at x 18 and the margin reaches to 17.6, so 17.8 is clear of the rock itself
  // but still too near for an agent's centre.
  EXPECT_FALSE(world.nav().walkable({17.8f, 10}));
  EXPECT_TRUE(world.nav().walkable({17.3f, 10}));
  auto near = world.nav().nearest_point({20, 10});
  ASSERT_TRUE(near);
  // Left and right are equally near from the centre, so either 17.6 or 22.4 is a right answer; the
  // absolute value accepts both.
  EXPECT_NEAR(std::fabs(near->x - 20), 2 + radius, 0.15f);
  EXPECT_NEAR(near->y, 10, 0.15f);

  float closest = 1e9f, widest_detour = 0;
  int arrived = 0, frames_run = 0;
  for (; frames_run < 750 && arrived < 50; ++frames_run) {
    frames(1);
    // Counted afresh each frame, so all 50 have to be at their goals in the same frame; one that
    // is pushed away again no longer counts.
    arrived = 0;
    for (size_t k = 0; k < c.agents.size(); ++k) {
      const vec2 p = body_at(*c.agents[k]);
      closest = std::min(closest, outside_box(p, c.rock_lo, c.rock_hi));
      widest_detour = std::max(widest_detour, std::fabs(p.y - c.goals[k].y));
      if (distance(p, c.goals[k]) <= 0.35f) ++arrived;
    }
  }
  EXPECT_EQ(arrived, 50) << "after " << static_cast<float>(frames_run) * 0.02f << " s";
  EXPECT_LT(frames_run, 750);
  // Allows a centre to cut 0.12 into the margin, for instance at a corner, but no closer than 0.28
  // to the rock.
  EXPECT_GT(closest, radius - 0.12f) << "a walker's centre came within " << closest << " of the rock";
  // Goals have the height of their starts, so any sideways distance is detour. A walker at y 9.15
  // has to get past the margin's edge at 5.6 or 14.4, at least 3.55 away.
  EXPECT_GT(widest_detour, 2.0f) << "walkers in line with the rock go round it";
  EXPECT_EQ(world.nav().agent_count(), 50);
  if (getenv("NAVDBG"))
    printf("arrived in %.2f s, closest %.3f, detour %.2f\n", static_cast<float>(frames_run) * 0.02f, closest,
           widest_detour);
}

TEST_F(engine_fixture, a_path_is_asked_for_only_when_the_destination_moves_more_than_half_a_unit) {
  ASSERT_TRUE(world.nav().build(field({-20, -10}, {20, 10})));
  // The move is measured from the last destination asked for, not from the previous step. At 0.125
  // a step the sum first exceeds 0.5 at step 5 (0.625) and again at step 10, so 12 steps give 2
  // requests. At 0.5 a single step is not more than half a unit, so every second one asks. These
  // steps are exact in binary, so the limit is not blurred by rounding.
  struct row {
    float move_per_step;
    int steps;
    int64_t new_requests;
  } rows[] = {{0, 12, 0}, {0.125f, 12, 2}, {0.25f, 12, 4}, {0.5f, 12, 6}, {0.75f, 12, 12}};
  for (const row& r : rows) {
    nav_agent& a = make_walker(world, "w", {-10, 0});
    a.set_destination({5, 0});
    frames(1);
    // The counter runs on for the whole world, so the first path's request is taken in before the
    // base value is read.
    const int64_t first = world.nav().move_requests();
    vec2 goal{5, 0};
    for (int s = 0; s < r.steps; ++s) {
      goal.y += r.move_per_step;
      a.set_destination(goal);
      frames(1);
    }
    EXPECT_EQ(world.nav().move_requests() - first, r.new_requests) << r.move_per_step << " a step";
    // The next row must start without this agent, and a destroy takes effect only at the end of a
    // frame.
    world.destroy(a.owner());
    frames(1);
  }
}

TEST_F(engine_fixture, a_stopped_agent_lets_a_knock_back_slide_its_body_and_resumes_from_there) {
  ASSERT_TRUE(world.nav().build(field({-20, -10}, {20, 10})));
  nav_agent& a = make_walker(world, "w", {-10, 0});
  a.max_speed = 3;
  a.set_destination({10, 0});
  frames(50);
  ASSERT_NEAR(a.velocity().x, 3, 0.05f);
  auto* rb = a.owner().get_component<rigidbody2d>();
  const vec2 hit_at = rb->position();
  const int64_t requests = world.nav().move_requests();

  // What a knock-back does: stop the agent, push the body for 0.2 s.
  a.can_move = false;
  // This also overwrites the walking speed of 3 along x, which is why x is expected to stay put
  // below.
  rb->set_velocity({0, 2});
  frames(1);
  EXPECT_EQ(a.velocity(), vec2{}) << "stopping zeroes the agent's velocity";
  frames(9);
  EXPECT_EQ(rb->velocity(), (vec2{0, 2})) << "a stopped agent leaves its body alone";
  // Ten frames in all, 0.2 s at speed 2, make 0.4 units.
  EXPECT_NEAR(rb->position().y - hit_at.y, 0.4f, 0.01f);
  EXPECT_NEAR(rb->position().x, hit_at.x, 0.01f);

  a.can_move = true;
  frames(1);
  EXPECT_EQ(world.nav().move_requests(), requests + 1) << "resuming asks for the path again";
  EXPECT_LT(distance(a.position(), rb->position()), 0.01f) << "the agent starts from where the body is";
  frames(400);
  EXPECT_TRUE(a.arrived());
  EXPECT_LT(distance(rb->position(), {10, 0}), 0.15f);
}

TEST_F(engine_fixture, agents_join_the_crowd_on_walkable_ground_and_follow_a_teleported_body) {
  world.physics().set_layer_collision(walker_layer, obstacle_layer, false);
  rock(world, {0, 0}, {4, 4});
  ASSERT_TRUE(world.nav().build(field({-20, -10}, {20, 10})));
  // Spawned inside the rock: placed on the nearest walkable point.
  nav_agent& inside = make_walker(world, "inside", {0.5f, 1.5f});
  // Without a body the agent moves its object.
  nav_agent& bodiless = make_walker(world, "bodiless", {-10, -5}, false);
  bodiless.set_destination({-10, 5});
  frames(1);
  EXPECT_EQ(inside.state(), nav_agent_state::walking);
  // From (0.5, 1.5) the top side is only 0.5 away and the right side 1.5, so the way out is
  // upward, to y 2 plus the margin.
  EXPECT_NEAR(body_at(inside).y, 2 + radius, 0.15f);
  EXPECT_TRUE(world.nav().walkable(body_at(inside)));
  frames(200);
  EXPECT_TRUE(bodiless.arrived());
  EXPECT_LT(distance(bodiless.owner().position().xy(), {-10, 5}), 0.15f);

  nav_agent& a = make_walker(world, "w", {-10, 0});
  a.set_destination({-10, -8});
  frames(20);
  a.owner().set_position({15, 0, 0});  // moved by code, far from where its agent is
  frames(1);
  EXPECT_LT(distance(a.position(), body_at(a)), 0.1f);
  // The way back is about 26.2 units, some 7.5 s at the default speed of 3.5, so the 8 s run here
  // leaves little to spare.
  frames(400);
  EXPECT_TRUE(a.arrived());
  EXPECT_LT(distance(body_at(a), {-10, -8}), 0.15f) << "it walked back round the rock";
}

TEST_F(engine_fixture, a_rebuilt_navmesh_sends_walking_agents_round_a_new_rock) {
  world.physics().set_layer_collision(walker_layer, obstacle_layer, false);
  ASSERT_TRUE(world.nav().build(field({-20, -10}, {20, 10})));
  nav_agent& a = make_walker(world, "w", {-10, 0});
  a.set_destination({10, 0});
  frames(50);
  rock(world, {2, 0}, {2, 6});
  // No new destination is given after this: the agent has to drop its old straight path and plan
  // again on the new mesh by itself. After one second it is still well short of the rock.
  ASSERT_TRUE(world.nav().build(field({-20, -10}, {20, 10})));
  EXPECT_EQ(a.state(), nav_agent_state::walking);
  float closest = 1e9f;
  for (int i = 0; i < 500 && !a.arrived(); ++i) {
    frames(1);
    closest = std::min(closest, outside_box(body_at(a), {1, -3}, {3, 3}));
  }
  EXPECT_TRUE(a.arrived());
  EXPECT_GT(closest, radius - 0.12f);
}

TEST_F(engine_fixture, an_agent_the_full_crowd_refuses_is_logged_and_stands) {
  log_capture log;
  ASSERT_TRUE(world.nav().build(field({-20, -10}, {20, 10}, 2)));
  std::vector<nav_agent*> agents;
  for (int i = 0; i < 3; ++i) {
    agents.push_back(&make_walker(world, "w" + std::to_string(i), {-10, -4.0f + 4.0f * static_cast<float>(i)}));
    agents.back()->set_destination({10, agents.back()->owner().position().y});
  }
  // Left alone, this push would carry the body 1 unit in the 50 frames; the exact comparison below
  // shows that a refused agent holds it in place.
  agents[2]->owner().get_component<rigidbody2d>()->set_velocity({1, 0});
  frames(50);
  EXPECT_EQ(world.nav().agent_count(), 2);
  EXPECT_EQ(agents[2]->state(), nav_agent_state::refused);
  EXPECT_TRUE(log.has("nav: the crowd is full (2 agents): 'w2' stands"));
  EXPECT_EQ(body_at(*agents[2]), (vec2{-10, 4})) << "its body is held still";
  EXPECT_GT(body_at(*agents[0]).x, -8.0f) << "the others walk";
  EXPECT_GT(body_at(*agents[1]).x, -8.0f);
}

TEST_F(engine_fixture, destroying_or_disabling_an_object_takes_its_agent_out_of_the_crowd) {
  // With room for just two, the third agent can join only if the destroyed one really gave up its
  // place.
  ASSERT_TRUE(world.nav().build(field({-20, -10}, {20, 10}, 2)));
  nav_agent& a = make_walker(world, "a", {-5, 0});
  nav_agent& b = make_walker(world, "b", {5, 0});
  frames(1);
  ASSERT_EQ(world.nav().agent_count(), 2);
  world.destroy(a.owner());
  frames(1);
  EXPECT_EQ(world.nav().agent_count(), 1);
  nav_agent& c = make_walker(world, "c", {0, 5});
  c.set_destination({0, -5});
  frames(1);
  EXPECT_EQ(c.state(), nav_agent_state::walking) << "the freed place is taken";
  b.set_enabled(false);
  frames(1);
  EXPECT_EQ(world.nav().agent_count(), 1);
  // Disabled is waiting, not refused: the agent can join again once enabled, here because only c
  // holds a place.
  EXPECT_EQ(b.state(), nav_agent_state::waiting);
  b.set_enabled(true);
  frames(1);
  EXPECT_EQ(world.nav().agent_count(), 2);
  frames(200);
  EXPECT_TRUE(c.arrived());
}

TEST_F(engine_fixture, a_scene_load_tears_the_navmesh_down_and_kept_agents_wait_for_the_next) {
  world.register_scene({"battle", [](engine& e) { rock(e, {0, 0}, {2, 2}); }});
  world.register_scene({"menu", [](engine& e) { e.create_object("title"); }});
  world.load_scene_now("battle");
  ASSERT_TRUE(world.nav().build(field({-20, -10}, {20, 10})));
  make_walker(world, "enemy", {-5, 0});
  nav_agent& kept = make_walker(world, "kept", {5, 0});
  world.dont_destroy_on_load(kept.owner());
  frames(1);
  ASSERT_EQ(world.nav().agent_count(), 2);

  world.load_scene_now("menu");
  EXPECT_FALSE(world.nav().built());
  EXPECT_EQ(world.nav().agent_count(), 0);
  EXPECT_EQ(kept.state(), nav_agent_state::waiting);
  // Nothing may be added to this total while no mesh is built, so the two readings can be compared
  // for exact equality.
  const double nav_time = world.nav().total_step_seconds();
  frames(5);
  EXPECT_EQ(world.nav().total_step_seconds(), nav_time) << "a scene without navigation has no nav step";

  world.load_scene_now("battle");
  ASSERT_TRUE(world.nav().build(field({-20, -10}, {20, 10})));
  // No frame has run since the build, so the build itself takes in agents that were waiting. The
  // enemy went with its scene, which leaves one.
  EXPECT_EQ(world.nav().agent_count(), 1) << "the kept agent joins the new crowd";
  EXPECT_EQ(kept.state(), nav_agent_state::walking);
  EXPECT_FALSE(world.nav().walkable({0, 0}));

  // Built from the scene's builder, before its objects are awake, the rock would be missed.
  log_capture log;
  world.register_scene({"hasty", [](engine& e) {
                          rock(e, {0, 0}, {2, 2});
                          e.nav().build(field({-20, -10}, {20, 10}));
                        }});
  world.load_scene_now("hasty");
  EXPECT_TRUE(log.has("nav: 1 obstacles are not awake yet"));
}

TEST_F(engine_fixture, agent_fields_show_in_the_console) {
  ASSERT_TRUE(world.nav().build(field({-20, -10}, {20, 10})));
  nav_agent& a = make_walker(world, "w", {0, 0});
  // reflect offers the agent's fields to a visitor: this one sets the field of the given name from
  // text, and the one further down writes them out as JSON.
  field_setter set("can_move", "false");
  a.reflect(set);
  EXPECT_TRUE(set.found && set.error.empty());
  EXPECT_FALSE(a.can_move);
  frames(1);
  json_reflector dump;
  a.reflect(dump);
  EXPECT_EQ(dump.out["max_speed"], 3.5f);
  EXPECT_EQ(dump.out["can_move"], false);
  // Stopping with can_move does not take the agent out of the crowd, so its state stays walking
  // while its velocity is zero.
  EXPECT_EQ(dump.out["state"], "walking");
  EXPECT_EQ(dump.out["velocity"], nlohmann::ordered_json::parse("[0,0]"));
}

namespace {
// Each run has its own engine with the same seed, so nothing carries over. The 300 frames are 6 s,
// about the least time 30 units take at speed 5.
std::vector<vec2> crossing_run(nav_avoidance avoidance) {
  engine w(7);
  crossing c;
  c.build(w, avoidance);
  for (int i = 0; i < 300; ++i) w.frame(0.02f);
  std::vector<vec2> out;
  for (auto* a : c.agents) out.push_back(body_at(*a));
  return out;
}
}  // namespace

TEST(nav_determinism, the_same_run_twice_ends_in_the_same_places) {
  for (nav_avoidance avoidance : {nav_avoidance::none, nav_avoidance::high}) {
    const auto first = crossing_run(avoidance);
    const auto second = crossing_run(avoidance);
    // Two runs whose build failed would both be empty and compare equal; the size check rules that
    // out.
    ASSERT_EQ(first.size(), 50u);
    // Positions are compared exactly, without a tolerance, so even a rounding difference between
    // the runs fails.
    EXPECT_EQ(first, second) << "avoidance " << static_cast<int>(avoidance);
  }
}

// Far off the field, the snap searches a box of the field's size from its edge: a spawn a billion
// units away joins the crowd at once, and so does a destination there.
TEST_F(engine_fixture, agents_and_goals_far_off_the_field_snap_to_its_edge_at_once) {
  world.physics().set_layer_collision(walker_layer, obstacle_layer, false);
  ASSERT_TRUE(world.nav().build(field({-20, -10}, {20, 10})));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct far_case {
    vec2 at;
    vec2 edge;  // the nearest corner or side of the field
  };
  // The last point is close to the largest float, and squaring it overflows to infinity, so a
  // plain distance comparison would not find the nearest edge.
  const far_case cases[] = {
      {{-1e9f, -1e9f}, {-20, -10}}, {{1e6f, 0}, {20, 0}}, {{0, -1e6f}, {0, -10}}, {{3e38f, 3e38f}, {20, 10}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
    // The clock covers the query, the spawn and 200 frames, so a search that grew with the
    // distance would show as a timeout in any of them.
    const auto t0 = std::chrono::steady_clock::now();
    const std::optional<vec2> p = world.nav().nearest_point(c.at);
    ASSERT_TRUE(p.has_value());
    EXPECT_LT(distance(*p, c.edge), 2 * radius + 0.2f);
    nav_agent& a = make_walker(world, "far", c.at);
    a.set_destination(c.at);
    frames(200);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
    EXPECT_EQ(a.state(), nav_agent_state::walking);
    EXPECT_LT(distance(body_at(a), c.edge), 2 * radius + 0.2f);
    world.destroy(a.owner());
    frames(1);
  }
  // A point that is no number snaps to the field's middle.
  const std::optional<vec2> middle = world.nav().nearest_point({nan, nan});
  ASSERT_TRUE(middle.has_value());
  EXPECT_LT(distance(*middle, {0, 0}), 0.2f);
}

// A shape past any field, or a density or damping Box2D cannot take, is refused with its range; one
// inside is set.
TEST_F(engine_fixture, the_console_sets_a_collider_and_a_body_only_within_their_ranges) {
  auto& o = world.create_object("ball");
  auto& body = o.add_component<rigidbody2d>();
  auto& c = o.add_component<circle_collider2d>();
  auto& box = world.create_object("box").add_component<box_collider2d>();
  frames(1);
  struct range_case {
    component* target;
    const char* field;
    const char* value;
    bool taken;
  };
  // Within a field the refused values come before the accepted one, so the final checks see the
  // accepted value. Names with an index set one part of a vector.
  const range_case cases[] = {
      {&c, "radius", "1e9", false},
      {&c, "radius", "-1", false},
      {&c, "radius", "3", true},
      {&c, "density", "-1", false},
      {&c, "density", "1e30", false},
      {&c, "density", "2", true},
      {&c, "friction", "-0.5", false},
      {&c, "offset[0]", "1e9", false},
      {&c, "offset[1]", "0.5", true},
      {&box, "size[0]", "1e9", false},
      {&box, "size[1]", "4", true},
      {&body, "linear_damping", "-1", false},
      {&body, "mass", "-2147483648", false},
      {&body, "velocity[0]", "1e30", false},
      {&body, "linear_damping", "0.5", true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.field) + " " + k.value);
    field_setter set(k.field, k.value);
    k.target->reflect(set);
    EXPECT_TRUE(set.found);
    EXPECT_EQ(set.error.empty(), k.taken) << set.error;
    if (!k.taken) {
      EXPECT_NE(set.error.find(" to "), std::string::npos) << "the answer names the range: " << set.error;
    }
  }
  EXPECT_EQ(c.radius, 3);
  EXPECT_EQ(c.density, 2);
  EXPECT_EQ(c.offset.y, 0.5f);
  EXPECT_EQ(box.size.y, 4);
  EXPECT_EQ(body.linear_damping, 0.5f);
  // The accepted values have to get through simulated frames as well, not just be stored in the
  // fields.
  EXPECT_NO_THROW(frames(2));
}
