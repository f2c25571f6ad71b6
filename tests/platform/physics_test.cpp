#include <gtest/gtest.h>

#include "engine_fixture.hpp"
#include "platform/collider2d.hpp"
#include "platform/object_ref.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody2d.hpp"

using namespace platform;

namespace {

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
  mover.set_active(false);
  frames(1);
  EXPECT_EQ(log_zone.exits, 2) << "deactivating the object ends its contacts";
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

TEST_F(engine_fixture, queries_respect_layer_masks_and_matrix) {
  body(world, "enemy", {1, 0}, 0.5f, false, body_type::dynamic, 6);
  body(world, "tree", {-1, 0}, 0.5f, false, body_type::static_body, 7);
  auto& ph = world.physics();
  EXPECT_EQ(ph.overlap_circle_all({0, 0}, 2, 1u << 6).size(), 1u);
  EXPECT_EQ(ph.overlap_circle_all({0, 0}, 2, (1u << 6) | (1u << 7)).size(), 2u);
  EXPECT_EQ(ph.overlap_circle_all({0, 0}, 0.4f, ~0u).size(), 0u);
  ASSERT_NE(ph.overlap_point({1.2f, 0}, 1u << 6), nullptr);
  EXPECT_EQ(ph.overlap_point({1.2f, 0}, 1u << 7), nullptr);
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
