#include <box2d/b2_body.h>
#include <algorithm>

#include <cmath>

#include "combat/thunder_script.hpp"
#include "data/talent.hpp"
#include "platform/line_renderer.hpp"
#include "platform/rigidbody2d.hpp"
#include "survivor/survivor_special_arm.hpp"
#include "survivor_combat/survivor_blast_shell.hpp"
#include "survivor_combat/survivor_combat_arm.hpp"
#include "survivor_fixture.hpp"

using game_library::survivor_mode_arm_type;
using platform::vec2;
namespace talent = game_library::talent;

// Weapons 5 to 12 in a run: one monster row, auto-aim, no critical hits; each test fires one shot
// through the gun (so aim, magazine and interval are the gun's) and reads the monsters' health.
class combat_arm_test : public survivor_fixture {
 protected:
  static constexpr float full_hp = 1000;

  void begin(survivor_mode_arm_type w) {
    hud->is_auto_attack = true;
    start_run(0, w);
    no_crit();
  }
  survivor_combat_arm& special() { return *arm().owner().get_component<survivor_combat_arm>(); }
  survivor_enemy& monster(vec2 at) {
    survivor_enemy& e = spawn(0, at);
    e.hp = full_hp;
    return e;
  }
  float lost(const survivor_enemy& e) const { return full_hp - e.hp; }
  // Holds the fire input until the magazine loses a round, then lets go.
  void one_shot(int limit = 100) {
    const int32_t before = arm().now_bullet_num;
    input().mouse_held[0] = true;
    for (int i = 0; i < limit && arm().now_bullet_num == before; ++i) frames(1);
    input().mouse_held[0] = false;
    ASSERT_LT(arm().now_bullet_num, before) << "no shot within " << limit << " frames";
  }
};

// Each new weapon, held on one monster for two seconds, hurts it and spends rounds; only the heavy
// gun and the shotgun fire the plain pooled bullets.
TEST_F(combat_arm_test, every_new_weapon_hurts_the_monster_it_aims_at) {
  for (int w = 5; w <= 12; ++w) {
    reload();
    begin(static_cast<survivor_mode_arm_type>(w));
    survivor_enemy& target = monster({4, 0.5f});
    const int32_t full = arm().now_bullet_num;
    input().mouse_held[0] = true;
    frames(100);
    input().mouse_held[0] = false;
    EXPECT_EQ(arm().id, w);
    EXPECT_GT(lost(target), 0) << "weapon " << w;
    EXPECT_TRUE(arm().now_bullet_num < full || !arm().can_change_bullet) << "weapon " << w << " spent nothing";
    const bool bullets = w == 5 || w == 8;
    EXPECT_EQ(ordinary_bullet_object_pool_survivor_mode::instance->created() > 0, bullets) << "weapon " << w;
  }
}

// A beam passes as many monsters as its pierce allows and stops at the next one; each one passed
// weakens it by a fifth (by a tenth more with talent 1). The lightning's jumps follow the same rule.
TEST_F(combat_arm_test, beams_and_lightning_pass_their_pierce_and_weaken_per_monster) {
  struct pass_case {
    survivor_mode_arm_type weapon;
    int32_t through;
    bool keeps_damage;
    int hit;  // monsters of the row of five that are hurt
  };
  const pass_case cases[] = {
      {survivor_mode_arm_type::laser_rifle, 2, false, 3},    {survivor_mode_arm_type::laser_rifle, 0, false, 1},
      {survivor_mode_arm_type::laser_pistol, 10, true, 5},   {survivor_mode_arm_type::chain_lightning, 3, false, 4},
      {survivor_mode_arm_type::chain_lightning, 1, true, 2},
  };
  for (const pass_case& c : cases) {
    reload();
    begin(c.weapon);
    arm().through_num = c.through;
    arm().stability = 0;
    arm().during_time = 2;  // reach to spare
    if (c.keeps_damage) player().player_deskill.push_back(talent::pierce_keeps_damage);
    std::vector<survivor_enemy*> row;
    // On the weapon's height, so the aim at the first one runs along the row.
    const float y = arm().owner().position().y;
    for (int i = 0; i < 5; ++i) row.push_back(&monster({2.0f + 1.5f * static_cast<float>(i), y}));
    one_shot();
    const float d = arm().final_attack();
    const float step = c.keeps_damage ? 1.1f : 0.8f;
    float expect = d;
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(lost(*row[static_cast<size_t>(i)]), i < c.hit ? expect : 0, 0.01f)
          << static_cast<int>(c.weapon) << " through " << c.through << " monster " << i;
      expect *= step;
    }
  }
}

