#include <gtest/gtest.h>

#include <box2d/b2_body.h>

#include <cmath>

#include "combat/fall_stone.hpp"
#include "combat/flamethrower.hpp"
#include "combat/flamethrower_flame.hpp"
#include "combat/near_attack_object.hpp"
#include "combat/ordinary_near_arm.hpp"
#include "weapon_fixture.hpp"

using namespace platform;

namespace {

class weapon_effect : public weapon_fixture {
 protected:
  // A flamethrower whose one flame (radius 1) sits 1 unit ahead of the weapon, hidden.
  flamethrower& flamer(weapon_test_creature& c) {
    auto r = record(9, 10);
    r.arm_type = ::arm_type::flamethrower;
    r.attack_range = 3;
    auto& f = give<flamethrower>(c, r);
    game_object& flame = world.create_object("flame", &f.owner());
    flame.set_active(false);
    flame.layer = 11;
    flame.set_local_position({1, 0, 0});
    auto& col = flame.add_component<circle_collider2d>();
    col.radius = 1;
    col.is_trigger = true;
    flame.add_component<flamethrower_flame>();
    return f;
  }
  // A melee weapon of `id` whose hit area (radius `reach`) is a child of the weapon object.
  ordinary_near_arm& melee(weapon_test_creature& c, int id, float reach) {
    auto r = record(id, 10);
    r.arm_type = ::arm_type::none;
    r.attack_range = 1.5f;
    r.attack_speed = 0.5f;
    auto& m = give<ordinary_near_arm>(c, r);
    game_object& hit = world.create_object("hit", &m.owner());
    hit.layer = 11;
    auto& col = hit.add_component<circle_collider2d>();
    col.radius = reach;
    col.is_trigger = true;
    hit.add_component<near_attack_object>().set_owner(c);
    m.owner().set_active(false);
    return m;
  }
  static b2Body* body_of(creature& c) { return c.owner().get_component<rigidbody2d>()->body(); }
  static void no_sleep(creature& c) { body_of(c)->SetSleepingAllowed(false); }
};

// A flame shown over an enemy at rest wakes the bodies and burns it: a tenth of the weapon's
// damage every 0.1 s.
TEST_F(weapon_effect, a_flame_shown_over_a_resting_enemy_burns_it) {
  weapon_test_creature& c = soldier({0, 0});
  weapon_test_creature& e = foe({1.2f, -0.17f});
  flamer(c);
  frames(60);  // no target: the flames stay out and both bodies fall asleep
  ASSERT_FALSE(body_of(c)->IsAwake());
  ASSERT_FALSE(body_of(e)->IsAwake());
  c.target = &e;
  frames(50);
  EXPECT_NEAR(1000 - e.hp, 10, 1.01f);
  c.target = nullptr;
  frames(2);
  const float hp = e.hp;
  frames(20);
  EXPECT_FLOAT_EQ(e.hp, hp) << "the flames go out with the target";
}

// Damage comes on the flame's tick to whoever is inside then: a creature that came and went
// between two ticks takes nothing, one that stayed five steps takes one tick.
TEST_F(weapon_effect, a_creature_entering_and_leaving_between_ticks_takes_nothing) {
  weapon_test_creature& c = soldier({0, 0});
  c.hold_fire = true;
  auto& f = flamer(c);
  weapon_test_creature& clock = foe({1.2f, -0.17f});
  weapon_test_creature& passer = foe({1.2f, 10});
  frames(1);
  for (creature* k : {static_cast<creature*>(&c), static_cast<creature*>(&clock), static_cast<creature*>(&passer)})
    no_sleep(*k);
  f.to_attack();
  float last = clock.hp;
  for (int i = 0; i < 10 && clock.hp == last; ++i) frames(1);
  ASSERT_LT(clock.hp, last) << "the flame never ticked";
  last = clock.hp;
  passer.owner().set_position({1.2f, 0.3f});
  frames(2);
  passer.owner().set_position({1.2f, 10});
  frames(12);
  EXPECT_FLOAT_EQ(passer.hp, 1000);
  EXPECT_LT(clock.hp, last - 1.5f) << "the flame kept burning meanwhile";

  for (int i = 0; i < 10; ++i) {  // just after a tick again
    last = clock.hp;
    frames(1);
    if (clock.hp < last) break;
  }
  passer.owner().set_position({1.2f, 0.3f});
  frames(5);
  passer.owner().set_position({1.2f, 10});
  frames(12);
  EXPECT_FLOAT_EQ(passer.hp, 999);
}

// One swing, one hit: the weapon shows for the swing and is hidden again; the next swing comes an
// interval after the last of the swing sequences ended.
TEST_F(weapon_effect, a_melee_swing_hits_once_through_its_hit_area) {
  weapon_test_creature& c = soldier({0, 0});
  weapon_test_creature& e = foe({0.85f, -0.17f});  // apart from the wielder: bodies never push
  auto& m = melee(c, 29, 0.5f);
  c.target = &e;
  frames(1);
  EXPECT_TRUE(m.owner().active_self());
  frames(19);
  EXPECT_FLOAT_EQ(e.hp, 990);
  EXPECT_FALSE(m.owner().active_self());
  frames(25);
  EXPECT_FLOAT_EQ(e.hp, 990);
  frames(15);
  EXPECT_FLOAT_EQ(e.hp, 980);
}

TEST_F(weapon_effect, melee_reach_by_weapon) {
  struct {
    int id;
    float foe_x;
    float hp;
  } cases[] = {
      {29, 0.85f, 990},  // within the hit area
      {29, 1.3f, 1000},  // beyond it
      {38, 1.3f, 990},   // the colossus hammer's area is twice as wide
      {32, 1.3f, 990},   // the shadow strike leaps onto its target
  };
  for (const auto& k : cases) {
    weapon_test_creature& c = soldier({0, 0});
    weapon_test_creature& e = foe({k.foe_x, -0.17f});
    auto& m = melee(c, k.id, 0.5f);
    c.target = &e;
    frames(20);
    EXPECT_FLOAT_EQ(e.hp, k.hp) << "weapon " << k.id << " against a foe at " << k.foe_x;
    EXPECT_FALSE(m.owner().active_self());
    EXPECT_EQ(m.owner().parent(), &c.owner()) << "the weapon is back on its wielder";
    world.destroy(c.owner());
    world.destroy(e.owner());
    frames(1);
  }
}

// A hit area that is the weapon object itself (no child of its own) follows the leap and is never
// pinned to the world's origin (where it would be drawn) while the weapon is detached for its swing.
TEST_F(weapon_effect, a_leaping_weapon_that_is_its_own_hit_area_stays_on_its_target) {
  weapon_test_creature& c = soldier({5, 0});
  weapon_test_creature& e = foe({6.3f, -0.17f});
  weapon_test_creature& at_origin = foe({0, 0});
  auto r = record(32, 10);
  r.arm_type = ::arm_type::none;
  r.attack_range = 1.5f;
  r.attack_speed = 0.5f;
  auto& m = give<ordinary_near_arm>(c, r);
  auto& col = m.owner().add_component<circle_collider2d>();
  col.radius = 0.5f;
  col.is_trigger = true;
  m.owner().add_component<near_attack_object>().set_owner(c);
  m.owner().set_active(false);
  c.target = &e;
  frames(3);
  EXPECT_LT(distance(m.owner().position().xy(), e.owner().position().xy()), 0.01f)
      << "the swing is drawn where it strikes";
  frames(17);
  EXPECT_FLOAT_EQ(e.hp, 990);
  EXPECT_FLOAT_EQ(at_origin.hp, 1000);
  EXPECT_EQ(m.owner().parent(), &c.owner());
}

// A wielder destroyed while its leaping weapon is out in the world takes the weapon with it.
TEST_F(weapon_effect, a_leaping_weapon_goes_with_a_wielder_destroyed_mid_swing) {
  weapon_test_creature& c = soldier({0, 0});
  weapon_test_creature& e = foe({1.3f, -0.17f});
  auto& m = melee(c, 32, 0.5f);
  object_ref<game_object> weapon(&m.owner());
  c.target = &e;
  frames(3);
  ASSERT_EQ(weapon->parent(), nullptr) << "the weapon leapt out of its wielder";
  world.destroy(c.owner());
  frames(3);
  EXPECT_FALSE(weapon) << "the weapon stayed in the world";
}

// Five stones a volley, in the order centre, right-up, right-down, left-down, left-up, each 34
// units up and left of its landing point, flying down to the right at the weapon's speed.
TEST_F(weapon_effect, fall_stone_patterns) {
  weapon_test_creature& c = soldier({0, 0});
  c.hold_fire = true;
  weapon_test_creature& e = foe({10, 5});
  c.target = &e;
  auto r = record(22, 10);
  r.arm_type = ::arm_type::magic;
  r.speed = 20;
  auto& w = give<fall_stone>(c, r);
  frames(1);
  const int volleys = 20;
  for (int v = 0; v < volleys; ++v) w.to_attack({0, 0}, c);
  EXPECT_EQ(w.arm_timer, 0);
  auto stones = flying();
  ASSERT_EQ(stones.size(), static_cast<size_t>(5 * volleys));
  for (size_t i = 0; i < stones.size(); ++i) {
    const fall_stone::stone_range& k = fall_stone::stone_ranges[i % 5];
    const vec3 p = stones[i]->owner().position();
    const float dx = p.x - 10 + 34, dy = p.y - 5 - 34;
    EXPECT_TRUE(dx >= k.dx_min - 1e-4f && dx <= k.dx_max + 1e-4f) << "stone " << i << " dx " << dx;
    EXPECT_TRUE(dy >= k.dy_min - 1e-4f && dy <= k.dy_max + 1e-4f) << "stone " << i << " dy " << dy;
    EXPECT_NEAR(stones[i]->director.x, 0.70710677f, 1e-6f);
    EXPECT_NEAR(stones[i]->director.y, -0.70710677f, 1e-6f);
    EXPECT_NEAR(stones[i]->owner().rotation(), -45, 1e-4f);
    EXPECT_FLOAT_EQ(stones[i]->collider_timer, 2.3f);
    EXPECT_EQ(stones[i]->team, game_library::creature_team::player);
  }
  const vec3 start = stones[0]->owner().position();
  frames(50);
  const vec3 moved = stones[0]->owner().position() - start;
  EXPECT_NEAR(moved.x, 14.142f, 0.3f);
  EXPECT_NEAR(moved.y, -14.142f, 0.3f);
}

// A stone can hit nothing for its first 2.3 s, even one that appears over a creature in the step
// the wielder throws it; then its collider comes on and it hits what lies under it.
TEST_F(weapon_effect, fall_stones_are_harmless_for_their_first_2_3_seconds) {
  weapon_test_creature& c = soldier({0, 0});
  weapon_test_creature& e = foe({10, 5});
  c.target = &e;
  auto r = record(22, 10);
  r.arm_type = ::arm_type::magic;
  r.speed = 0;  // the stones stay where they appear
  r.attack_speed = 100;
  r.during_time = 5;
  give<fall_stone>(c, r);
  weapon_test_creature& under = foe({10 - 34, 5 + 34});  // under the centre stone
  under.owner().get_component<circle_collider2d>()->radius = 1.5f;
  frames(1);
  ASSERT_EQ(flying().size(), 5u);
  frames(108);  // 2.18 s
  EXPECT_FLOAT_EQ(under.hp, 1000);
  EXPECT_FALSE(flying()[0]->owner().get_component<circle_collider2d>()->enabled());
  frames(10);
  EXPECT_TRUE(flying()[0]->owner().get_component<circle_collider2d>()->enabled());
  EXPECT_FLOAT_EQ(under.hp, 990);
}

}  // namespace
