// The beam: pierce, obstacles, damage a step with critical hits, bullets, layers and the end point.
#include <vector>

#include "special_fixture.hpp"

using game_library::creature_team;
using platform::vec2;

namespace {

// Fires the beam at foes lined up along the x axis and checks health, bullets, layers and the
// drawn line after each step. In most tests the wielder holds its fire and the test calls
// gun_to_attack itself, one call being one step of the beam; one test lets the wielder fire on its
// own. Foes start with 1000 health and a plain step takes 1, so the health lost counts the steps
// that hit. Creatures need a frame after they are placed before the beam is fired, and looping
// tests destroy theirs before the next case.
class beam_test : public special_fixture {
 protected:
  // The wielder stands so that its muzzle is at the origin; the beam goes right.
  weapon_test_creature& wielder() {
    auto& s = soldier({0, 0.17f});
    // Keeps the wielder from firing in its own steps, so the only damage is from the calls a test
    // makes.
    s.hold_fire = true;
    return s;
  }
  // Returns the foes in the order of xs, so the tests list positions from near to far and index 0
  // is the nearest. The world owns them.
  std::vector<weapon_test_creature*> row(std::vector<float> xs) {
    std::vector<weapon_test_creature*> out;
    for (float x : xs) {
      auto& f = foe({x, 0});
      f.hold_fire = true;
      out.push_back(&f);
    }
    return out;
  }
  static game_library::arm_textasset beam_record(int through, bool max_through, float crit_pro = 0) {
    // An attack of 50 makes a step worth 50 / 50 = 1 health.
    auto r = record(5, 50);
    r.through_num = through;
    r.max_through = max_through;
    // The chance is 0 or 1 in these tests, so a step is either never or always critical and the
    // doubled damage needs no luck.
    r.crit_pro = crit_pro;
    r.crit = 2;
    return r;
  }
};

TEST_F(beam_test, pierce_reaches_one_three_or_every_creature_in_line) {
  struct row_case {
    int through;
    bool max_through;
    // One more than the pierce count, limited by the five foes in line: 2 gives 3, while 10 would
    // allow 11 and gives 5. With max_through the count does not matter.
    int hurt;
  } cases[] = {{0, false, 1}, {2, false, 3}, {0, true, 5}, {10, false, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "through " << c.through << " max " << c.max_through);
    auto& s = wielder();
    auto& g = give_beam(s, beam_record(c.through, c.max_through));
    auto foes = row({2, 4, 6, 8, 10});
    frames(1);
    g.gun_to_attack({1, 0}, s);
    int hurt = 0;
    for (size_t i = 0; i < foes.size(); ++i) {
      if (foes[i]->hp < 1000) {
        ++hurt;
        // Exactly one step's damage, so no foe is hit twice by the same beam.
        EXPECT_FLOAT_EQ(foes[i]->hp, 999) << "foe " << i;
      }
      EXPECT_EQ(foes[i]->owner().layer, 10) << "foe " << i << " keeps its layer";
    }
    EXPECT_EQ(hurt, c.hurt);
    // The nearest ones are the ones hit.
    for (int i = 0; i < c.hurt; ++i) EXPECT_LT(foes[static_cast<size_t>(i)]->hp, 1000);
    for (auto* f : foes) world.destroy(f->owner());
    world.destroy(s.owner());
    // Lets the removal finish before the next case puts its creatures in the same places.
    frames(1);
  }
}

TEST_F(beam_test, an_obstacle_stops_the_beam_and_takes_the_hit_only_when_labelled_enemy) {
  for (bool labelled : {true, false}) {
    SCOPED_TRACE(labelled ? "rock labelled enemy" : "plain rock");
    auto& s = wielder();
    // Unlimited pierce, so only the rock can keep the beam from the second foe.
    auto& g = give_beam(s, beam_record(0, true));
    auto foes = row({2, 8});
    platform::game_object& rock = obstacle({5, 0}, labelled ? "enemy" : "obstacle", true);
    frames(1);
    g.gun_to_attack({1, 0}, s);
    EXPECT_FLOAT_EQ(foes[0]->hp, 999);
    EXPECT_FLOAT_EQ(foes[1]->hp, 1000) << "nothing behind the rock is hit";
    // The plain rock carries a creature as well, so its untouched health shows that the label
    // decides.
    EXPECT_FLOAT_EQ(rock.get_component<weapon_test_creature>()->hp, labelled ? 999 : 1000);
    // The near edge of the rock: its centre at 5 less a radius of 0.4.
    EXPECT_NEAR(g.end_point().x, 4.6f, 1e-3f) << "the beam ends on the rock";
    EXPECT_EQ(rock.layer, 8);
    for (auto* f : foes) world.destroy(f->owner());
    world.destroy(rock);
    world.destroy(s.owner());
    frames(1);
  }
}

TEST_F(beam_test, a_fiftieth_of_the_attack_a_step_with_critical_hits_and_a_bullet_every_five_steps) {
  struct damage_case {
    float crit_pro;
    float per_step;
  } cases[] = {{0, 1}, {1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "crit_pro " << c.crit_pro);
    auto& s = wielder();
    auto& g = give_beam(s, beam_record(0, false, c.crit_pro));
    auto foes = row({3});
    frames(1);
    for (int i = 0; i < 10; ++i) g.gun_to_attack({1, 0}, s);
    // Ten steps leave 990, or 980 when each is critical.
    EXPECT_FLOAT_EQ(foes[0]->hp, 1000 - 10 * c.per_step);
    EXPECT_EQ(g.now_bullet_num, 98);
    EXPECT_FLOAT_EQ(g.arm_timer, 999) << "the beam leaves the timer alone";
    // These make 14 steps in all; the fifteenth, below, completes the third group of five and
    // takes the next bullet.
    for (int i = 0; i < 4; ++i) g.gun_to_attack({1, 0}, s);
    EXPECT_EQ(g.now_bullet_num, 98) << "four more triggers use no bullet";
    g.gun_to_attack({1, 0}, s);
    EXPECT_EQ(g.now_bullet_num, 97);
    world.destroy(foes[0]->owner());
    world.destroy(s.owner());
    frames(1);
  }
}

TEST_F(beam_test, the_stepping_wielder_fires_every_step_once_the_interval_passed) {
  auto& s = soldier({0, 0.17f});
  auto& g = give_beam(s, beam_record(0, false));
  auto& f = foe({3, 0});
  f.hold_fire = true;
  s.target = &f;
  frames(50);  // 50 steps in range: a second of fire
  // 50 steps of 1 damage leave 950, and a bullet every five steps uses 10 of 100. The margins
  // allow for one step more or less at the start.
  EXPECT_NEAR(f.hp, 1000 - 50, 1.01f);
  EXPECT_NEAR(g.now_bullet_num, 90, 1);
  EXPECT_TRUE(g.beam()->enabled());
  world.destroy(f.owner());
  frames(2);  // no target: the beam goes out
  EXPECT_FALSE(g.beam()->enabled());
  EXPECT_FALSE(g.beam()->owner().child(0)->active_self());
  EXPECT_FALSE(g.beam()->owner().child(1)->active_self());
}

TEST_F(beam_test, every_layer_comes_back_when_a_hit_fails) {
  auto& s = wielder();
  auto& g = give_beam(s, beam_record(0, true));
  platform::game_object& o = world.create_object("enemy");
  o.tag = "enemy";
  o.layer = 10;
  o.set_position({2, 0});
  o.add_component<platform::rigidbody2d>();
  o.add_component<platform::circle_collider2d>().radius = 0.4f;
  // Built by hand because this creature throws when it is hit. It stands nearest, with two
  // ordinary foes behind it in the same beam.
  auto& bad = o.add_component<failing_hit_creature>();
  bad.team = creature_team::enemy;
  bad.hp = bad.max_hp = 1000;
  bad.hold_fire = true;
  auto foes = row({4, 6});
  frames(1);
  // The exception reaches the caller, yet the layers must be back by then: a creature left on
  // another layer would be missed by later beams.
  EXPECT_THROW(g.gun_to_attack({1, 0}, s), std::runtime_error);
  EXPECT_EQ(o.layer, 10);
  for (auto* f : foes) EXPECT_EQ(f->owner().layer, 10);
  // The next beam sees them all again.
  auto& r = give_beam(s, beam_record(0, true));
  // Removed so that the second beam can run to its end without throwing.
  world.destroy(o);
  frames(1);
  r.gun_to_attack({1, 0}, s);
  for (auto* f : foes) EXPECT_LT(f->hp, 1000);
}

TEST_F(beam_test, the_end_point_and_its_flash_with_and_without_a_hit) {
  auto& s = wielder();
  auto& g = give_beam(s, beam_record(0, false));
  frames(1);
  platform::line_renderer& line = *g.beam();
  g.gun_to_attack({0, 1}, s);  // nothing up there
  EXPECT_TRUE(line.enabled());
  EXPECT_TRUE(line.owner().child(0)->active_self());
  EXPECT_FALSE(line.owner().child(1)->active_self());
  EXPECT_NEAR(line.points[1].x, 0, 1e-4f);
  // With nothing hit, the line is drawn to its full length of 20.
  EXPECT_NEAR(line.points[1].y, 20, 1e-4f);
  EXPECT_NEAR(line.points[0].y, 0, 1e-4f) << "point 0 at the muzzle";

  row({3});
  frames(1);
  g.gun_to_attack({1, 0}, s);
  // The foe's near edge, 3 less its radius of 0.4. Child 1 is the flash at this point and shows
  // only on a hit, while child 0 shows whenever the beam is on.
  EXPECT_NEAR(line.points[1].x, 2.6f, 1e-3f);
  EXPECT_NEAR(line.points[1].y, 0, 1e-3f);
  ASSERT_TRUE(line.owner().child(1)->active_self());
  EXPECT_NEAR(line.owner().child(1)->position().x, 2.6f, 1e-3f);

  g.stop_attack();
  EXPECT_FALSE(line.enabled());
  EXPECT_FALSE(line.owner().child(0)->active_self());
  EXPECT_FALSE(line.owner().child(1)->active_self());
}

TEST_F(beam_test, an_empty_magazine_only_stops_the_beam) {
  auto& s = wielder();
  auto& g = give_beam(s, beam_record(0, false));
  auto foes = row({3});
  frames(1);
  g.gun_to_attack({1, 0}, s);
  // Emptied by hand after one hit, so health staying at 999 shows that the second call did no
  // damage.
  g.now_bullet_num = 0;
  g.gun_to_attack({1, 0}, s);
  EXPECT_FLOAT_EQ(foes[0]->hp, 999);
  EXPECT_FALSE(g.beam()->enabled());
}

}  // namespace