// The lightning jumps no farther than its jump range, and never back to a monster it struck.
TEST_F(combat_arm_test, lightning_stops_where_the_next_monster_is_out_of_jump_range) {
  begin(survivor_mode_arm_type::chain_lightning);
  arm().through_num = 5;
  survivor_enemy& first = monster({3, 0});
  survivor_enemy& second = monster({3 + special().jump_range - 0.5f, 0});
  survivor_enemy& far = monster({3 + 2 * special().jump_range + 0.5f, 0});
  one_shot();
  EXPECT_GT(lost(first), 0);
  EXPECT_GT(lost(second), 0);
  EXPECT_EQ(lost(far), 0);
  ASSERT_EQ(special().last_hits().size(), 2u) << "each monster once";
  size_t shown = 0;
  for (auto& l : special().links) shown += l && l->owner().active_self();
  EXPECT_EQ(shown, 2u) << "a link to each monster struck";
  frames(20);
  shown = 0;
  for (auto& l : special().links) shown += l && l->owner().active_self();
  EXPECT_EQ(shown, 0u) << "the links go out after the shot";
}

// The flame hurts and lights what stands in its cone and nothing behind or beside the player.
TEST_F(combat_arm_test, the_flame_burns_the_cone_in_front_only) {
  begin(survivor_mode_arm_type::flamethrower);
  survivor_enemy& front = monster({2.5f, 0});
  survivor_enemy& edge = monster({2.5f, 0.8f});
  survivor_enemy& behind = monster({-2.5f, 0});
  survivor_enemy& beside = monster({0.3f, 3.0f});
  one_shot();
  for (survivor_enemy* e : {&front, &edge}) {
    EXPECT_NEAR(lost(*e), arm().final_attack(), 0.01f);
    EXPECT_TRUE(e->is_burn);
  }
  for (survivor_enemy* e : {&behind, &beside}) {
    EXPECT_EQ(lost(*e), 0);
    EXPECT_FALSE(e->is_burn);
  }
  EXPECT_TRUE(special().effect->active_self()) << "the cone is shown";
}

// A grenade flies its arc to the aim point and bursts there, hurting everything within the blast
// and nothing outside it; nothing is hurt while it is in the air.
TEST_F(combat_arm_test, a_grenade_bursts_at_the_aim_point_after_its_flight) {
  begin(survivor_mode_arm_type::grenade_launcher);
  arm().stability = 0;
  survivor_enemy& aimed = monster({6, 0});
  survivor_enemy& near = monster({6, special().burst_radius - 0.3f});
  survivor_enemy& out = monster({6, special().burst_radius + 1.0f});
  one_shot();
  ASSERT_EQ(special().shells.size(), 1u);
  survivor_blast_shell& shell = *special().shells[0];
  EXPECT_GT(shell.flight_time, 0.2f);
  frames(3);
  EXPECT_GT(shell.owner().child(0)->local_position().y, 0) << "the ball rises above its shadow";
  EXPECT_EQ(lost(aimed), 0) << "still in the air";
  frames(static_cast<int>(shell.flight_time / 0.02f) + 2);
  EXPECT_NEAR(shell.owner().position().x, 6, 0.05f);
  EXPECT_NEAR(lost(aimed), arm().final_attack(), 0.01f);
  EXPECT_NEAR(lost(near), arm().final_attack(), 0.01f);
  EXPECT_EQ(lost(out), 0);
  EXPECT_FALSE(aimed.is_burn) << "a grenade does not burn";
  frames(30);
  EXPECT_FALSE(shell.busy()) << "back in the weapon's stock";
  one_shot(200);
  EXPECT_EQ(special().shells.size(), 1u) << "the same shell is thrown again";
}

// A fireball bursts on the first monster it meets and sets the blast's monsters burning.
TEST_F(combat_arm_test, a_fireball_bursts_on_the_first_monster_and_burns) {
  begin(survivor_mode_arm_type::fireball);
  arm().stability = 0;
  survivor_enemy& first = monster({4, 0});
  survivor_enemy& next = monster({4.8f, 0});
  survivor_enemy& far = monster({9, 0});
  one_shot();
  frames(60);
  EXPECT_NEAR(lost(first), arm().final_attack(), 0.01f);
  EXPECT_GE(lost(next), arm().final_attack() - 0.01f);
  EXPECT_TRUE(first.is_burn);
  EXPECT_TRUE(next.is_burn);
  EXPECT_EQ(lost(far), 0) << "it stopped at the first";
}

