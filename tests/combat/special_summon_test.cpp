// Summoning: how many units a cast calls up, the block and its re-arm, the units' start, death and
// their master's death.
#include <vector>

#include "combat/player_summon.hpp"
#include "combat/summon_arm.hpp"
#include "creature_fixture.hpp"

using game_library::creature_team;
using platform::vec2;
using platform::vec3;

namespace {

// Builds a wielder with a summoning weapon by hand and follows its units from cast to death. Most
// tests call to_attack themselves, with an interval so long that the wielder's own step does not
// cast; the last two pass one second and let the step do it. Weapon, wielder and units are tied by
// the weapon's summon_list, each unit's master and the manager's players list, and the tests check
// that these agree after every kind of ending. Frames last 0.02 s, and a destroyed object needs a
// frame to leave the lists.
class summon_test : public creature_fixture {
 protected:
  // A factory for units: each instantiation runs the lambda and yields a new object. The weapon
  // keeps the template's address, so it is a member that lives as long as the test.
  platform::object_template unit_template{"summon", [](platform::engine& e) -> platform::game_object& {
                                            platform::game_object& o = body(e, "summon", "player");
                                            with_bars(o, o.add_component<player_summon>());
                                            return o;
                                          }};

  // A soldier holding a summoning weapon of summon record `summon_id`, at most `max` units, casting
  // every `interval` seconds.
  summon_arm& summoner(int32_t summon_id, int32_t max, player** who = nullptr, float interval = 1e6f) {
    // The wielder stands at the origin, so summon_position is also the place where a unit appears.
    // The weapon is returned and the wielder handed out through who, for tests that need both.
    player& p = spawn_soldier(11, {0, 0});
    platform::game_object& w = world.create_object("staff", &p.owner());
    world.create_object("muzzle", &w);
    auto& s = w.add_component<summon_arm>();
    // Starts from a real weapon row, 19 for summon record 1 and 18 otherwise, and then overrides
    // what the tests must control.
    game_library::arm_textasset r = arm::set_base_value(summon_id == 1 ? 19 : 18);
    r.summon_id = summon_id;
    r.max_summon_num = max;
    r.attack_speed = interval;  // by default the wielder's own step never casts: the tests do
    r.attack_range = 20;
    s.install(r);
    s.summon_perfab = &unit_template;
    s.summon_position = {1, 0, 0};
    // Makes the weapon the one the wielder steps, which is how a blocked weapon gets re-armed.
    p.now_arm = &s;
    if (who) *who = &p;
    return s;
  }
  std::vector<player_summon*> units() { return world.find_objects_of_type<player_summon>(); }
};

TEST_F(summon_test, the_wolf_horn_calls_at_most_two_and_never_past_its_limit) {
  struct horn_case {
    int32_t max;
    int32_t living;
    // The smaller of 2 and the room left, never below 0: limit 5 with none living gives 2, limit 3
    // with 2 living gives 1, and 3 living over a limit of 2 gives 0.
    size_t called;
  } cases[] = {{5, 0, 2}, {3, 2, 1}, {2, 2, 0}, {2, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "max " << c.max << " living " << c.living);
    player* p = nullptr;
    summon_arm& s = summoner(1, c.max, &p);
    // Plain soldiers fill the list: living_summons counts them, but units() does not, as it finds
    // player_summon components alone.
    for (int32_t i = 0; i < c.living; ++i) s.summon_list.emplace_back(&spawn_soldier(0, {3, 3}));
    const size_t before = units().size();
    s.to_attack({}, *p);
    frames(60);  // 1.2 s: every unit of the sequence is out
    EXPECT_EQ(units().size() - before, c.called);
    EXPECT_EQ(s.living_summons(), c.living + static_cast<int32_t>(c.called));
    // Blocked by the cast; the wielder's step re-arms it at once while the list has room.
    if (c.called > 0) { EXPECT_EQ(s.arm_timer < 0, c.living + static_cast<int32_t>(c.called) >= c.max); }
    for (auto* u : units()) world.destroy(u->owner());
    for (const auto& k : s.summon_list)
      if (k) world.destroy(k->owner());
    world.destroy(p->owner());
    frames(1);
  }
}

TEST_F(summon_test, units_come_half_a_second_apart_next_to_the_wielder_and_start_from_their_record) {
  player* p = nullptr;
  summon_arm& s = summoner(1, 4, &p);
  s.to_attack({}, *p);
  ASSERT_EQ(units().size(), 1u) << "the first at once";
  // 24 frames are 0.48 s, just short of the half second; two more make 0.52 s.
  frames(24);
  EXPECT_EQ(units().size(), 1u);
  frames(2);
  ASSERT_EQ(units().size(), 2u) << "the second 0.5 s later";
  // One more frame lets the second unit start as well, since name, hp and weapon are filled in by
  // the start.
  frames(1);
  for (player_summon* u : units()) {
    EXPECT_EQ(u->master.get(), p);
    EXPECT_EQ(u->id, 1);
    EXPECT_EQ(u->team, creature_team::player);
    EXPECT_EQ(u->creature_name, "战狼");
    EXPECT_FLOAT_EQ(u->max_hp, 120);
    EXPECT_TRUE(u->can_find);
    EXPECT_EQ(u->public_zengyi, &gm->player_zengyi);
    EXPECT_TRUE(in_list(gm->players, u));
    ASSERT_TRUE(u->now_arm) << "its weapon from the summon record";
    EXPECT_EQ(u->arm_id, u->now_arm->id);
  }
  EXPECT_NEAR(units()[0]->owner().position().x, 1, 1e-3f);
}

TEST_F(summon_test, two_casts_in_one_step_call_two_untargetable_spirits) {
  player* p = nullptr;
  summon_arm& s = summoner(0, 5, &p);
  s.to_attack({}, *p);
  // A direct call casts even though the first cast has just blocked the weapon. Record 0 gives one
  // unit a cast, where the wolf horn gives up to two.
  s.to_attack({}, *p);
  frames(1);
  auto u = units();
  ASSERT_EQ(u.size(), 2u);
  for (player_summon* k : u) {
    EXPECT_FALSE(k->can_find);
    EXPECT_EQ(k->id, 0);
  }
  // 0.6 s, longer than the half-second spacing, so a second unit from either cast would have
  // appeared.
  frames(30);
  EXPECT_EQ(units().size(), 2u) << "one unit a cast";
  // Enemies never pick them.
  auto found = gm->get_nearest_creature({0, 0}, creature_team::player, 10);
  for (creature* k : found) EXPECT_EQ(world.as<player_summon>(*k), nullptr);
}

TEST_F(summon_test, a_full_list_stays_blocked_and_a_death_re_arms_it) {
  player* p = nullptr;
  summon_arm& s = summoner(1, 2, &p);
  s.to_attack({}, *p);
  frames(30);
  ASSERT_EQ(s.living_summons(), 2);
  s.re_arm();
  EXPECT_FLOAT_EQ(s.arm_timer, summon_arm::blocked_timer) << "full: blocked";
  // An arbitrary count that the death must leave as it is.
  gm->now_man_num = 3;
  player_summon* dying = units()[0];
  dying->hp = 0;
  frames(2);
  EXPECT_EQ(s.living_summons(), 1);
  EXPECT_EQ(s.summon_list.size(), 1u) << "it left its master's list";
  EXPECT_FALSE(in_list(gm->players, dying));
  EXPECT_EQ(gm->now_man_num, 3) << "a summon's death leaves the population alone";
  EXPECT_GE(s.arm_timer, 0) << "the wielder's step re-armed it";
  // The timer restarts near zero and counts up, so the next cast waits a whole interval; two
  // frames add at most 0.04.
  EXPECT_LT(s.arm_timer, 0.1f);
  s.arm_timer = 5;
  s.re_arm();
  EXPECT_FLOAT_EQ(s.arm_timer, 5) << "only a blocked weapon is re-armed";
}

TEST_F(summon_test, the_summoners_end_takes_its_units_along) {
  player* p = nullptr;
  summon_arm& s = summoner(0, 5, &p);
  s.to_attack({}, *p);
  s.to_attack({}, *p);
  frames(1);
  ASSERT_EQ(units().size(), 2u);
  auto gone = units();
  // Called directly with the wielder alive, so the units' end comes from this call and not from a
  // death.
  summon_arm::destroy_summons_of(*p);
  frames(1);
  EXPECT_TRUE(units().empty());
  EXPECT_TRUE(s.summon_list.empty());
  // The pointers in gone are compared as addresses and not followed, because their units no longer
  // exist.
  for (auto* u : gone) EXPECT_FALSE(in_list(gm->players, u));
  // A creature without a summoning weapon has nothing to take along.
  player& plain = spawn_soldier(0, {2, 2});
  summon_arm::destroy_summons_of(plain);
  frames(1);
  EXPECT_TRUE(in_list(gm->players, &plain));
}

TEST_F(summon_test, a_unit_destroyed_with_its_master_leaves_players) {
  player* p = nullptr;
  summon_arm& s = summoner(1, 2, &p);
  s.to_attack({}, *p);
  frames(30);
  auto u = units();
  ASSERT_EQ(u.size(), 2u);
  // Master and units go in the same step, master first, and without any hp reaching 0, so leaving
  // the players list cannot depend on the death path or on a living master.
  world.destroy(p->owner());
  for (auto* k : u) world.destroy(k->owner());
  frames(1);
  for (auto* k : u) EXPECT_FALSE(in_list(gm->players, k));
  for (const auto& r : gm->players) EXPECT_TRUE(r) << "no gone creature stays listed";
}

TEST_F(summon_test, the_stepping_wielder_summons_again_one_interval_after_a_death) {
  player* p = nullptr;
  summon_arm& s = summoner(0, 1, &p, 1);
  frames(1);
  ASSERT_EQ(units().size(), 1u) << "the first cast needs nothing to fight";
  frames(60);
  ASSERT_EQ(units().size(), 1u) << "full: blocked";
  units()[0]->hp = 0;
  // A full list blocks the weapon, so the interval runs from the re-arm after the death, not from
  // the first cast: nothing after 0.9 s, one unit by 1.1 s.
  frames(45);  // the death, then 0.9 s
  EXPECT_TRUE(units().empty());
  frames(10);
  EXPECT_EQ(units().size(), 1u) << "one interval after the re-arm";
  EXPECT_EQ(s.living_summons(), 1);
}

TEST_F(summon_test, a_spirit_caster_with_a_target_in_range_calls_two_in_one_step) {
  enemy& e = spawn_enemy(0, {3, 0});
  player* p = nullptr;
  // With an interval of one second and room for five, the single frame below is the wielder's own
  // step; at one unit a cast, two units mean that it cast twice.
  summoner(0, 5, &p, 1);
  p->target = &e;
  frames(1);
  auto u = units();
  ASSERT_EQ(u.size(), 2u);
  for (player_summon* k : u) EXPECT_FALSE(k->can_find);
}

}  // namespace
