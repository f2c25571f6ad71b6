// Bombs from the sky: the cluster bomb's large bomb and later volley, the guided missile, timers,
// the damage of bombs without their own attack, and no fire without a target.
#include <vector>

#include "combat/cluster_bomb.hpp"
#include "combat/directional_missile.hpp"
#include "special_fixture.hpp"

using platform::vec2;
using platform::vec3;

namespace {

// Each test arms a soldier, calls gun_to_attack directly and then steps the world, so the moment
// of the shot is known exactly. One step is 0.02 s, which turns step counts into times. The bombs
// in flight are told apart by their speed: 18 for the large bomb, 13 for the cluster bomb's
// volley. The target has to be set before the shot, since neither weapon fires without one.
class bomb_test : public special_fixture {
 protected:
  // Exact comparison of floats works here because 18 and 13 are whole numbers that a float holds
  // exactly.
  std::vector<bomb_collision*> bombs(float speed) {
    std::vector<bomb_collision*> out;
    for (auto* b : world.find_objects_of_type<bomb_collision>())
      if (b->speed == speed) out.push_back(b);
    return out;
  }
  static game_library::arm_textasset bomb_record(int id) {
    auto r = record(id, 10);
    r.arm_type = ::arm_type::howitzer;
    r.attack_speed = 100;  // the wielder's own step never fires again in these tests
    return r;
  }
};

TEST_F(bomb_test, the_large_bomb_falls_from_eight_above_the_target_for_half_a_second) {
  struct fall_case {
    bool cluster;
    float timer;
  } cases[] = {{true, -1.1666666f}, {false, -0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cluster ? "cluster bomb" : "guided missile");
    auto& s = soldier({0, 0});
    auto& f = foe({10, 2});
    f.hold_fire = true;
    s.target = &f;
    // The two weapons are different types, so both branches are cast to their common base to give
    // the conditional a single type.
    ordinary_gun& g = c.cluster ? static_cast<ordinary_gun&>(give<cluster_bomb>(s, bomb_record(10)))
                                : static_cast<ordinary_gun&>(give<directional_missile>(s, bomb_record(21)));
    s.hold_fire = true;
    g.gun_to_attack({1, 0}, s);
    // Read before any step, so this is the wait the shot itself has set.
    EXPECT_FLOAT_EQ(g.arm_timer, c.timer);
    EXPECT_EQ(g.now_bullet_num, 100) << "no bullets used";
    auto large = bombs(18);
    ASSERT_EQ(large.size(), 1u);
    // The target stands at y 2, so eight above it is y 10. At speed 18, half a second covers 9,
    // enough to reach and pass the target.
    EXPECT_NEAR(large[0]->owner().position().x, 10, 1e-4f);
    EXPECT_NEAR(large[0]->owner().position().y, 10, 1e-4f);
    EXPECT_FLOAT_EQ(large[0]->bomb_time, 0.5f);
    EXPECT_EQ(large[0]->bomb_director, (vec2{0, -1}));
    EXPECT_EQ(large[0]->this_creature.get(), &s);
    // 1.2 s is well past the volley's 0.8333 s, so an empty result for the missile is not just an
    // early look.
    frames(60);
    EXPECT_EQ(bombs(13).size(), c.cluster ? 5u : 0u) << "only the cluster bomb sends a volley";
    world.destroy(s.owner());
    world.destroy(f.owner());
    // Lets this case's bombs run out, because the next case wants exactly one bomb of speed 18 and
    // none of 13.
    frames(40);
  }
}

TEST_F(bomb_test, the_volley_bursts_where_the_target_is_then_at_five_angles) {
  auto& s = soldier({0, 0});
  auto& f = foe({10, 0});
  f.hold_fire = true;
  s.target = &f;
  s.hold_fire = true;
  auto& g = give<cluster_bomb>(s, bomb_record(10));
  g.gun_to_attack({1, 0}, s);
  frames(20);
  // Moved 0.4 s after the shot, so a volley at {14, 5} proves the place is read when it bursts and
  // not when the weapon fires.
  f.owner().set_position({14, 5});
  frames(20);  // 0.8 s
  EXPECT_TRUE(bombs(13).empty()) << "not before 0.8333 s";
  frames(2);
  auto small = bombs(13);
  ASSERT_EQ(small.size(), 5u);
  for (size_t i = 0; i < small.size(); ++i) {
    // Five bombs share the circle: 0, 72, 144, 216 and 288 degrees. Comparing by index relies on
    // the search returning them in that order.
    const vec2 d = platform::rotate_degrees({1, 0}, 72.0f * static_cast<float>(i));
    EXPECT_NEAR(small[i]->bomb_director.x, d.x, 1e-5f) << i;
    EXPECT_NEAR(small[i]->bomb_director.y, d.y, 1e-5f) << i;
    // Made where the target stands now, they have flown at most a step since.
    EXPECT_NEAR(small[i]->owner().position().x, 14, 0.3f) << i;
    EXPECT_NEAR(small[i]->owner().position().y, 5, 0.3f) << i;
    EXPECT_GE(small[i]->bomb_time, 0.2f - 0.07f);
    EXPECT_EQ(small[i]->this_creature.get(), &s);
  }
}

TEST_F(bomb_test, a_target_gone_before_the_volley_leaves_it_where_it_was_last_seen) {
  auto& s = soldier({0, 0});
  auto& f = foe({10, 0});
  f.hold_fire = true;
  s.target = &f;
  s.hold_fire = true;
  auto& g = give<cluster_bomb>(s, bomb_record(10));
  g.gun_to_attack({1, 0}, s);
  frames(10);
  // The target stands here for five steps before it goes, so the weapon must keep following it
  // between the shot and the volley to know this place.
  f.owner().set_position({-6, 4});
  frames(5);
  world.destroy(f.owner());
  frames(25);  // 0.8 s
  ASSERT_TRUE(bombs(13).empty());
  frames(2);
  auto small = bombs(13);
  ASSERT_EQ(small.size(), 5u);
  for (auto* b : small) {
    EXPECT_NEAR(b->owner().position().x, -6, 0.3f);
    EXPECT_NEAR(b->owner().position().y, 4, 0.3f);
  }
}

TEST_F(bomb_test, without_a_target_neither_weapon_fires) {
  for (bool cluster : {true, false}) {
    SCOPED_TRACE(cluster ? "cluster bomb" : "guided missile");
    auto& s = soldier({0, 0});
    s.hold_fire = true;
    ordinary_gun& g = cluster ? static_cast<ordinary_gun&>(give<cluster_bomb>(s, bomb_record(10)))
                              : static_cast<ordinary_gun&>(give<directional_missile>(s, bomb_record(21)));
    g.gun_to_attack({1, 0}, s);
    // A shot would have left -1.1666666 or -0.5 here.
    EXPECT_FLOAT_EQ(g.arm_timer, 999);
    frames(50);
    EXPECT_TRUE(world.find_objects_of_type<bomb_collision>().empty());
    world.destroy(s.owner());
    frames(1);
  }
}

TEST_F(bomb_test, bombs_without_their_own_attack_deal_the_wielders_weapon_damage) {
  auto& s = soldier({0, 0});
  s.private_zengyi.attack_value = 5;  // final attack 15
  auto& f = foe({10, 0});
  f.hold_fire = true;
  s.target = &f;
  s.hold_fire = true;
  auto& g = give<cluster_bomb>(s, bomb_record(10));
  g.gun_to_attack({1, 0}, s);
  // 1.6 s covers the fall and the volley. Six hits of 10 + 5 take 90, leaving 910 of 1000.
  frames(80);
  // The large bomb falls through it once, then the five small ones burst from inside it.
  EXPECT_FLOAT_EQ(f.hp, 1000 - 6 * 15);
}

}  // namespace
