/*
 * Checks the 3 by 3 grid of scenery lists that follows the player. An area is 36 wide and 20 high,
 * and the player's ev_x and ev_y name the middle one. The moving tests teleport the player, step
 * one frame so the grid can follow, and then compare the lists with centres worked out from ev_x
 * and ev_y.
 */
#include <cmath>

#include "survivor_fixture.hpp"

using platform::vec2;

class scenery_test : public survivor_fixture {
 protected:
  void SetUp() override {
    survivor_fixture::SetUp();
    // Must come before start_run, which empties the scenery list while the flag is false.
    with_scenery = true;
    start_run();
  }
  // Every list holds 5 to 11 live objects inside its own area.
  void expect_grid_matches_centre() {
    auto& p = player();
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // Index 1 is the middle area: with ev_x at 1, column 0 is centred on x = 0 and column 2 on
        // x = 72.
        const vec2 centre{36.0f * static_cast<float>(p.ev_x + i - 1), 20.0f * static_cast<float>(p.ev_y + j - 1)};
        const auto& list = p.woods_list[static_cast<size_t>(i)][static_cast<size_t>(j)];
        EXPECT_GE(list.size(), 5u);
        EXPECT_LE(list.size(), 11u);
        for (const auto& w : list) {
          ASSERT_TRUE(w) << "area " << i << "," << j;
          const vec2 at = w->position().xy();
          // Half an area is 18 by 10, so these limits keep a border 2 units wide free, and objects
          // of neighbouring areas stay at least 4 apart.
          EXPECT_LE(std::fabs(at.x - centre.x), 16.0f);
          EXPECT_LE(std::fabs(at.y - centre.y), 8.0f);
        }
      }
  }
  void teleport(vec2 at) { player().owner().set_position(platform::vec3(at)); }
};

TEST_F(scenery_test, the_first_grid_fills_nine_areas_without_crowding) {
  expect_grid_matches_centre();
  std::vector<vec2> all_positions;
  for (auto& column : player().woods_list)
    for (auto& list : column)
      for (auto& w : list) all_positions.push_back(w->position().xy());
  for (size_t a = 0; a < all_positions.size(); ++a)
    for (size_t b = a + 1; b < all_positions.size(); ++b)
      EXPECT_GT(platform::distance(all_positions[a], all_positions[b]), 2.5f);
}

TEST_F(scenery_test, the_grid_recentres_only_at_the_middle_of_a_neighbouring_area) {
  struct move_case {
    vec2 at;
    int32_t ev_x, ev_y;
  };
  // The cases build on each other. Standing exactly on a neighbour's middle (x = 36) moves
  // nothing, while 36.05 does; the way back from column 1 needs x below 0.
  const move_case cases[] = {{{36, 0}, 0, 0},          {{36.05f, 0}, 1, 0},     {{36.05f, 20}, 1, 0},
                             {{36.05f, 20.05f}, 1, 1}, {{-0.5f, 20.05f}, 0, 1}, {{-0.5f, -0.5f}, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    teleport(c.at);
    frames(1);
    EXPECT_EQ(player().ev_x, c.ev_x);
    EXPECT_EQ(player().ev_y, c.ev_y);
    expect_grid_matches_centre();
  }
}

TEST_F(scenery_test, both_shifts_in_one_step_use_the_new_centre_column) {
  // Moving right and down at once: the left column goes, then the top row of the new columns.
  std::vector<platform::object_ref<platform::game_object>> doomed, kept;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (auto& w : player().woods_list[static_cast<size_t>(i)][static_cast<size_t>(j)])
        (i == 0 || j == 2 ? doomed : kept).push_back(w);
  teleport({36.5f, -20.5f});
  frames(1);
  EXPECT_EQ(player().ev_x, 1);
  EXPECT_EQ(player().ev_y, -1);
  expect_grid_matches_centre();
  // A reference turns false when its object is destroyed. Five areas go, and the four that both
  // grids share must keep the same objects.
  for (auto& w : doomed) EXPECT_FALSE(w);
  for (auto& w : kept) EXPECT_TRUE(w);
}
