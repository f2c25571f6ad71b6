#include <gtest/gtest.h>

#include "battle_fixture.hpp"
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
    ADD_FAILURE() << "no base in players";
    return *static_cast<mainbase*>(nullptr);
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

// The base's fall stops the battle, shows the way back and takes the base off the player's side.
TEST_F(creature_battle, the_base_falls) {
  start_battle(1, 0);
  mainbase& b = base();
  EXPECT_EQ(b.id, 1);
  b.hp = -1;
  frames(1);
  EXPECT_FLOAT_EQ(speed(), 0);
  ASSERT_TRUE(manager().back_menu_button);
  EXPECT_TRUE(manager().back_menu_button->owner().active_in_hierarchy());
  EXPECT_TRUE(manager().players.empty());
}

}  // namespace
