// The arcing shell: its target, the height of its throw, where it stops and its blast.
#include "combat/howitzer.hpp"
#include "combat/rocket.hpp"
#include "special_fixture.hpp"

using platform::vec2;
using platform::vec3;

namespace {

// Follows one shell from the rocket weapon to its blast. The weapon takes the shell template from
// the manager, and the shell flies from its start to a point fixed by the wielder's target or,
// without one, by aim and range. When its time is up it goes and leaves a bomb_collision behind.
// Each test fires once by a direct call and then reads the howitzer's own fields as the world
// steps.
class shell_test : public special_fixture {
 protected:
  platform::object_template shell_template{"shell", [](platform::engine& e) -> platform::game_object& {
                                             platform::game_object& o = e.create_object("shell");
                                             o.layer = 11;
                                             // Kinematic, so gravity and contacts do not push it
                                             // and its path comes from its own code.
                                             o.add_component<platform::rigidbody2d>().type =
                                                 platform::body_type::kinematic;
                                             auto& c = o.add_component<platform::circle_collider2d>();
                                             c.radius = 0.1f;
                                             c.is_trigger = true;
                                             o.add_component<platform::audio_source>();
                                             o.add_component<howitzer>();
                                             return o;
                                           }};
  void SetUp() override {
    special_fixture::SetUp();
    // The slot has the same number as the record's id, 11. It is filled after the base SetUp,
    // which has to provide the manager first.
    gm->launcher_gameobjects[11] = &shell_template;
  }
  static game_library::arm_textasset shell_record() {
    auto r = record(11, 10);
    r.arm_type = ::arm_type::howitzer;
    r.during_time = 1;
    r.attack_range = 12;
    r.attack_speed = 100;
    return r;
  }
  // Something to aim at that nothing can touch.
  weapon_test_creature& mark(vec2 at) {
    // No collider is added, so the shell cannot burst on it early and flies out its full time.
    platform::game_object& o = world.create_object("mark");
    o.set_position(at);
    auto& k = o.add_component<weapon_test_creature>();
    k.team = game_library::creature_team::enemy;
    k.hp = k.max_hp = 10;
    k.hold_fire = true;
    return k;
  }
  // Null stands for no shell in the world, which the tests use to see that it is gone.
  howitzer* shell() {
    auto l = world.find_objects_of_type<howitzer>();
    return l.empty() ? nullptr : l.front();
  }
};

TEST_F(shell_test, a_one_second_shell_peaks_1_225_above_the_line_and_stops_on_its_target) {
  auto& s = soldier({0, 0});
  s.hold_fire = true;
  auto& m = mark({10, 3});
  s.target = &m;
  auto& g = give<rocket>(s, shell_record());
  g.gun_to_attack({1, 0.3f}, s);
  frames(1);
  howitzer* h = shell();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->target.get(), &m) << "the wielder's target";
  EXPECT_NEAR(h->targetPos.x, 10, 1e-4f);
  const vec3 start = h->iPos;
  while (h->accumulateTime < 0.499f) frames(1);
  // The flight lasts one second, so the time flown is also the fraction of the straight line
  // covered.
  const vec3 mid = start + (h->targetPos - start) * h->accumulateTime;
  EXPECT_NEAR(h->owner().position().x, mid.x, 1e-3f);
  // The top of a throw lies g * T * T / 8 above that line: 9.8 * 1 / 8 = 1.225, reached at half
  // time.
  EXPECT_NEAR(h->owner().position().y - mid.y, 1.225f, 2e-3f);
  frames(24);  // 0.98 s
  ASSERT_EQ(shell(), h);
  EXPECT_NEAR(h->owner().position().x, 10, 0.25f);
  EXPECT_NEAR(h->owner().position().y, 3, 0.25f);
  // Three more steps carry it from about 0.98 s past the full second.
  frames(3);
  EXPECT_EQ(shell(), nullptr) << "gone at the end of its time";
  auto blasts = world.find_objects_of_type<bomb_collision>();
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_NEAR(blasts[0]->owner().position().x, 10, 0.25f);
  EXPECT_NEAR(blasts[0]->owner().position().y, 3, 0.25f);
  EXPECT_EQ(blasts[0]->owner().local_scale(), (vec3{1, 1, 1})) << "the template's size";
  EXPECT_EQ(blasts[0]->this_creature.get(), &s);
}

TEST_F(shell_test, it_lies_still_once_its_flight_time_is_over) {
  auto& s = soldier({0, 0});
  s.hold_fire = true;
  auto& m = mark({6, 0});
  s.target = &m;
  auto r = shell_record();
  r.during_time = 0.5f;
  auto& g = give<rocket>(s, r);
  g.gun_to_attack({1, 0}, s);
  frames(1);
  howitzer* h = shell();
  ASSERT_NE(h, nullptr);
  // Set after launch, so only the flight is shortened and the life of 0.5 s stays.
  h->totalTime = 0.3f;  // flight shorter than its life: it waits on the ground
  while (h->couldFly) frames(1);
  const vec3 at = h->owner().position();
  // 0.1 s after a flight of about 0.3 s is still inside the life of 0.5 s, so the shell must exist
  // and must not have moved.
  frames(5);
  ASSERT_EQ(shell(), h);
  EXPECT_EQ(h->owner().position(), at);
}

TEST_F(shell_test, without_a_target_it_lands_the_weapons_range_along_the_aim) {
  auto& s = soldier({0, 0});
  s.hold_fire = true;
  auto& g = give<rocket>(s, shell_record());
  g.gun_to_attack({0, -1}, s);
  frames(1);
  howitzer* h = shell();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->target.get(), nullptr);
  EXPECT_NEAR(h->targetPos.x, h->iPos.x, 1e-4f);
  // The range of 12 is counted from the shell's own start and not from the wielder's position.
  EXPECT_NEAR(h->targetPos.y, h->iPos.y - 12, 1e-4f);
}

}  // namespace
