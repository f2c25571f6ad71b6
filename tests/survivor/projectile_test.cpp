/*
 * Checks how shots fly, pierce, hit, end and return to their pool, and which talents and bosses
 * make further shots. Player shots come from the pool through shoot(), while boss shots are copied
 * from the boss's own launcher and set up by hand. The tests step the world to let shots move and
 * touch, then read health, damage numbers and the shots still in the scene. With crits switched
 * off the damage is exact, and tests that need a crit set its chance to 1.
 */
#include <box2d/b2_body.h>

#include "data/talent.hpp"
#include "platform/rigidbody2d.hpp"
#include "survivor/survivor_summon.hpp"
#include "survivor_fixture.hpp"

using platform::vec2;
using platform::vec3;
namespace talent = game_library::talent;

class projectile_test : public survivor_fixture {
 protected:
  void SetUp() override {
    survivor_fixture::SetUp();
    start_run();
    // Comes after start_run() because it writes to the weapon of the running game; a test that
    // reloads has to call both again.
    no_crit();
  }
  // A quiet boss whose projectile template the test uses.
  survivor_enemy& quiet_boss(int32_t kind, vec2 at) {
    auto& b = spawn(kind, at);
    // Puts the boss's next attack far out of reach, so the only boss shots in play are those the
    // test makes.
    b.attack_timer = -1e6f;
    return b;
  }
  // The attack of 40 is a marker: a hit on the player takes the boss's own attack, but the
  // fragments of a split inherit the 40. The caller must fill these fields before the next frame
  // moves the shot.
  launcher_survivor_mode& boss_shot(survivor_enemy& boss, vec2 at, float during = 2, float speed = 0) {
    auto* g = world.instantiate(*boss.launcher, vec3(at), 0);
    auto& l = *g->get_component<launcher_survivor_mode>();
    l.attacker = &boss;
    l.attack = 40;
    l.during = during;
    l.speed = speed;
    l.director = {1, 0};
    return l;
  }
  std::vector<launcher_survivor_mode*> fragments() {
    std::vector<launcher_survivor_mode*> out;
    for (auto* l : world.find_objects_of_type<launcher_survivor_mode>(true))
      if (l->owner().name.rfind("small_stone_launcher", 0) == 0) out.push_back(l);  // copies: _1, _2, ...
    return out;
  }
};

