#include <utility>
#include <vector>

#include "survivor/survivor_hud_listener.hpp"
#include "survivor_fixture.hpp"

// Gameplay talks to whatever HUD the scene gives it: with a recording listener in place of the real
// HUD, the damage numbers, the talent panel, the bar's new maximum and the run end all reach the
// recorder and nothing reaches the HUD.
namespace {
struct recording_hud : survivor_hud_listener {
  std::vector<std::pair<const platform::game_object*, int32_t>> pains;
  std::vector<float> exp_maxes;
  int32_t panels = 0;
  int32_t rewards = 0;

  const char* type_name() const override { return "recording_hud"; }
  void pain_num_creat(platform::game_object& target, int32_t pain, bool) override { pains.emplace_back(&target, pain); }
  void open_soldier_deskill_plane() override { ++panels; }
  void reward() override { ++rewards; }
  void set_exp_max(float max) override { exp_maxes.push_back(max); }
};
}  // namespace

class hud_listener_test : public survivor_fixture {
 protected:
  recording_hud* rec = nullptr;

  void SetUp() override {
    survivor_fixture::SetUp();
    start_run();
    rec = &world.create_object("recorder").add_component<recording_hud>();
    manager->ui_manager_object = &rec->owner();
    player().ui_manager = rec;
  }
};

TEST_F(hud_listener_test, hits_both_ways_show_their_numbers_through_the_listener) {
  no_crit();
  auto& zombie = spawn(0, {8, 8});
  player().pain_enemy(zombie, 30);
  zombie.pain_player(player());
  manager->read_hits();  // the end of the step: the numbers come out in the order of the hits
  const std::vector<std::pair<const platform::game_object*, int32_t>> want{
      {&zombie.owner(), 30}, {&player().owner(), static_cast<int32_t>(zombie.attack)}};
  EXPECT_EQ(rec->pains, want);
  EXPECT_EQ(hud->pain_num_count, 0);
}

TEST_F(hud_listener_test, a_level_up_sets_the_bar_and_opens_the_panel_and_the_last_second_ends_the_run) {
  const int32_t level = player().level;
  player().exp = static_cast<float>(7 * level + 5 - 1);
  player().add_exp();
  EXPECT_EQ(rec->exp_maxes, std::vector<float>{static_cast<float>(7 * level + 12)});
  EXPECT_EQ(rec->panels, 1);
  EXPECT_EQ(hud->deskill_plane_open_count, 0);

  manager->game_time = 719;
  manager->game_timer = 719 * 50 + 49;
  manager->timer_add();
  EXPECT_EQ(rec->rewards, 1);
  EXPECT_EQ(hud->reward_count, 0);
}
