#include <gtest/gtest.h>

#include "../common/battle_fixture.hpp"
#include "combat/arm.hpp"
#include "combat/bomb_collision.hpp"

using platform::vec2;

namespace {

class weapon_battle : public battle_fixture {};

// Every weapon class of the soldiers, with the battle's own templates and tables: a soldier on open
// ground (no rock under the stones' way down either) hurts a heavy warrior (200 hp) standing 1.3 units
// away, well inside every range.
TEST_F(weapon_battle, each_weapon_class_hurts_an_enemy_with_the_scene_templates) {
  struct {
    int arm_id;
    const char* what;
    float seconds;
  } cases[] = {
      {0, "rifle (pooled bullets)", 2},
      {3, "shotgun", 2},
      {8, "rocket and its blast", 2},
      {9, "flamethrower", 2},
      {14, "fireball (base attack)", 2},
      {20, "plasma cannon (own projectile)", 2},
      {22, "stone rain", 9},
      {29, "war hammer", 2},
      {32, "shadow strike (leaps)", 2},
      {38, "colossus hammer", 3},
  };
  for (const auto& k : cases) {
    start_battle(0, 0);
    creature* s = spawn_soldier(0, k.arm_id, {-4, -9});
    creature* e = spawn_enemy(3, {-2.7f, -9});
    frames(1);
    ASSERT_TRUE(s->now_arm) << k.what;
    EXPECT_EQ(s->now_arm->id, k.arm_id);
    platform::object_ref<creature> foe = e;
    const float full = e->hp;
    bool blast = false;
    for (int i = 0; i < static_cast<int>(k.seconds * 50) && foe && foe->hp == full; ++i) {
      frames(1);
      blast = blast || world->find_object_of_type<bomb_collision>() != nullptr;
    }
    EXPECT_TRUE(!foe || foe->hp < full) << k.what << " never hurt the enemy";
    if (k.arm_id == 8) { EXPECT_TRUE(blast) << "the rocket made no blast"; }
  }
}

}  // namespace
