/*
 * Drives colliders and rigid bodies through whole engine frames and checks the callbacks heard,
 * the results of queries and the state of the Box2D bodies. The contact tests build circles with
 * body(), attach a contact_log before the contact it is to count, change something and call
 * frames(), since a contact is reported only once a step has run. Attachment and query checks read
 * the world with no frame between. The last test needs no engine.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "platform/collider2d.hpp"
#include "platform/log.hpp"
#include "platform/object_ref.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody2d.hpp"

using namespace platform;

namespace {

// Counts trigger contacts starting and ending, and solid ones starting. Both enter callbacks write
// last_other, so it names the latest partner of either kind, and an exit leaves it as it was.
struct contact_log : behaviour {
  int enters = 0, exits = 0, hits = 0;
  std::string last_other;
  void on_trigger_enter(collider2d& o) override {
    ++enters;
    last_other = o.owner().name;
  }
  void on_trigger_exit(collider2d&) override { ++exits; }
  void on_collision_enter(collision2d& c) override {
    ++hits;
    last_other = c.object->name;
  }
};

// Makes a circle of radius r on a rigid body of its own. Tests go on using the returned reference
// while they create further objects.
game_object& body(engine& w, const char* name, vec2 at, float r, bool trigger, body_type t = body_type::dynamic,
                  int layer = 0) {
  auto& o = w.create_object(name);
  o.layer = layer;
  o.set_position(at);
  o.add_component<rigidbody2d>().type = t;
  auto& c = o.add_component<circle_collider2d>();
  c.radius = r;
  c.is_trigger = trigger;
  return o;
}

}  // namespace

TEST_F(engine_fixture, trigger_enter_exit_pairs_and_exit_when_disabled) {
  auto& zone = body(world, "zone", {0, 0}, 1, true, body_type::kinematic);
  auto& log_zone = zone.add_component<contact_log>();
  auto& mover = body(world, "mover", {5, 0}, 0.5f, false);
  auto& log_mover = mover.add_component<contact_log>();
  frames(1);
  EXPECT_EQ(log_zone.enters, 0);
  mover.set_position({0.5f, 0, 0});  // a teleport reaches the body at once
  frames(1);
  EXPECT_EQ(log_zone.enters, 1);
  EXPECT_EQ(log_mover.enters, 1);
  EXPECT_EQ(log_zone.last_other, "mover");
  mover.get_component<collider2d>()->set_enabled(false);
  frames(1);
  EXPECT_EQ(log_zone.exits, 1) << "disabling a collider ends its contacts";
  mover.get_component<collider2d>()->set_enabled(true);
  frames(1);
  EXPECT_EQ(log_zone.enters, 2) << "re-enabled inside the zone enters again";
  // The mover's log goes inactive with its object and misses this exit: the zone reaches 2 exits,
  // while the mover stays at the 1 it got from the disabled collider.
  mover.set_active(false);
  frames(1);
  EXPECT_EQ(log_zone.exits, 2) << "deactivating the object ends its contacts";
  // The destroy takes effect after the next frame's step, so the reactivated mover still meets the
  // zone there (its third enter) and then hears the removal (its second exit).
  world.destroy(zone);
  mover.set_active(true);
  frames(2);
  EXPECT_EQ(log_mover.enters, 3) << "the zone still stands during the step of that frame";
  EXPECT_EQ(log_mover.exits, 2) << "exits reach only enabled behaviours; the zone's removal sends one";
}

TEST_F(engine_fixture, destroying_an_object_sends_exit_to_the_survivor) {
  auto& zone = body(world, "zone", {0, 0}, 1, true, body_type::kinematic);
  auto& log_zone = zone.add_component<contact_log>();
  auto& m = body(world, "m", {0, 0}, 0.5f, false);
  frames(1);
  ASSERT_EQ(log_zone.enters, 1);
  world.destroy(m);
  frames(1);
  EXPECT_EQ(log_zone.exits, 1);
}

TEST_F(engine_fixture, solid_contacts_push_and_report_the_other_body) {
  auto& a = body(world, "a", {0, 0}, 0.5f, false);
  auto& la = a.add_component<contact_log>();
  // Centres 0.6 apart against radii adding to 1.0 overlap by 0.4. Ten steps let the solver part
  // them, yet the contact must be reported once, not once per step.
  auto& b = body(world, "b", {0.6f, 0}, 0.5f, false);
  frames(10);
  EXPECT_EQ(la.hits, 1);
  EXPECT_EQ(la.last_other, "b");
  EXPECT_GT(b.position().x - a.position().x, 0.9f) << "overlapping bodies are pushed apart";
}

TEST_F(engine_fixture, child_collider_joins_parent_body_and_follows_scale) {
  auto& p = body(world, "p", {0, 0}, 0.3f, false);
  auto& child = world.create_object("circle", &p);
  auto& c = child.add_component<circle_collider2d>();
  c.is_trigger = true;
  c.radius = 1;
  // The probe's near edge is at 1.5 - 0.1 = 1.4, beyond the child's radius of 1 but within 2. The
  // parent's own circle ends at 0.3, so an enter can only come through the child.
  auto& probe = body(world, "probe", {1.5f, 0}, 0.1f, false, body_type::static_body);
  (void)probe;
  auto& lp = p.add_component<contact_log>();
  frames(2);
  EXPECT_EQ(c.attached_rigidbody(), p.get_component<rigidbody2d>());
  EXPECT_EQ(lp.enters, 0);
  child.set_local_scale({-2, 2, 1});  // mirrored and grown: radius 2
  frames(2);
  EXPECT_EQ(lp.enters, 1) << "the body's object hears its child collider's contacts";
}

// A live trigger moved to another place in the tree keeps to the body now nearest above it: taken
// off a moving body it stands on a static body of its own, put under another body it joins that one.
TEST_F(engine_fixture, a_live_collider_moved_in_the_tree_joins_the_body_above_it) {
  auto& a = body(world, "a", {0, 0}, 0.3f, false);
  auto& b = body(world, "b", {10, 0}, 0.3f, false);
  auto& child = world.create_object("blade", &a);
  auto& c = child.add_component<circle_collider2d>();
  c.is_trigger = true;
  c.radius = 0.5f;
  frames(1);
  ASSERT_EQ(c.attached_rigidbody(), a.get_component<rigidbody2d>());
  // No frame runs between a move and its checks, so set_parent itself has to reattach the
  // collider. A Box2D fixture stays with one body for life, hence fixture() is read again after
  // each move.
  child.set_parent(nullptr);
  EXPECT_EQ(c.attached_rigidbody(), nullptr);
  ASSERT_NE(c.fixture(), nullptr);
  EXPECT_EQ(c.fixture()->GetBody()->GetType(), b2_staticBody);
  child.set_parent(&b);
  EXPECT_EQ(c.attached_rigidbody(), b.get_component<rigidbody2d>());
  ASSERT_NE(c.fixture(), nullptr);
  EXPECT_EQ(c.fixture()->GetBody(), b.get_component<rigidbody2d>()->body());
}

TEST_F(engine_fixture, queries_respect_layer_masks_and_matrix) {
  body(world, "enemy", {1, 0}, 0.5f, false, body_type::dynamic, 6);
  body(world, "tree", {-1, 0}, 0.5f, false, body_type::static_body, 7);
  auto& ph = world.physics();
  // No frame has run yet, so queries must find bodies just created. Both near edges lie 0.5 from
  // the origin: radius 2 reaches them, 0.4 falls short.
  EXPECT_EQ(ph.overlap_circle_all({0, 0}, 2, 1u << 6).size(), 1u);
  EXPECT_EQ(ph.overlap_circle_all({0, 0}, 2, (1u << 6) | (1u << 7)).size(), 2u);
  EXPECT_EQ(ph.overlap_circle_all({0, 0}, 0.4f, ~0u).size(), 0u);
  ASSERT_NE(ph.overlap_point({1.2f, 0}, 1u << 6), nullptr);
  EXPECT_EQ(ph.overlap_point({1.2f, 0}, 1u << 7), nullptr);
  // The ray meets the tree first, at x = -1.5, but the mask admits only layer 6, so it goes on to
  // the enemy's near edge at 1 - 0.5 = 0.5.
  auto hit = ph.raycast({-5, 0}, {1, 0}, 10, 1u << 6);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->owner().name, "enemy");
  EXPECT_NEAR(hit->point.x, 0.5f, 1e-3);
  world.physics().set_layer_collision(6, 6, false);
  auto& a = body(world, "a", {5, 0}, 0.5f, false, body_type::dynamic, 6);
  auto& la = a.add_component<contact_log>();
  body(world, "b", {5.5f, 0}, 0.5f, false, body_type::dynamic, 6);
  frames(3);
  EXPECT_EQ(la.hits, 0) << "layers switched off in the matrix never touch";
}

// A trigger that appears over bodies that have come to rest (and fallen asleep) still hears the
// bodies already inside it: shown again as a hidden child of a body, made anew on one, or made
// with no body of its own.
TEST_F(engine_fixture, a_trigger_shown_or_made_over_sleeping_bodies_enters_them) {
  enum class how { shown, made, made_without_body };
  for (how h : {how::shown, how::made, how::made_without_body}) {
    SCOPED_TRACE(static_cast<int>(h));
    // Objects of earlier rounds stay in the world, so each round works 50 units further along, out
    // of their reach.
    const float x = 50.0f * static_cast<float>(h);
    auto& carrier = body(world, "carrier", {x, 0}, 0.2f, false);
    auto& lc = carrier.add_component<contact_log>();
    // The solid circles are 0.8 - 0.2 - 0.3 = 0.3 apart and both lie within the flame's radius of
    // 1.5, so an enter counted here comes from the flame.
    auto& rester = body(world, "rester", {x + 0.8f, 0}, 0.3f, false);
    auto& lr = rester.add_component<contact_log>();
    game_object* flame = nullptr;
    auto make_flame = [&] {
      flame = &world.create_object("flame", h == how::made_without_body ? nullptr : &carrier);
      flame->set_position({x, 0, 0});
      auto& c = flame->add_component<circle_collider2d>();
      c.radius = 1.5f;
      c.is_trigger = true;
    };
    if (h == how::shown) {
      make_flame();
      flame->set_active(false);
    }
    // Box2D puts a body to sleep after half a second at rest and skips contacts in which neither
    // body is awake. The assertions below make sure that this is the case being tested.
    frames(60);
    ASSERT_FALSE(carrier.get_component<rigidbody2d>()->body()->IsAwake());
    ASSERT_FALSE(rester.get_component<rigidbody2d>()->body()->IsAwake());
    if (h == how::shown) flame->set_active(true);
    else make_flame();
    frames(2);
    EXPECT_EQ(lr.enters, 1);
    EXPECT_EQ(lr.last_other, "flame");
    // One, not two: where the flame is a child, its circle shares the carrier's body, and Box2D
    // makes no contact between fixtures of one body.
    EXPECT_EQ(lc.enters, 1) << "the carrier hears its trigger child, or stands in the bodiless one";
  }
}

// The layer matrix belongs to a scene: each load starts with every layer colliding with every
// other, and the scene's builder switches off what it wants.
TEST_F(engine_fixture, each_scene_load_starts_from_a_matrix_where_every_layer_collides) {
  world.register_scene({"apart", [](engine& e) { e.physics().set_layer_collision(6, 6, false); }});
  world.register_scene({"plain", [](engine&) {}});
  world.load_scene_now("apart");
  EXPECT_FALSE(world.physics().layers_collide(6, 6));
  world.load_scene(1);
  frames(1);
  EXPECT_TRUE(world.physics().layers_collide(6, 6));
  // Overlapping by half a unit on the layer that "apart" had switched off, these two show that the
  // reset reaches real contacts and not just what layers_collide() answers.
  auto& a = body(world, "a", {0, 0}, 0.5f, false, body_type::dynamic, 6);
  auto& la = a.add_component<contact_log>();
  body(world, "b", {0.5f, 0}, 0.5f, false, body_type::dynamic, 6);
  frames(3);
  EXPECT_EQ(la.hits, 1) << "bodies of the old scene's switched-off layers touch again";
  world.load_scene_now("apart");
  EXPECT_FALSE(world.physics().layers_collide(6, 6));
  // Bit n of a layer's mask stands for layer n. Layer 6 lacks only bit 6 (0xFFFFFFBF), and the
  // other 31 layers keep all bits set.
  for (int l = 0; l < 32; ++l) EXPECT_EQ(world.physics().collision_mask(l), l == 6 ? ~(1u << 6) : ~0u) << l;
}

// A non-finite value never reaches Box2D: the change is left out and the log names the object.
TEST_F(engine_fixture, non_finite_positions_and_velocities_never_reach_the_body) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct change {
    const char* what;
    std::function<void(game_object& holder, game_object& ball)> apply;
  };
  // Order matters: the first six entries change ball, the last two change holder, its parent, and
  // the check of the named path relies on that split. A new entry has to go on the right side of
  // it, and the 6 below must follow.
  const change changes[] = {
      {"velocity",
       [&](game_object&, game_object& b) {
         b.get_component<rigidbody2d>()->set_velocity({nan, 1});
       }},
      {"velocity",
       [&](game_object&, game_object& b) {
         b.get_component<rigidbody2d>()->set_velocity({0, -inf});
       }},
      {"position",
       [&](game_object&, game_object& b) {
         b.set_position({inf, 0, 0});
       }},
      {"position",
       [&](game_object&, game_object& b) {
         b.set_local_position({0, nan, 0});
       }},
      {"rotation", [&](game_object&, game_object& b) { b.set_rotation(nan); }},
      {"shape",
       [&](game_object&, game_object& b) {
         b.get_component<circle_collider2d>()->radius = nan;
         b.set_local_scale({2, 2, 1});
       }},
      {"position",
       [&](game_object& h, game_object&) {
         h.set_position({nan, nan, 0});
       }},
      {"scale",
       [&](game_object& h, game_object&) {
         h.set_local_scale({inf, 1, 1});
       }},
  };
  std::vector<std::string> warnings;
  const int token = log::subscribe([&](const log_message& m) {
    if (m.type == log_type::warning) warnings.push_back(m.text);
  });
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    auto& holder = world.create_object("holder_" + std::to_string(i));
    holder.set_position({10.0f * static_cast<float>(i), 0, 0});
    auto& ball = world.create_object("ball", &holder);
    auto& rb = ball.add_component<rigidbody2d>();
    rb.fixed_rotation = false;
    ball.add_component<circle_collider2d>().radius = 0.5f;
    frames(1);
    // A refused change must leave this velocity in place, not reset it to zero. Clearing the
    // warnings afterwards means that only those caused by the change are counted.
    rb.set_velocity({1, 0});
    warnings.clear();
    changes[i].apply(holder, ball);
    frames(3);
    const b2Vec2 p = rb.body()->GetPosition(), v = rb.body()->GetLinearVelocity();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(rb.body()->GetAngle()));
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_NEAR(v.x, 1, 1e-6) << "the body goes on as it was";
    EXPECT_TRUE(std::isfinite(ball.position().x) && std::isfinite(ball.position().y));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(changes[i].what), std::string::npos) << warnings[0];
    // The warning names the object that was changed, so entries 6 and 7 expect the holder although
    // the body sits on its child. With the quotes, the match covers the whole path and not the
    // start of a longer one.
    const std::string named = i < 6 ? ball.path() : holder.path();
    EXPECT_NE(warnings[0].find("'" + named + "'"), std::string::npos) << warnings[0];
  }
  log::unsubscribe(token);
}

// The circle shortcut of the area queries answers as Box2D's general test does, to the last bit,
// for circles far apart, overlapping, touching within a rounding error and on rotated, offset bodies.
TEST(circles_overlap, answers_as_box2d_does) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> place(-60, 60), size(0.01f, 12), turn(-3.2f, 3.2f), tiny(-2e-5f, 2e-5f);
  // Must end strictly between 75000 and 225000 of the 300000 cases, so changed distributions
  // cannot quietly leave one of the two answers hardly tested.
  int overlaps = 0;
  constexpr int cases = 300000;
  for (int i = 0; i < cases; ++i) {
    b2CircleShape a, b;
    a.m_radius = size(rng);
    b.m_radius = i % 3 ? 0.3f : size(rng);
    if (i % 4 == 0) b.m_p.Set(place(rng) * 0.01f, place(rng) * 0.01f);
    b2Transform xa, xb;
    xa.Set({place(rng), place(rng)}, 0);
    const float dir = turn(rng);
    // Half of the cases lie within a rounding error of touching.
    const float gap = i % 2 ? tiny(rng) * (1 + std::fabs(place(rng))) : place(rng) * 0.1f;
    // Radii 1 and 0.3 with a gap of 0.001 put the centres 1.301 apart, a miss; a gap of -0.001
    // makes them overlap.
    xb.Set(xa.p + (a.m_radius + b.m_radius + gap) * b2Vec2(std::cos(dir), std::sin(dir)), i % 5 ? 0 : turn(rng));
    // The circle's world centre is xb.p + b2Mul(xb.q, b.m_p). Taking the turned offset away puts
    // that centre, not the body's origin, at the chosen distance. The first circle needs no such
    // step, as its m_p stays zero.
    xb.p -= b2Mul(xb.q, b.m_p);
    const bool box2d = b2TestOverlap(&a, 0, &b, 0, xa, xb);
    ASSERT_EQ(physics_world::circles_overlap(a, xa, b, xb), box2d) << "case " << i;
    overlaps += box2d;
  }
  EXPECT_GT(overlaps, cases / 4);  // both answers were asked for
  EXPECT_LT(overlaps, cases * 3 / 4);
}
