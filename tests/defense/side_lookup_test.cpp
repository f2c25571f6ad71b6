// The battle manager's lookups over the side lists: the rank sort every target search relies on,
// and the nearest creatures of a side.
#include <gtest/gtest.h>

#include <vector>

#include "../common/battle_fixture.hpp"

using namespace platform;
using game_library::creature_team;

namespace {

class side_lookup_test : public battle_fixture {
 protected:
  // Enemies at `spots` (started, in `enemys` in that order).
  std::vector<creature*> enemies_at(const std::vector<vec2>& spots) {
    std::vector<creature*> out;
    for (vec2 p : spots) out.push_back(spawn_enemy(0, p));
    frames(1);
    return out;
  }
};

TEST_F(side_lookup_test, the_rank_sort_puts_the_highest_first_and_the_earliest_of_equals) {
  start_battle();
  auto e = enemies_at({{-5, -8}, {-6, -8}, {-7, -8}, {-8, -8}});
  game_manager& m = manager();
  ASSERT_EQ(m.enemys.size(), 4u);
  const int ranks[] = {0, 3, 1, 3};
  for (int i = 0; i < 4; ++i) e[static_cast<size_t>(i)]->find_rank = ranks[i];
  std::vector<object_ref<creature>> list(m.enemys.begin(), m.enemys.end());
  game_manager::sort_creat_list_by_find_rank(list);
  std::vector<int> sorted;
  for (auto& r : list) sorted.push_back(r->find_rank);
  EXPECT_EQ(sorted, (std::vector<int>{3, 3, 1, 0}));
  EXPECT_EQ(list[0].get(), e[1]) << "the rank-3 creature of position 1 comes first";
}

TEST_F(side_lookup_test, the_nearest_creatures_come_nearest_first_within_a_hundred_units) {
  start_battle();
  // At (-5, -8): the asker's own spot; two at equal distance; one far; one hidden.
  auto e = enemies_at({{-5, -8}, {-3, -8}, {-7, -8}, {-5, -4}, {-16, 8}});
  e[3]->can_find = false;
  game_manager& m = manager();
  struct row {
    int count;
    std::vector<creature*> expected;
  };
  const row rows[] = {
      {0, {}},           {-1, {}},
      {1, {e[1]}},                                  // equal distance: the earlier in the list
      {2, {e[1], e[2]}}, {10, {e[1], e[2], e[4]}},  // never the asker, never a hidden one
  };
  for (const row& r : rows)
    EXPECT_EQ(m.get_nearest_creature({-5, -8}, creature_team::enemy, r.count), r.expected) << "count " << r.count;
  // The other side: only the base, 9.4 units off.
  auto bases = m.get_nearest_creature({-5, -8}, creature_team::player, 3);
  ASSERT_EQ(bases.size(), 1u);
  EXPECT_EQ(bases[0], m.hero_mainbase->get_component<creature>());
  EXPECT_TRUE(m.get_nearest_creature({500, 0}, creature_team::player, 3).empty()) << "100 units at most";
}

}  // namespace
