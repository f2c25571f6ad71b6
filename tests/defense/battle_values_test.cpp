// What the battle makes of absurd values: the console refuses those outside a field's range (and says
// the range), gold and coins never wrap round, leaving never costs saved coins and a save that fails
// never keeps the player in the battle.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "../common/battle_fixture.hpp"
#include "../common/failing_save_io.hpp"
#include "combat/creature.hpp"
#include "defense_ui/summon_solider_button.hpp"
#include "platform/collider2d.hpp"
#include "platform/headless/field_setter.hpp"
#include "save/save_io.hpp"

using namespace platform;

namespace {

class battle_values_test : public battle_fixture {
 protected:
  // The console's set on one component: the error, empty when the value was taken.
  static std::string set(component& c, const std::string& field, const std::string& value) {
    field_setter s(field, value);
    c.reflect(s);
    if (!s.found) return "no field " + field;
    return s.error;
  }
  creature& base() { return *manager().hero_mainbase->get_component<creature>(); }
  summon_solider_button& first_entry() {
    return *hud().soldiers_transform->child(0)->get_component<summon_solider_button>();
  }
  void leave() { ASSERT_TRUE(world->ui().simulate_click(hud().return_menu_button->owner())); }
};

TEST_F(battle_values_test, the_console_refuses_values_outside_the_battles_ranges_and_names_them) {
  start_battle();
  game_manager& m = manager();
  struct range_case {
    component* target;
    const char* field;
    const char* value;
    const char* range;  // in the answer; empty: the value is taken
  };
  const range_case cases[] = {
      {&m, "game_speed", "1e-45", "1 to 4"},
      {&m, "game_speed", "2", ""},
      {&m, "glod_coin", "2147483647", "0 to 1e+09"},
      {&m, "glod_coin", "-1", "0 to 1e+09"},
      {&m, "glod_coin", "500", ""},
      {&m, "get_gold_coin_wave_end", "1e9", "0 to 10"},
      {&m, "wave", "2147483647", "0 to 100000"},
      {&m, "creat_enemy_area[0].x", "-1e9", "-60 to 60"},
      {&m, "creat_enemy_area[0].w", "1e6", "-60 to 60"},
      {&m, "player_zengyi.fire_num", "2147483647", "-1000 to 1000"},
      {&m, "enemy_zengyi.hp", "1e30", "-1000 to 1000"},
      {&m, "fall_back_glod_coin", "-2147483648", "-1 to 1e+09"},
      {&first_entry(), "shown_price", "-2147483648", "0 to 1e+06"},
      {&base(), "hp", "1e30", "-1e+09 to 1e+09"},
      {&base(), "max_hp", "-5", "0 to 1e+09"},
      {base().owner().get_component<circle_collider2d>(), "density", "-1", "0 to 10000"},
      {base().owner().get_component<circle_collider2d>(), "radius", "1e9", "0 to 200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    ASSERT_NE(c.target, nullptr);
    const std::string error = set(*c.target, c.field, c.value);
    if (std::string(c.range).empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.range), std::string::npos) << error;
    }
  }
  EXPECT_EQ(m.glod_coin, 500);
  EXPECT_FLOAT_EQ(m.game_speed, 2);
  EXPECT_NO_THROW(frames(50));
}

// Gold past what an int holds stops at the most; interest on it too; leaving never costs coins.
TEST_F(battle_values_test, gold_and_coins_stop_at_the_most_and_leaving_never_lowers_the_saved_coins) {
  player_data p = player_data::load();
  p.glod_coin = 5000;
  player_data::save(p);
  start_battle();
  game_manager& m = manager();
  m.glod_coin = std::numeric_limits<int32_t>::max() - 3;
  m.add_glod_coin(1000);
  EXPECT_EQ(m.glod_coin, std::numeric_limits<int32_t>::max());
  m.add_glod_coin(std::numeric_limits<int32_t>::min());
  EXPECT_GE(m.glod_coin, 0);
  EXPECT_EQ(summon_solider_button::dismiss_refund(std::numeric_limits<int32_t>::max(), 1, 0, 1e30f),
            std::numeric_limits<int32_t>::max());
  EXPECT_EQ(summon_solider_button::dismiss_refund(25, 1, 0, std::numeric_limits<float>::quiet_NaN()), 0);
  // A wave end with an interest that would run far past the most.
  m.glod_coin = 1000;
  m.get_gold_coin_wave_end = 1e9f;
  m.wave_end_check = m.is_start_wave = true;
  m.enemys.clear();
  seconds(1.1f);
  EXPECT_EQ(m.glod_coin, std::numeric_limits<int32_t>::max()) << "the interest wrapped round";
  leave();
  frames(1);
  const int32_t banked = player_data::load().glod_coin;
  EXPECT_GT(banked, 5000);
  // Back again with a debt that no purchase could make: leaving keeps the coins as they are, and
  // banking past the most stops there.
  start_battle();
  manager().glod_coin = -2000000000;
  leave();
  frames(1);
  EXPECT_EQ(player_data::load().glod_coin, banked);
  p = player_data::load();
  p.glod_coin = std::numeric_limits<int32_t>::max() - 10;
  player_data::save(p);
  start_battle();
  manager().glod_coin = 1000000000;
  leave();
  frames(1);
  EXPECT_EQ(player_data::load().glod_coin, std::numeric_limits<int32_t>::max());
}

// A folder that turned full or read-only, or a save that cannot be read: the return button, the
// button of a lost battle and the retreat all leave, and the player is told.
TEST_F(battle_values_test, a_failing_save_leaves_the_battle_all_the_same_with_the_notice) {
  for (const char* way : {"return", "lost", "retreat"}) {
    SCOPED_TRACE(way);
    start_battle();
    game_manager& m = manager();
    m.glod_coin = 1234;
    failing_save_io io;
    io.fail_at = 0;
    io.keep_failing = true;
    io.error = std::make_error_code(std::errc::read_only_file_system);
    save_io::set_instance(&io);
    const std::string w = way;
    if (w == "return") {
      leave();
    } else if (w == "lost") {
      base().hp = 0;
      frames(1);
      ASSERT_TRUE(hud().back_menu_button->owner().active_self());
      ASSERT_TRUE(world->ui().simulate_click(hud().back_menu_button->owner()));
    } else {
      m.offer_fall_back();
      ASSERT_TRUE(world->ui().simulate_click(hud().fall_back_button->owner()));
    }
    EXPECT_NE(notice().find("存档失败"), std::string::npos) << notice();
    frames(1);
    save_io::set_instance(nullptr);
    EXPECT_EQ(world->active_scene_name(), "start") << "the player is still in the battle";
    EXPECT_EQ(world->time().time_scale, 1.0f);
    EXPECT_EQ(player_data::load().glod_coin, 0) << "nothing was saved on the read-only folder";
  }
  // A save file that cannot be read is told as well.
  start_battle();
  failing_save_io io;
  io.read_error = std::make_error_code(std::errc::io_error);
  save_io::set_instance(&io);
  leave();
  EXPECT_NE(notice().find("存档失败"), std::string::npos) << notice();
  frames(1);
  save_io::set_instance(nullptr);
  EXPECT_EQ(world->active_scene_name(), "start");
}

}  // namespace
