// The battle's floating damage numbers, read from the step's hit records: a hit shows its damage over
// what it struck, hits on one creature within a quarter second add up in one number, later ones
// stand beside it, numbers are reused once their half second is over, a critical one is red, and
// nothing floats with the settings' switch off. Soldiers firing at the room's dummy show them too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/battle_fixture.hpp"
#include "combat/pain_model.hpp"
#include "defense_ui/battle_pain_num.hpp"
#include "defense_ui/battle_pain_nums.hpp"
#include "save/game_settings.hpp"

using namespace platform;

namespace {

class battle_pain_num_test : public battle_fixture {
 protected:
  battle_pain_nums& nums() const { return *world->find_object_of_type<battle_pain_nums>(true); }
  // The numbers on screen now: their texts, in the order they were made.
  std::vector<battle_pain_num*> shown() const {
    std::vector<battle_pain_num*> out;
    for (auto* n : world->find_objects_of_type<battle_pain_num>())
      if (n->showing()) out.push_back(n);
    return out;
  }
  static std::string text_of(const battle_pain_num& n) { return n.owner().get_component<ui_text>()->text; }
  // A hit as the damage routine records it, read at the end of the step.
  void hit(creature& target, float amount, bool crit = false) {
    manager().record_hit({&target.owner(), amount, crit, {}, battle_hit::hp_damage});
    frames(1);
  }
  creature& target() {
    creature* e = spawn_enemy(3, {-5, -8});
    frames(1);
    return *e;
  }
};

TEST_F(battle_pain_num_test, a_hit_floats_its_damage_and_hits_within_a_quarter_second_add_up) {
  start_battle();
  creature& e = target();
  hit(e, 12.4f);
  ASSERT_EQ(shown().size(), 1u);
  battle_pain_num* first = shown()[0];
  EXPECT_EQ(text_of(*first), "12");
  EXPECT_EQ(first->target.get(), &e.owner());
  EXPECT_TRUE(first->owner().get_component<ui_text>()->outline) << "outlined over the field";
  frames(5);  // 0.1 s later
  hit(e, 7.6f);
  ASSERT_EQ(shown().size(), 1u) << "merged into the same number";
  EXPECT_EQ(text_of(*first), "20");
  frames(14);  // 0.3 s after the last hit
  hit(e, 5);
  ASSERT_EQ(shown().size(), 2u) << "a later hit stands beside it";
  EXPECT_NE(shown()[1]->offset.x, shown()[0]->offset.x);
  // A critical hit on another creature is red.
  creature& other = *spawn_enemy(0, {8, 9});
  frames(1);
  hit(other, 30, true);
  battle_pain_num* crit = shown().back();
  EXPECT_TRUE(crit->is_crit);
  EXPECT_GT(crit->owner().get_component<ui_text>()->tint.r, 0.9f);
  EXPECT_LT(crit->owner().get_component<ui_text>()->tint.g, 0.5f);
  // Half a second on, every number is done; the next hit reuses one of them.
  frames(40);
  EXPECT_TRUE(shown().empty());
  const size_t made = world->find_objects_of_type<battle_pain_num>(true).size();
  hit(e, 3);
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_EQ(world->find_objects_of_type<battle_pain_num>(true).size(), made) << "pooled, not made again";
  EXPECT_EQ(nums().pain_num_count, 5);
}

TEST_F(battle_pain_num_test, no_number_floats_with_the_switch_off) {
  game_settings s = game_settings::load();
  s.show_pain_num = false;
  game_settings::save(s);
  start_battle();
  EXPECT_FALSE(nums().show_pain_num);
  creature& e = target();
  hit(e, 10);
  hit(e, 10);
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(world->find_objects_of_type<battle_pain_num>(true).empty()) << "none is even made";
  EXPECT_EQ(nums().pain_num_count, 2) << "the hits are still counted";
}

// Real hits: soldiers bought in the room fire at the dummy, and their damage floats over it.
TEST_F(battle_pain_num_test, soldiers_shooting_the_dummy_make_numbers_over_it) {
  start_room();
  for (int i = 0; i < 2; ++i) click("battle_hud/summon_soldier_plane/soldiers_transform/0");
  pain_model* dummy = world->find_object_of_type<pain_model>();
  ASSERT_NE(dummy, nullptr);
  bool seen = false;
  for (int i = 0; i < 500 && !seen; ++i) {
    frames(1);
    for (battle_pain_num* n : shown()) seen = seen || n->target.get() == &dummy->owner();
  }
  EXPECT_TRUE(seen) << "no number over the dummy in ten seconds of fire";
  EXPECT_GT(dummy->all_pain, 0.0f);
}

}  // namespace
