#include <gtest/gtest.h>

#include <algorithm>

#include "combat/bomb_collision.hpp"
#include "combat/ordinary_gun.hpp"
#include "combat/rocket.hpp"
#include "weapon_fixture.hpp"

using namespace platform;
using game_library::creature_team;

namespace {

class weapon_projectile : public weapon_fixture {
 protected:
  // A soldier at the origin with a gun of `r` that fires by hand.
  ordinary_gun& gunner(const game_library::arm_textasset& r, weapon_test_creature** who = nullptr) {
    weapon_test_creature& c = soldier({0, 0});
    c.hold_fire = true;
    if (who) *who = &c;
    return give<ordinary_gun>(c, r);
  }
  static creature& wielder(const arm& a) { return *a.owner().parent()->get_component<creature>(); }
};

// Pierce 2: the first creature takes the full damage, the second 0.7 of it, the third 0.49, and
// the bullet goes back to the pool; the fourth in line is untouched.
TEST_F(weapon_projectile, pierce_two_hits_three_then_returns_to_the_pool) {
  auto r = record(0, 10);
  r.through_num = 2;
  ordinary_gun& g = gunner(r);
  weapon_test_creature* line[] = {&foe({2, -0.17f}), &foe({4, -0.17f}), &foe({6, -0.17f}), &foe({8, -0.17f})};
  frames(1);
  game_object* bullet = pool_object().child(0);
  g.gun_to_attack({1, 0}, wielder(g));
  frames(50);
  EXPECT_FLOAT_EQ(line[0]->hp, 990);
  EXPECT_FLOAT_EQ(line[1]->hp, 993);
  EXPECT_FLOAT_EQ(line[2]->hp, 995.1f);
  EXPECT_FLOAT_EQ(line[3]->hp, 1000);
  EXPECT_TRUE(in_pool(*bullet->get_component<launcher>()));
}

// A bullet back from a flight starts its next one with the new owner's whole pierce count.
TEST_F(weapon_projectile, a_reused_bullet_takes_its_new_owners_full_pierce) {
  auto r = record(0, 10);
  r.through_num = 2;
  ordinary_gun& first = gunner(r);
  foe({2, -0.17f});
  frames(1);
  game_object* bullet = pool_object().child(0);
  auto* l = bullet->get_component<launcher>();
  first.gun_to_attack({1, 0}, wielder(first));
  frames(30);
  ASSERT_EQ(l->through_num, 1) << "the first flight passed one creature";
  l->owner().set_position({0, 40});  // keep the next flights away from the foe
  ordinary_bullet_object_pool::return_object(*bullet);

  weapon_test_creature* second_owner = nullptr;
  auto r2 = record(1, 5);
  r2.through_num = 0;
  ordinary_gun& second = gunner(r2, &second_owner);
  second_owner->owner().set_position({0, 20});
  second_owner->private_zengyi.through_num = 3;
  frames(1);
  bool reused = false;
  for (int shot = 0; shot < 21 && !reused; ++shot) {
    reused = pool_object().child(0) == bullet;
    second.gun_to_attack({0, 1}, *second_owner);
  }
  ASSERT_TRUE(reused);
  EXPECT_EQ(l->through_num, 3);
  EXPECT_EQ(l->this_creature.get(), second_owner);
  EXPECT_EQ(l->hit_values().arm_id, 1);
}

// An obstacle (layer 8) ends the flight in the step the bullet touches it.
TEST_F(weapon_projectile, a_bullet_touching_an_obstacle_leaves_at_once) {
  ordinary_gun& g = gunner(record(0, 10));
  game_object& rock = world.create_object("rock");
  rock.layer = 8;
  rock.set_position({3, 0});
  rock.add_component<box_collider2d>().size = {0.5f, 3};
  weapon_test_creature& behind = foe({5, -0.17f});
  frames(1);
  game_object* bullet = pool_object().child(0);
  g.gun_to_attack({1, 0}, wielder(g));
  float farthest = 0;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    if (bullet->active_self()) farthest = std::max(farthest, bullet->position().x);
  }
  EXPECT_TRUE(in_pool(*bullet->get_component<launcher>()));
  EXPECT_LT(farthest, 3.0f) << "the bullet went on past the rock's face";
  EXPECT_FLOAT_EQ(behind.hp, 1000);
}

