// The defense bot at a victory (the defense entries open): with its waves cleared it leaves through
// the result panel and the line says "victory" with the victory's coins; with more waves to go it
// lets them go on, and a later end of that battle is still a victory.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../common/test_files.hpp"
#include "app/defense_bot.hpp"
#include "data/defense_map_textasset.hpp"
#include "defense/battle_progress.hpp"
#include "defense/game_manager.hpp"
#include "platform/app_settings.hpp"
#include "platform/engine.hpp"
#include "save/player_data.hpp"
#include "scenes/scene_catalog.hpp"

namespace {

class defense_bot_victory_test : public ::testing::Test {
 protected:
  void SetUp() override {
    sandbox_.emplace("ringfall_bot_victory_");
    platform::app_settings s = platform::settings();
    s.fangchenmi_is_test = true;
    s.defense_open = true;
    platform::set_settings(s);
  }
  void TearDown() override { sandbox_.reset(); }

  // Plays from the gate until the bot stands in its battle, then lets wave 20 end now with 1234 gold.
  static void to_the_end_of_wave_20(platform::engine& world, defense_bot& bot) {
    for (int i = 0; i < 400 && !(game_manager::instance && world.active_scene_name() == "classical_scene"); ++i) {
      ASSERT_TRUE(bot.before_frame());
      world.frame(0.02f);
    }
    ASSERT_NE(game_manager::instance, nullptr) << "the bot did not reach the battle";
    game_manager& m = *game_manager::instance;
    m.wave = 20;
    m.is_start_wave = true;
    m.wave_end_check = true;
    m.glod_coin = 1234;
  }

 private:
  std::optional<test_files::game_sandbox> sandbox_;
};

TEST_F(defense_bot_victory_test, the_bot_leaves_a_victory_at_its_last_wave_and_goes_on_before_it) {
  const int32_t bonus =
      game_library::defense_map_textasset::row(game_library::defense_map_textasset::load(), 0).victory_bonus;
  for (int waves : {20, 22}) {
    SCOPED_TRACE(std::to_string(waves) + " waves");
    platform::engine world(3);
    register_all_scenes(world);
    world.load_scene_now(world.scenes().front().name);
    defense_options o;
    o.waves = waves;
    defense_bot bot(world, o);
    to_the_end_of_wave_20(world, bot);
    const int32_t before = player_data::load().glod_coin;
    int32_t paid = -1;
    bool went_on = false;
    for (int i = 0; i < 20000 && bot.before_frame(); ++i) {
      world.frame(0.02f);
      game_manager* m = game_manager::instance;
      if (!m || world.active_scene_name() != "classical_scene") continue;
      if (battle_progress* p = battle_progress::of(*m); p && p->won) paid = p->victory_coins;
      if (m->wave == 21) went_on = true;
    }
    ASSERT_GT(paid, 0) << "the wave won the battle";
    EXPECT_EQ(bot.result().result, "victory");
    EXPECT_EQ(went_on, waves > 20);
    EXPECT_GE(bot.result().coins_credited, paid);
    EXPECT_EQ(player_data::load().glod_coin - before, bot.result().coins_credited);
    if (waves == 20) {
      EXPECT_GE(paid, 100 + bonus) << "a tenth of the gold (the bot may have spent some) and the bonus";
      EXPECT_EQ(bot.result().coins_credited, paid);
      EXPECT_EQ(bot.result().waves_cleared, 20);
    }
    EXPECT_TRUE(bot.result().invariant_failures.empty()) << bot.result().invariant_failures.front();
    EXPECT_EQ(player_data::load().classical_map_lock, (std::vector<int32_t>{0, 1}));
  }
}

}  // namespace