// The shotgun fires its fan of pellets, as wide as twice the spread, for one round.
TEST_F(combat_arm_test, the_shotgun_fires_a_fan_for_one_round) {
  begin(survivor_mode_arm_type::shotgun);
  monster({5, 0});
  const int32_t before = arm().now_bullet_num;
  one_shot();
  EXPECT_EQ(arm().now_bullet_num, before - 1);
  std::vector<float> angles;
  for (auto* l : all<launcher_survivor_mode>())
    if (l->owner().active_self()) angles.push_back(std::atan2(l->director.y, l->director.x) * 180 / 3.14159265f);
  ASSERT_EQ(angles.size(), static_cast<size_t>(special().pellet_num));
  const auto [lo, hi] = std::minmax_element(angles.begin(), angles.end());
  EXPECT_NEAR(*hi - *lo, 2 * arm().final_stability(), 0.5f);
}

// The heavy gun's spread starts at a fifth and grows to all of it while it fires; it cools when
// the fire stops.
TEST_F(combat_arm_test, the_heavy_gun_spreads_more_the_longer_it_fires) {
  begin(survivor_mode_arm_type::heavy_machine_gun);
  monster({6, 0}).hp = 1e9f;
  EXPECT_EQ(special().heat, 0);
  one_shot();
  EXPECT_NEAR(special().heat, special().heat_per_shot, 1e-5f);
  input().mouse_held[0] = true;
  frames(100);
  input().mouse_held[0] = false;
  EXPECT_FLOAT_EQ(special().heat, 1);
  frames(static_cast<int>(special().cool_time / 0.02f) + 2);
  EXPECT_EQ(special().heat, 0);
}

// Talents that would change nothing on a weapon are not offered with it; the plain guns are
// offered everything.
TEST_F(combat_arm_test, talents_that_cannot_apply_are_not_offered) {
  struct offer_case {
    survivor_mode_arm_type weapon;
    std::vector<int32_t> never;
  };
  const offer_case cases[] = {
      {survivor_mode_arm_type::Pistol, {}},
      {survivor_mode_arm_type::flamethrower,
       {talent::pierce_keeps_damage, talent::armor_piercer, talent::big_bullets, talent::experience_pull}},
      {survivor_mode_arm_type::grenade_launcher,
       {talent::pierce_keeps_damage, talent::armor_piercer, talent::experience_pull}},
      {survivor_mode_arm_type::laser_rifle, {talent::big_bullets, talent::experience_pull}},
      {survivor_mode_arm_type::chain_lightning, {talent::big_bullets, talent::experience_pull}},
      {survivor_mode_arm_type::shotgun, {}},
  };
  for (const offer_case& c : cases) {
    reload();
    begin(c.weapon);
    hud->deskill_pool.clear();
    hud->deskill_start();
    for (int32_t id = 0; id <= talent::experience_pull; ++id) {
      const bool never = std::find(c.never.begin(), c.never.end(), id) != c.never.end();
      const bool pooled = std::find(hud->deskill_pool.begin(), hud->deskill_pool.end(), id) != hud->deskill_pool.end();
      EXPECT_EQ(arm().talent_applies(id), !never) << static_cast<int>(c.weapon) << " talent " << id;
      if (never) { EXPECT_FALSE(pooled) << static_cast<int>(c.weapon) << " offers talent " << id; }
    }
  }
}

// By hand the new weapons go where the player points, whatever monster is nearest: the mouse gives
// a point (the grenade lands on it), the phone's right stick only a direction (the grenade flies
// its full reach, the beam and the lightning along it).
TEST_F(combat_arm_test, manual_aim_by_mouse_and_stick_leads_every_weapon) {
  struct aim_case {
    survivor_mode_arm_type weapon;
    bool stick;
  };
  const aim_case cases[] = {
      {survivor_mode_arm_type::laser_rifle, false},      {survivor_mode_arm_type::laser_rifle, true},
      {survivor_mode_arm_type::chain_lightning, false},  {survivor_mode_arm_type::chain_lightning, true},
      {survivor_mode_arm_type::grenade_launcher, false}, {survivor_mode_arm_type::grenade_launcher, true},
      {survivor_mode_arm_type::flamethrower, true},
  };
  for (const aim_case& c : cases) {
    reload();
    start_run(0, c.weapon);
    no_crit();
    hud->is_auto_attack = false;
    arm().stability = 0;
    arm().through_num = 0;                          // no jump on to the other monster
    survivor_enemy& nearest = monster({-2.5f, 0});  // the one auto-aim would take
    survivor_enemy& pointed = monster({0.5f, 3.0f});
    input().android = c.stick;
    if (c.stick) {
      hud->right_handle->direction = vec2{0.5f, 3.0f - arm().owner().position().y}.normalized();
    } else {
      input().mouse_position = {1010, 840};  // the world point (0.5, 3): 100 pixels a unit from the centre
    }
    const int32_t before = arm().now_bullet_num;
    if (!c.stick) input().mouse_held[0] = true;
    for (int i = 0; i < 100 && arm().now_bullet_num == before; ++i) frames(1);
    input().mouse_held[0] = false;
    if (c.stick) hud->right_handle->direction = {};
    ASSERT_LT(arm().now_bullet_num, before) << static_cast<int>(c.weapon) << (c.stick ? " stick" : " mouse");
    frames(60);  // a grenade lands
    EXPECT_EQ(lost(nearest), 0) << static_cast<int>(c.weapon) << (c.stick ? " stick" : " mouse");
    const bool reaches_past = c.stick && c.weapon == survivor_mode_arm_type::grenade_launcher;
    EXPECT_EQ(lost(pointed) > 0, !reaches_past) << static_cast<int>(c.weapon) << (c.stick ? " stick" : " mouse");
  }
}

