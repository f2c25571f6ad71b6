// The special weapons in the real battle, from their templates: each soldier kind that carries one
// hurts an enemy next to it, the healer heals and the summoners' units join the fight.
#include <cmath>
#include <vector>

#include "../common/battle_fixture.hpp"
#include "combat/howitzer.hpp"
#include "combat/launcher.hpp"
#include "combat/player_summon.hpp"
#include "combat/ray_gun.hpp"
#include "combat/thunder_script.hpp"
#include "defense_ui/summon_solider_button.hpp"
#include "platform/line_renderer.hpp"
#include "scenes/classical_special_templates.hpp"

using platform::vec2;

namespace {

class special_battle_test : public battle_fixture {
 protected:
  void start() {
    start_battle(0, 0);
    // The battle's lists with the special weapons (the scene may have added them already).
    classical_special_templates::get().add_to(manager().arm_gameobjects, manager().launcher_gameobjects);
  }
  // A sturdy enemy that stands where it is put and never strikes back.
  creature& dummy(vec2 at) {
    creature* e = spawn_enemy(3, at, -1);
    frames(1);
    e->move_speed = 0;
    e->max_hp = e->hp = 5000;
    return *e;
  }
};

TEST_F(special_battle_test, every_special_weapon_soldier_hurts_the_enemy_next_to_it) {
  struct weapon_case {
    int weapon;
    int soldier;
    float seconds;
  } cases[] = {{5, 15, 2},  {26, 15, 2}, {10, 13, 3}, {21, 9, 3}, {11, 10, 4},
               {27, 10, 4}, {23, 14, 2}, {18, 11, 6}, {19, 11, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "weapon " << c.weapon);
    start();
    creature& e = dummy({8, 9});
    creature* s = spawn_soldier(c.soldier, c.weapon, {3, 9});
    frames(1);
    ASSERT_TRUE(s->now_arm);
    EXPECT_EQ(s->now_arm->id, c.weapon);
    seconds(c.seconds);
    EXPECT_LT(e.hp, 5000) << "the enemy was hurt";
    if (c.weapon == 18 || c.weapon == 19) {
      EXPECT_FALSE(world->find_objects_of_type<player_summon>().empty()) << "units were called";
    }
  }
}

TEST_F(special_battle_test, the_healer_mends_a_wounded_soldier_once_it_has_an_enemy_in_range) {
  start();
  dummy({8, 9});
  creature* healer = spawn_soldier(5, 13, {3, 9});
  creature* hurt = spawn_soldier(0, 24, {2, 8});
  frames(1);
  ASSERT_NE(healer, nullptr);
  hurt->hp = 10;
  seconds(2);
  EXPECT_GT(hurt->hp, 10);
}

TEST_F(special_battle_test, beams_and_chains_draw_their_lines) {
  start();
  dummy({8, 9});
  creature* beam = spawn_soldier(15, 5, {3, 9});
  creature* chain = spawn_soldier(14, 23, {4, 10});
  seconds(1);
  auto* r = dynamic_cast<ray_gun*>(beam->now_arm.get());
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->beam(), nullptr);
  EXPECT_TRUE(r->beam()->enabled());
  bool link_shown = false;
  for (thunder_script* t : world->find_objects_of_type<thunder_script>()) {
    link_shown = true;
    ASSERT_NE(t->lineRenderer, nullptr);
    EXPECT_EQ(t->lineRenderer->position_count(), t->PosSize + 2);
  }
  EXPECT_TRUE(link_shown);
  EXPECT_EQ(chain->now_arm->id, 23);
}

TEST_F(special_battle_test, the_first_heros_grenade_launcher_fires_shells_from_level_5) {
  struct level_case {
    int level;
    bool shells;
  } cases[] = {{4, false}, {5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    start_battle(0, c.level);
    creature& e = dummy({8, 9});
    spawn_soldier(10, 16, {0, 9});
    bool saw_shell = false, saw_plain = false;
    for (int i = 0; i < 60; ++i) {
      frames(1);
      for (launcher* l : world->find_objects_of_type<launcher>()) {
        if (l->is_object_pool) continue;
        if (dynamic_cast<howitzer*>(l)) saw_shell = true;
        else saw_plain = true;
      }
    }
    EXPECT_EQ(saw_shell, c.shells);
    EXPECT_EQ(saw_plain, !c.shells);
    seconds(2);
    EXPECT_LT(e.hp, 5000);
  }
}

// The battle's beam mask holds obstacles and attackers only: a soldier standing in the line
// neither stops a beam nor uses up its pierce, so a beam that may hit one creature still reaches
// the enemy behind the ally.
TEST_F(special_battle_test, a_beam_passes_an_ally_and_hits_the_enemy_behind_it) {
  start();
  creature& e = dummy({8, 9});
  creature* shooter = spawn_soldier(15, 5, {3, 9});
  creature* ally = spawn_soldier(0, 24, {5.5f, 9});
  frames(1);
  auto* r = dynamic_cast<ray_gun*>(shooter->now_arm.get());
  ASSERT_NE(r, nullptr);
  r->through_num = 0;  // the first creature hit takes the beam
  r->max_through = false;
  ally->now_arm->attack_range = 0;  // the ally only stands in the way
  ally->move_speed = 0;
  const float ally_hp = ally->hp;
  bool crossed = false;
  for (int i = 0; i < 50; ++i) {
    frames(1);
    const platform::vec2 a = ally->owner().position().xy();
    crossed = crossed || (r->beam()->enabled() && std::abs(a.y - 9) < 0.4f && a.x > 3.5f && a.x < 7.5f);
  }
  EXPECT_TRUE(crossed) << "the ally stood in the beam's line";
  EXPECT_LT(e.hp, 5000) << "the enemy behind the ally was hit";
  EXPECT_EQ(ally->hp, ally_hp) << "the ally is not hurt";
  EXPECT_EQ(ally->owner().layer, 9) << "its layer is its own";
}

// Every hero's battle can begin: the cheapest soldier its panel sells is within the gold every
// battle opens with (hero 3 once sold nothing under 40 against 20, and lost wave 1 with nobody).
TEST_F(special_battle_test, every_hero_sells_a_soldier_the_opening_gold_pays_for) {
  for (int hero = 0; hero < 4; ++hero) {
    SCOPED_TRACE(testing::Message() << "hero " << hero);
    start_battle(hero, 0);
    frames(1);
    int cheapest = 0;
    for (summon_solider_button* b : world->find_objects_of_type<summon_solider_button>())
      if (b->type_id == 1 && b->shown_price > 0 && (cheapest == 0 || b->shown_price < cheapest))
        cheapest = b->shown_price;
    ASSERT_GT(cheapest, 0) << "the panel sells something";
    EXPECT_LE(cheapest, manager().glod_coin);
  }
}

}  // namespace