// Each monster passed changes the damage for the next: x 0.8 gives 100, 80, 64 and talent 1 makes
// it x 1.1, giving 100, 110, 121. A through count of 0 stops at the first monster; 5 gives the
// same numbers as 2 because only three monsters stand in the row. Their 1000 hp keep them alive to
// be read.
TEST_F(projectile_test, piercing_changes_the_damage_from_monster_to_monster) {
  struct pierce_case {
    int32_t through;
    bool talent_1;
    std::vector<int32_t> numbers;  // per monster in flight order; 0 = not hit
  };
  const pierce_case cases[] = {
      {0, false, {100, 0, 0}}, {2, false, {100, 80, 64}}, {2, true, {100, 110, 121}}, {5, false, {100, 80, 64}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("through " + std::to_string(c.through) + (c.talent_1 ? " with talent 1" : ""));
    reload();
    start_run();
    no_crit();
    player().player_deskill = c.talent_1 ? std::vector<int32_t>{talent::pierce_keeps_damage} : std::vector<int32_t>{};
    survivor_enemy* row[3];
    for (int i = 0; i < 3; ++i) {
      row[i] = &spawn(0, {3.0f + static_cast<float>(i), 0});
      row[i]->hp = 1000;
    }
    auto& shot = shoot({1.5f, 0}, {1, 0}, 100, c.through);
    int f = 0;
    for (; f < 60 && !shot.ended(); ++f) frames(1);
    // Read as soon as the shot ends, since the effect is gone a quarter of a second later.
    if (c.through == 0) {
      EXPECT_TRUE(shot.ended());
      EXPECT_NE(row[0]->owner().find_child("attack_effect"), nullptr) << "the hit effect sits on the monster hit";
    }
    // Brings each case to 60 frames in all, long enough for a shot to pass the whole row and for
    // the effect to vanish.
    frames(60 - f);
    for (size_t i = 0; i < 3; ++i) {
      const auto shown = pain_numbers_on(row[i]->owner());
      if (c.numbers[i] == 0) {
        EXPECT_TRUE(shown.empty()) << "monster " << i;
        EXPECT_EQ(row[i]->hp, 1000);
      } else {
        ASSERT_EQ(shown.size(), 1u) << "monster " << i;
        EXPECT_EQ(shown[0], c.numbers[i]) << "monster " << i;
      }
    }
    EXPECT_EQ(row[0]->owner().find_child("attack_effect"), nullptr) << "the hit effect lasts 0.25 s";
  }
}

// Children of the pool object are its stock. The first four shots find none and are created; each
// is back after 0.1 s of flight plus one second, within the 70 frames. Taking three from the stock
// of four then leaves one and creates nothing.
TEST_F(projectile_test, the_pool_grows_only_when_its_stock_is_empty) {
  auto* pool = ordinary_bullet_object_pool_survivor_mode::instance;
  EXPECT_EQ(pool->created(), 0);
  shoot({0, 10}, {0, 1}, 1, 0, 1, 0.1f);
  EXPECT_EQ(pool->created(), 1);
  for (int i = 0; i < 3; ++i) shoot({0, 10}, {0, 1}, 1, 0, 1, 0.1f);
  EXPECT_EQ(pool->created(), 4) << "a burst of three with an empty stock makes three";
  frames(70);
  EXPECT_EQ(pool->owner().child_count(), 4) << "ended projectiles are back in stock after a second";
  for (int i = 0; i < 3; ++i) shoot({0, 10}, {0, 1}, 1, 0, 1, 0.1f);
  EXPECT_EQ(pool->created(), 4);
  EXPECT_EQ(pool->owner().child_count(), 1);
}

TEST_F(projectile_test, an_ended_projectile_is_parked_out_of_play_until_it_returns) {
  auto& shot = shoot({0, 5}, {0, 1}, 1, 0, 1, 0.05f);
  // The flight of 0.05 s is over within four steps, while the one-second wait before the return
  // has barely begun.
  frames(4);
  EXPECT_TRUE(shot.ended());
  EXPECT_GT(platform::distance(shot.owner().position().xy(), player().owner().position().xy()), 99.0f);
  EXPECT_TRUE(shot.this_r->body()->IsEnabled()) << "the plain gun's parked shot keeps its body";
  frames(50);
  EXPECT_FALSE(shot.owner().active_self());
  EXPECT_EQ(shot.owner().parent(), &ordinary_bullet_object_pool_survivor_mode::instance->owner());
}

// Both shots stand still on top of a target of their own side, so they stay in contact for all
// five frames without hurting it or ending.
TEST_F(projectile_test, shots_ignore_their_own_side) {
  auto& boss = quiet_boss(4, {-15, -15});
  auto& m = spawn(0, {5, 5});
  m.hp = 1000;
  auto& enemy_shot = boss_shot(boss, {5, 5});
  const float full = player().hp;
  auto& own = shoot(player().owner().position().xy(), {0, 0}, 50, 0, 0);
  frames(5);
  EXPECT_EQ(m.hp, 1000) << "a monster shot passes monsters";
  EXPECT_FALSE(enemy_shot.ended());
  EXPECT_EQ(player().hp, full) << "a player shot passes the player";
  EXPECT_FALSE(own.ended());
}

TEST_F(projectile_test, a_monster_shot_hurts_by_its_monster_attack) {
  auto& boss = quiet_boss(4, {-15, -15});
  const float full = player().hp;
  auto& shot = boss_shot(boss, player().owner().position().xy());
  // The shot is destroyed during the frames below, so a plain reference to it would dangle; this
  // one can be tested and turns empty.
  platform::object_ref<platform::game_object> ref = &shot.owner();
  frames(2);
  EXPECT_FLOAT_EQ(player().hp, full - boss.attack);
  // Makes sure the check above can tell the boss's attack from the shot's own 40.
  EXPECT_NE(boss.attack, 40);
  EXPECT_FALSE(ref) << "a boss shot is destroyed when it stops";
  EXPECT_TRUE(fragments().empty()) << "only the third boss's shots split";
}

TEST_F(projectile_test, third_boss_shots_split_in_four_whenever_they_end) {
  auto& lord = quiet_boss(6, {-15, 15});
  auto check_split = [&](const char* how) {
    SCOPED_TRACE(how);
    auto parts = fragments();
    // Leaves only this lambda when it fails; the test itself goes on.
    ASSERT_EQ(parts.size(), 4u);
    const vec2 dirs[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(parts[i]->director.x, dirs[i].x, 1e-5f);
      EXPECT_NEAR(parts[i]->director.y, dirs[i].y, 1e-5f);
      EXPECT_EQ(parts[i]->attack, 40);
      EXPECT_EQ(parts[i]->speed, 7);
      // The flag is off in the pieces, which ends the chain after one split.
      EXPECT_FALSE(parts[i]->is_fenlie);
      EXPECT_EQ(parts[i]->attacker.get(), &lord);
      EXPECT_EQ(parts[i]->launcher_from, game_library::creature_team::enemy);
    }
    frames(200);  // the fragments run out and do not split again
    EXPECT_TRUE(fragments().empty());
  };
  boss_shot(lord, {10, 10}, 0.05f);
  frames(5);
  check_split("by running out");
  // Puts the timer far past the 75 steps of protection, so the shot is sure to land.
  player().wudi_timer = 1000;
  boss_shot(lord, player().owner().position().xy());
  frames(1);
  check_split("by a stopping hit");
}

TEST_F(projectile_test, no_fragments_while_the_scene_is_torn_down) {
  auto& lord = quiet_boss(6, {-15, 15});
  auto& shot = boss_shot(lord, {10, 10});
  frames(1);
  // Torn down first, while its boss and the run manager still stand.
  lord.owner().set_sibling_index(0);
  // Moved to the front after the boss, so the order is shot, then boss.
  shot.owner().set_sibling_index(0);
  reload();
  EXPECT_TRUE(fragments().empty());
}

// No frame runs between the hits, so the burn takes no health and the sums stay exact. The second
// hit is 50 x 2.5 for the crit x 1.2 for the monster's zengshang = 150.
TEST_F(projectile_test, the_damage_routine_applies_crit_burn_and_the_aura) {
  auto& m = spawn(0, {6, 6});
  m.hp = 1000;
  player().player_deskill = {talent::crit_or_nothing, talent::burning_hits};
  player().pain_enemy(m, 50);
  manager->read_hits();  // the numbers come after the step
  EXPECT_EQ(m.hp, 1000) << "with talent 4 a plain hit deals nothing";
  EXPECT_TRUE(m.is_burn) << "but still lights the burn";
  EXPECT_TRUE(hud->last_pain_nums.empty()) << "and shows no number";
  arm().crit_pro = 1;
  m.zengshang = 0.2f;
  player().pain_enemy(m, 50);
  manager->read_hits();
  EXPECT_FLOAT_EQ(m.hp, 1000 - 50 * 2.5f * 1.2f);
  EXPECT_EQ(hud->last_pain_nums.back().pain, 150);
  EXPECT_TRUE(hud->last_pain_nums.back().is_crit);
}

TEST_F(projectile_test, talent_0_fans_three_shots_around_the_aim_on_some_crits) {
  auto& m = spawn(0, {6, 6});
  m.hp = 1e6f;
  arm().crit_pro = 1;
  player().player_deskill = {talent::crit_fan_shot};
  input().mouse_position = {1460, 540};  // 5 units right of the player
  // With no frame in between, every shot fired is still at its start and can be counted. The limit
  // of 60 shots allows for fewer than 20 fans out of 40 crits, where one in five would give 8.
  for (int i = 0; i < 40; ++i) player().pain_enemy(m, 1);
  auto shots = all<launcher_survivor_mode>();
  ASSERT_GT(shots.size(), 0u);
  EXPECT_EQ(shots.size() % 3, 0u);
  EXPECT_LT(shots.size(), 40u * 3 / 2) << "about one crit in five";
  const float turns[3] = {-15, 0, 15};
  for (size_t i = 0; i < 3; ++i) {
    const vec2 want = platform::rotate_degrees({1, 0}, turns[i]);
    EXPECT_NEAR(shots[i]->director.x, want.x, 1e-4f);
    EXPECT_NEAR(shots[i]->director.y, want.y, 1e-4f);
    EXPECT_FLOAT_EQ(shots[i]->attack, arm().final_attack());
  }
}

TEST_F(projectile_test, talent_2_bursts_a_dying_monster_into_three_shots) {
  player().player_deskill = {talent::death_burst};
  spawn(0, {6, 6}).hp = 0;
  frames(1);
  auto shots = all<launcher_survivor_mode>();
  ASSERT_EQ(shots.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(shots[i]->attack, 0.2f * arm().final_attack());
    // The tolerance covers one step of 0.02 s that may already have been taken off.
    EXPECT_NEAR(shots[i]->during, 0.3f, 0.021f);
    const float a = platform::signed_angle(shots[i]->director);
    const float b = platform::signed_angle(shots[(i + 1) % 3]->director);
    // The first direction is free, so only the gaps are checked. A turn past 180 degrees comes out
    // negative: from 170 to -70 is -240, and adding 360 gives 120.
    float gap = b - a;
    while (gap < 0) gap += 360;
    EXPECT_NEAR(gap, 120, 1e-2f);
  }
}

TEST_F(projectile_test, talent_48_shots_send_experience_flying) {
  for (bool held : {false, true}) {
    reload();
    start_run();
    if (held) player().player_deskill = {talent::experience_pull};
    // Lies outside the pickup circle, so only the shot resting on it can set it moving; the pass
    // without the talent proves that.
    auto* point = world.instantiate(*manager->exp_point, {0, 8, 0}, 0);
    shoot({0, 8}, {0, 0}, 1, 0, 0);
    frames(2);
    EXPECT_EQ(point->get_component<exp_point>()->is_run, held);
  }
}

TEST_F(projectile_test, talent_23_may_call_a_spider_only_for_a_kill_below_zero) {
  // The counts are static and outlive a scene, so an earlier test's summons could otherwise affect
  // this one.
  survivor_summon::reset_run_counts();
  player().player_deskill = {talent::spider_nest, talent::spider_chance_up};
  auto& m = spawn(0, {6, 6});
  for (int i = 0; i < 20; ++i) {
    m.hp = 10;
    player().pain_enemy(m, 10);  // exactly 0: dead, but no roll
  }
  EXPECT_TRUE(all<survivor_summon>().empty());
  for (int i = 0; i < 5; ++i) {
    // 5 - 10 = -5 is below zero, so each of these five kills may call a spider. Health is written
    // back before every hit and no frame runs, so one monster serves for them all.
    m.hp = 5;
    player().pain_enemy(m, 10);
  }
  const size_t called = all<survivor_summon>().size();
  EXPECT_GT(called, 0u);
  EXPECT_LE(called, 5u);
  for (auto* s : all<survivor_summon>()) EXPECT_EQ(s->id, 0);
}
