// The defense bot at a retreat offer: it retreats when the offered wave meets its target, with the
// tenth of the gold the offer named, and plays on past an offer before its target.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../common/test_files.hpp"
#include "app/defense_bot.hpp"
#include "defense/game_manager.hpp"
#include "defense_ui/defense_hud.hpp"
#include "platform/app_settings.hpp"
#include "platform/engine.hpp"
#include "save/player_data.hpp"
#include "scenes/scene_catalog.hpp"

namespace {

class defense_bot_retreat_test : public ::testing::Test {
 protected:
  void SetUp() override {
    sandbox_.emplace("ringfall_bot_retreat_");
    platform::app_settings s = platform::settings();
    s.fangchenmi_is_test = true;
    platform::set_settings(s);
  }
  void TearDown() override { sandbox_.reset(); }

  // Plays from the gate until the bot stands in its battle, then lets wave 20 end now with 1234 gold.
  void to_the_end_of_wave_20(platform::engine& world, defense_bot& bot) {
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

TEST_F(defense_bot_retreat_test, the_bot_retreats_at_its_last_wave_and_plays_on_before_it) {
  struct row {
    int waves;
    bool retreats;
  };
  for (row r : {row{20, true}, row{40, false}}) {
    platform::engine world(3);
    register_all_scenes(world);
    world.load_scene_now(world.scenes().front().name);
    defense_options o;
    o.waves = r.waves;
    defense_bot bot(world, o);
    to_the_end_of_wave_20(world, bot);
    const int32_t coins_before = player_data::load().glod_coin;
    int32_t offered = -1;  // what the offer named (the bot may have bought soldiers during the wave)
    bool next_wave = false;
    for (int i = 0; i < 600 && bot.before_frame(); ++i) {
      world.frame(0.02f);
      game_manager* m = game_manager::instance;
      if (!m || world.active_scene_name() != "classical_scene") continue;
      if (m->fall_back_glod_coin >= 0) offered = m->fall_back_glod_coin;
      if (m->wave == 21) {
        next_wave = true;
        EXPECT_FALSE(m->owner().get_component<defense_hud>()->fall_back_plane->active_self())
            << "the offer closes with the next wave";
        break;
      }
    }
    EXPECT_GT(offered, 100) << r.waves << " waves: a tenth of the gold";
    EXPECT_EQ(bot.result().result == "retreat", r.retreats) << r.waves << " waves: " << bot.result().result;
    EXPECT_EQ(next_wave, !r.retreats) << r.waves << " waves";
    if (r.retreats) {
      EXPECT_EQ(bot.result().coins_credited, offered);
      EXPECT_EQ(player_data::load().glod_coin - coins_before, offered);
      EXPECT_TRUE(bot.result().invariant_failures.empty()) << bot.result().invariant_failures.front();
    }
  }
}

}  // namespace
