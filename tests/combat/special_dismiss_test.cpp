// A dismissed summoner takes its units with it, as its death would.
#include "../common/battle_fixture.hpp"
#include "combat/player_summon.hpp"
#include "combat/summon_arm.hpp"

namespace {

class special_dismiss_test : public battle_fixture {};

TEST_F(special_dismiss_test, a_dismissed_summoner_takes_its_units_along) {
  start_battle(3, 0);
  platform::object_ref<creature> s = spawn_soldier(11, 18, {-5, -8});
  seconds(1);
  auto units = world->find_objects_of_type<player_summon>();
  ASSERT_FALSE(units.empty());
  const std::string panel = "battle_hud/summon_soldier_plane/";
  click(panel + "summon_return_solider_button");
  frames(1);                              // the summon list's entries go
  click(panel + "soldiers_transform/0");  // the summoner: first after the base
  click(panel + "soldiers_transform/0/confirm");
  frames(2);
  ASSERT_FALSE(s) << "the summoner was sent away";
  EXPECT_TRUE(world->find_objects_of_type<player_summon>().empty());
  for (const auto& r : manager().players) EXPECT_TRUE(r) << "no gone creature stays listed";
}

}  // namespace
