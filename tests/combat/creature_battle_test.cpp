#include <gtest/gtest.h>

#include <stdexcept>

#include "../common/battle_fixture.hpp"
#include "combat/arm.hpp"
#include "combat/enemy.hpp"
#include "combat/mainbase.hpp"
#include "combat/player.hpp"
#include "platform/collider2d.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_button.hpp"

using platform::vec2;

namespace {

class creature_battle : public battle_fixture {
 protected:
  mainbase& base() {
    for (auto& r : manager().players)
      if (auto* b = dynamic_cast<mainbase*>(r.get())) return *b;
    throw std::runtime_error("no base in players");  // the test fails with this line
  }
  bool listed(const std::vector<platform::object_ref<creature>>& l, const creature* c) {
    for (auto& r : l)
      if (r.get() == c) return true;
    return false;
  }
};

// In the real battle a rifleman finds a zombie, shoots it dead and the battle pays its reward;
// the zombie leaves `enemys` and its object is gone.
TEST_F(creature_battle, a_soldier_kills_an_enemy) {
  start_battle(0, 0);
  auto* s = spawn_soldier(0, 24, {-8, -8});
  auto* e = spawn_enemy(0, {2, -8});
  frames(1);
  platform::object_ref<creature> zombie = e;
  const int32_t gold = manager().glod_coin;
  const int32_t reward = static_cast<enemy*>(e)->reward_money;
  ASSERT_TRUE(listed(manager().enemys, e));
  seconds(15);
  EXPECT_FALSE(zombie);
  EXPECT_FALSE(listed(manager().enemys, e));
  EXPECT_GE(manager().glod_coin, gold + reward);
  EXPECT_TRUE(listed(manager().players, s));
}

// An enemy that reaches the base and hurts it becomes the defenders' first choice.
TEST_F(creature_battle, an_enemy_at_the_base_is_marked) {
  start_battle(0, 0);
  mainbase& b = base();
  const float full = b.hp;
  EXPECT_FLOAT_EQ(full, 200);
  auto* e = spawn_enemy(0, {-5, -3});
  seconds(12);
  EXPECT_LT(b.hp, full);
  EXPECT_EQ(e->find_rank, 3);
}

// The stalker far from its target is invisible, cannot be touched and is never chosen.
TEST_F(creature_battle, the_stalker_hides) {
  start_battle(0, 0);
  auto* stalker = spawn_enemy(1, {-16, 8});
  auto* s = spawn_soldier(0, 24, {16, -2});
  seconds(0.3f);
  EXPECT_FALSE(stalker->can_find);
  EXPECT_FLOAT_EQ(stalker->owner().get_component<platform::sprite_renderer>()->tint.a, 0);
  for (const auto& c : stalker->owner().components())
    if (auto* col = dynamic_cast<platform::collider2d*>(c.get()); col && !col->is_trigger) {
      EXPECT_FALSE(col->enabled());
    }
  EXPECT_NE(s->target.get(), stalker);
}

// A melee enemy that reaches the base hurts it, whether its swing leaps onto the base (the stalker's
// dagger, the shadow strike) or reaches out from the wielder (the colossus hammer, doubled). The base's
// body is static and every enemy stands still beside it while it swings.
TEST_F(creature_battle, a_melee_enemy_beside_the_base_hurts_it) {
  struct {
    int enemy_id;
    int arm_id;
    const char* what;
  } cases[] = {
      {1, 12, "stalker with the shadow dagger"},
      {1, 32, "stalker with the shadow strike"},
      {4, 38, "colossus with its hammer"},
  };
  for (const auto& k : cases) {
    start_battle(0, 0);
    mainbase& b = base();
    const float full = b.hp;
    creature* e = spawn_enemy(k.enemy_id, {-3.5f, -1}, k.arm_id);
    frames(1);
    ASSERT_TRUE(e->now_arm) << k.what;
    ASSERT_EQ(e->now_arm->id, k.arm_id) << k.what;
    platform::object_ref<creature> foe = e;
    for (int i = 0; i < 8 * 50 && b.hp == full && foe; ++i) frames(1);
    ASSERT_TRUE(foe) << k.what << " died before it reached the base";
    EXPECT_EQ(foe->target.get(), &b) << k.what;
    EXPECT_LT(b.hp, full) << k.what << " stood by the base for 8 s and never hurt it";
  }
}

// The stalker's dagger still strikes a soldier, and more than once: every swing leaps onto it again.
// The soldier carries no weapon, so the stalker lives through the whole test.
TEST_F(creature_battle, the_stalker_strikes_a_soldier_again_and_again) {
  start_battle(0, 0);
  creature* s = spawn_soldier(12, -1, {-16, 8});
  platform::object_ref<creature> stalker = spawn_enemy(1, {-13.5f, 8});
  frames(1);
  s->hp = 1000;
  int hits = 0;
  float last = s->hp;
  for (int i = 0; i < 4 * 50; ++i) {
    frames(1);
    if (s->hp < last) ++hits;
    last = s->hp;
  }
  ASSERT_TRUE(stalker);
  EXPECT_EQ(stalker->target.get(), s);
  EXPECT_GE(hits, 2) << "the stalker hit the soldier " << hits << " times in 4 s";
}

// The base's fall stops the battle, shows the way back and takes the base off the player's side.
TEST_F(creature_battle, the_base_falls) {
  start_battle(1, 0);
  mainbase& b = base();
  EXPECT_EQ(b.id, 1);
  b.hp = -1;
  frames(1);
  EXPECT_FLOAT_EQ(speed(), 0);
  ASSERT_TRUE(hud().back_menu_button);
  EXPECT_TRUE(hud().back_menu_button->owner().active_in_hierarchy());
  EXPECT_TRUE(manager().players.empty());
}

}  // namespace