// Talent 0's fan after a critical hit fires the weapon's own shot, three times, 15 degrees apart
// around the aim: pellets, beams, shells, flames and lightning, never the plain gun's bullets
// (only the heavy gun fires those), and none of it spends a round.
TEST_F(combat_arm_test, the_critical_fan_fires_the_weapons_own_shots) {
  struct fan_case {
    survivor_mode_arm_type weapon;
    int bullets;  // plain pooled bullets the fan makes: 0, or shots times pellets
  };
  const fan_case cases[] = {
      {survivor_mode_arm_type::heavy_machine_gun, 3}, {survivor_mode_arm_type::flamethrower, 0},
      {survivor_mode_arm_type::grenade_launcher, 0},  {survivor_mode_arm_type::shotgun, -1},
      {survivor_mode_arm_type::laser_rifle, 0},       {survivor_mode_arm_type::laser_pistol, 0},
      {survivor_mode_arm_type::fireball, 0},          {survivor_mode_arm_type::chain_lightning, 0},
  };
  for (const fan_case& c : cases) {
    reload();
    start_run(0, c.weapon);
    no_crit();
    hud->is_auto_attack = false;
    arm().stability = 0;
    arm().through_num = 0;
    arm().during_time = 2;
    const vec2 here = player().owner().position().xy();
    input().mouse_position = {960 + 100 * (4 + here.x), 540 + 100 * here.y};  // the aim: 4 units right of the player
    std::vector<survivor_enemy*> fan;
    for (float a : {-15.0f, 0.0f, 15.0f}) fan.push_back(&monster(here + platform::rotate_degrees(vec2{4, 0}, a)));
    const int32_t rounds = arm().now_bullet_num;
    player().fire_crit_fan();
    frames(60);
    const int expected = c.bullets >= 0 ? c.bullets : 3 * special().pellet_num;
    EXPECT_EQ(ordinary_bullet_object_pool_survivor_mode::instance->created(), expected) << static_cast<int>(c.weapon);
    for (size_t i = 0; i < fan.size(); ++i) EXPECT_GT(lost(*fan[i]), 0) << static_cast<int>(c.weapon) << " shot " << i;
    EXPECT_EQ(arm().now_bullet_num, rounds) << static_cast<int>(c.weapon);
  }
}

// A stopped pellet waits for the pool out of the broad phase (its body off) and flies again when it
// is fired next; the plain gun's parked shots keep their bodies.
TEST_F(combat_arm_test, stopped_pellets_wait_with_their_bodies_off_and_fly_again) {
  begin(survivor_mode_arm_type::shotgun);
  monster({3, 0});
  one_shot();
  std::vector<launcher_survivor_mode*> parked;
  for (int i = 0; i < 100 && parked.empty(); ++i) {
    frames(1);
    for (auto* l : all<launcher_survivor_mode>())
      if (l->owner().active_self() && l->ended()) parked.push_back(l);
  }
  ASSERT_FALSE(parked.empty());
  for (auto* l : parked) {
    EXPECT_TRUE(l->park_body_off);
    ASSERT_NE(l->this_r->body(), nullptr);
    EXPECT_FALSE(l->this_r->body()->IsEnabled()) << l->owner().path();
  }
  frames(60);  // back in the pool
  EXPECT_FALSE(parked[0]->owner().active_self());
  one_shot();
  frames(2);
  int flying = 0;
  for (auto* l : all<launcher_survivor_mode>())
    if (l->owner().active_self() && !l->ended()) {
      ++flying;
      EXPECT_TRUE(l->this_r->body()->IsEnabled());
      EXPECT_GT(l->this_r->velocity().magnitude(), 0.5f * l->speed);
    }
  EXPECT_GT(flying, 0);
}