// A rocket that hits nothing still ends in a blast of scale 12 where its time ran out, and the
// blast hurts what stands next to that place with the weapon's damage.
TEST_F(weapon_projectile, a_rocket_at_the_end_of_its_lifetime_explodes_at_scale_12) {
  weapon_test_creature& c = soldier({0, 0});
  c.hold_fire = true;
  auto r = record(8, 10);
  r.arm_type = ::arm_type::rocket;
  r.during_time = 0.5f;
  auto& g = give<rocket>(c, r);
  weapon_test_creature& aside = foe({5, 1.3f});  // beside the flight line, within the blast
  frames(1);
  g.gun_to_attack({1, 0}, c);
  ASSERT_EQ(flying().size(), 1u);
  EXPECT_EQ(flying()[0]->owner().name, "projectile") << "a rocket fires its own projectile, not a pooled bullet";
  frames(20);
  EXPECT_EQ(world.find_object_of_type<bomb_collision>(), nullptr);
  EXPECT_FLOAT_EQ(aside.hp, 1000);
  frames(10);
  EXPECT_TRUE(flying().empty());
  bomb_collision* blast = world.find_object_of_type<bomb_collision>();
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->owner().local_scale(), (vec3{12, 12, 12}));
  EXPECT_NEAR(blast->owner().position().x, 5, 0.25f);
  frames(5);
  EXPECT_FLOAT_EQ(aside.hp, 990);
  frames(40);
  EXPECT_EQ(world.find_object_of_type<bomb_collision>(), nullptr) << "the blast is gone 0.67 s later";
}

// The rocket of a soldier killed while it flies still ends in the large blast, which hurts with the
// damage the weapon had.
TEST_F(weapon_projectile, a_rocket_of_a_destroyed_owner_still_explodes) {
  weapon_test_creature& c = soldier({0, 0});
  c.hold_fire = true;
  auto r = record(8, 10);
  r.arm_type = ::arm_type::rocket;
  r.during_time = 0.5f;
  auto& g = give<rocket>(c, r);
  weapon_test_creature& aside = foe({5, 1.3f});
  frames(1);
  g.gun_to_attack({1, 0}, c);
  world.destroy(c.owner());
  frames(35);
  bomb_collision* blast = world.find_object_of_type<bomb_collision>();
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->owner().local_scale(), (vec3{12, 12, 12}));
  EXPECT_EQ(blast->hit_values().arm_id, 8);
  EXPECT_FLOAT_EQ(aside.hp, 990);
}

// The last hit of a bullet leaves an impact, except for weapons 2 and 33.
TEST_F(weapon_projectile, weapons_2_and_33_show_no_impact) {
  struct {
    int id;
    int impacts;
  } cases[] = {{0, 1}, {2, 0}, {33, 0}, {4, 1}};
  for (const auto& k : cases) {
    impacts_made = 0;
    ordinary_gun& g = gunner(record(k.id, 1));
    weapon_test_creature& target = foe({2, -0.17f});
    frames(1);
    g.gun_to_attack({1, 0}, wielder(g));
    frames(20);
    EXPECT_FLOAT_EQ(target.hp, 999) << "weapon " << k.id;
    EXPECT_EQ(impacts_made, k.impacts) << "weapon " << k.id;
    world.destroy(target.owner());
    world.destroy(wielder(g).owner());
    frames(1);
  }
}

// A soldier killed while its shot flies: the shot flies on at its speed and hits for the damage
// it had.
TEST_F(weapon_projectile, a_shot_of_a_destroyed_owner_still_hits) {
  weapon_test_creature* shooter = nullptr;
  auto r = record(0, 12);
  ordinary_gun& g = gunner(r, &shooter);
  shooter->private_zengyi.attack = 0.5f;
  weapon_test_creature& target = foe({6, -0.17f});
  frames(1);
  g.gun_to_attack({1, 0}, *shooter);
  world.destroy(shooter->owner());
  frames(1);
  ASSERT_TRUE(flying().size() == 1);
  frames(60);
  EXPECT_FLOAT_EQ(target.hp, 1000 - 18);
}

// Blasts of dead enemies: the owner is gone when the blast touches anyone.
TEST_F(weapon_projectile, a_blast_of_a_destroyed_owner_hurts_the_other_side) {
  struct {
    float attack;
    float damage;
  } cases[] = {{0, 7}, {10, 10}};  // 0 takes the owner's weapon damage
  for (const auto& k : cases) {
    weapon_test_creature& s = soldier({0, 0}, 100);
    weapon_test_creature& ally = foe({0.6f, 0}, 100);
    weapon_test_creature& dying = foe({10, 0});
    give<ordinary_gun>(dying, record(4, 7));
    game_object* b = world.instantiate(blast_template, {0, 30, 0});
    auto* blast = b->get_component<bomb_collision>();
    blast->attack = k.attack;
    blast->set_owner(dying);
    world.destroy(dying.owner());
    frames(2);
    b->set_position({0.3f, 0, 0});  // over the soldier once its owner is gone
    frames(2);
    EXPECT_EQ(blast->this_creature.get(), nullptr);
    EXPECT_FLOAT_EQ(s.hp, 100 - k.damage) << "blast attack " << k.attack;
    EXPECT_FLOAT_EQ(ally.hp, 100) << "a blast spares its owner's side";
    world.destroy(s.owner());
    world.destroy(ally.owner());
    frames(40);
  }
}

}  // namespace
