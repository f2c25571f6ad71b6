// The battle's pool of short-lived looks: impacts shown for their time, then hidden and shown again
// without new objects; a glow under a creature goes with it; without a pool an effect is made and
// destroyed as before.
#include "combat/effect_pool.hpp"

#include <gtest/gtest.h>

#include "../common/battle_fixture.hpp"
#include "combat/battle_port.hpp"
#include "platform/game_object.hpp"

using namespace platform;

namespace {

// Drives the pool through effect_pool::show in a running battle and reads the outcome from the
// pool's two counts, hidden effects in stock_count and visible ones in shown_count, and from the
// world's object count. Time moves by frames(n) at 0.02 s a frame, so a quarter-second effect is
// still up after 12 frames and gone after 13. The helpers look things up in the current battle, so
// each test calls start_battle first.
class effect_pool_test : public battle_fixture {
 protected:
  const object_template& impact() const {
    const object_template* t = battle_port::current().impact_template();
    EXPECT_NE(t, nullptr) << "the battle has an impact template";
    return *t;
  }
  effect_pool& pool() const {
    EXPECT_NE(effect_pool::instance, nullptr) << "the battle scene has an effect pool";
    return *effect_pool::instance;
  }
};

TEST_F(effect_pool_test, an_impact_shows_for_its_time_and_the_next_ones_reuse_the_hidden_ones) {
  start_battle();
  const int32_t stocked = pool().stock_count();
  EXPECT_EQ(stocked, pool().impacts_up_front) << "the impacts made up front wait hidden";
  // Counted with the stock already made, so any later growth is an object the pool had to add.
  const size_t objects = world->object_count();
  game_object& a = effect_pool::show(*world, impact(), {3, -2, 0}, 0.25f);
  EXPECT_TRUE(a.active_in_hierarchy());
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(a.position(), (vec3{3, -2, 0}));
  EXPECT_EQ(pool().shown_count(), 1);
  frames(12);  // 0.24 s
  EXPECT_TRUE(a.active_in_hierarchy()) << "still within its quarter second";
  frames(1);
  EXPECT_FALSE(a.active_in_hierarchy()) << "hidden once its time is up";
  EXPECT_EQ(pool().shown_count(), 0);
  // A burst as large as the stock and one more: only the one past the stock is made.
  for (int i = 0; i <= stocked; ++i) effect_pool::show(*world, impact(), {static_cast<float>(i % 7), 0, 0}, 0.25f);
  // The loop shows stocked + 1 effects; the first impact is back in the stock by then, so a single
  // new object is enough.
  EXPECT_EQ(world->object_count(), objects + 1);
  frames(13);
  EXPECT_EQ(pool().stock_count(), stocked + 1) << "every one of the burst came back";
}

TEST_F(effect_pool_test, a_glow_under_a_creature_moves_with_it_and_goes_if_the_creature_goes_first) {
  start_battle();
  creature* c = spawn_enemy(0, {-5, -8});
  frames(1);
  ASSERT_NE(c, nullptr);
  game_object& glow = effect_pool::show(*world, impact(), {}, 1.0f, &c->owner());
  EXPECT_EQ(glow.parent(), &c->owner());
  EXPECT_EQ(glow.position(), c->owner().position());
  // Taken while the glow is out of the stock: had it come back, the later count would be one
  // higher.
  const int32_t stocked = pool().stock_count();
  world->destroy(c->owner());
  // 1.2 s, longer than the glow's own second, so a return at the end of its time would be noticed
  // too.
  frames(60);
  EXPECT_EQ(pool().shown_count(), 0) << "the glow went with its creature";
  EXPECT_EQ(pool().stock_count(), stocked) << "and never came back to the stock";
  game_object& next = effect_pool::show(*world, impact(), {1, 1, 0}, 0.25f);
  EXPECT_TRUE(next.active_in_hierarchy()) << "the pool goes on showing effects";
}

TEST_F(effect_pool_test, without_a_pool_an_effect_is_made_and_destroyed_after_its_time) {
  start_battle();
  // The template comes from the battle port, not the pool, and is still needed once the pool is
  // gone.
  const object_template& t = impact();
  world->destroy(pool().owner());
  frames(1);
  ASSERT_EQ(effect_pool::instance, nullptr);
  game_object& fx = effect_pool::show(*world, t, {2, 2, 0}, 0.25f);
  // Copied while the effect lives: fx must not be read after its destruction, but the pair can
  // still be asked about.
  const uint32_t slot = fx.slot(), generation = fx.generation();
  EXPECT_TRUE(world->slot_alive(slot, generation));
  frames(14);
  EXPECT_FALSE(world->slot_alive(slot, generation)) << "destroyed after its quarter second";
}

}  // namespace
