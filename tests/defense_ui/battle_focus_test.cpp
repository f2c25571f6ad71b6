// The battle from the keyboard: Tab reaches every control (the build spots and their panels' buttons
// included) with a panel's entries one after another, Enter presses the focused one, a spot's panel
// goes down when the focus moves on, and the arrows belong to the hero's copy while it walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../common/battle_fixture.hpp"
#include "combat/hero.hpp"
#include "defense_ui/buildings_space.hpp"
#include "platform/ui_system.hpp"

using namespace platform;

namespace {

class battle_focus_test : public battle_fixture {
 protected:
  void key(const std::string& k) {
    world->input().keys_down.insert(k);
    frames(1);
  }
  std::string focus() const {
    game_object* f = world->ui().focused();
    return f ? f->path() : "";
  }
  // Tab until the focus is on `path`; false after `most` presses.
  bool tab_to(const std::string& path, int most = 60) {
    for (int i = 0; i < most && focus() != path; ++i) key("tab");
    return focus() == path;
  }
  // The paths Tab visits in one round, from the first control.
  std::vector<std::string> tab_round() {
    std::vector<std::string> out;
    world->ui().set_focus(nullptr);
    for (int i = 0; i < 80; ++i) {
      key("tab");
      if (!out.empty() && focus() == out.front()) break;
      out.push_back(focus());
    }
    return out;
  }
  buildings_space& spot(int i) const {
    return *world->find("building_space_" + std::to_string(i))->get_component<buildings_space>();
  }
  static bool up(const buildings_space& s) { return s.button_animator && s.button_animator->get_bool("up"); }
};

TEST_F(battle_focus_test, tab_reaches_every_control_with_the_soldier_entries_together) {
  start_battle(2, 7);
  click("battle_hud/four_speed_plane/cancel");
  const std::vector<std::string> round = tab_round();
  for (const char* want : {"battle_hud/wave_button", "battle_hud/game_speed_button", "battle_hud/stop_button",
                           "battle_hud/return_menu_button", "battle_hud/summon_soldier_plane_open_button",
                           "battle_hud/summon_soldier_plane/summon_return_solider_button",
                           "battle_hud/skill_buttons/skill_slot_0", "building_space_0", "building_space_3"})
    EXPECT_NE(std::find(round.begin(), round.end(), want), round.end()) << want << " is never reached";
  // The entries with something to buy follow one another, in the panel's reading order; the empty
  // place at the end takes no focus.
  const std::string entry = "battle_hud/summon_soldier_plane/soldiers_transform/";
  const auto first = std::find(round.begin(), round.end(), entry + "0");
  ASSERT_NE(first, round.end());
  for (int i = 1; i < 8; ++i) EXPECT_EQ(*(first + i), entry + std::to_string(i)) << "entry " << i;
  EXPECT_EQ(std::find(round.begin(), round.end(), entry + "8"), round.end()) << "an empty place";
}

TEST_F(battle_focus_test, tab_reaches_a_build_spot_and_enter_builds_there) {
  start_battle(2, 0);
  click("battle_hud/four_speed_plane/cancel");
  game_manager& m = manager();
  m.glod_coin = 500;
  ASSERT_TRUE(tab_to("building_space_0")) << focus();
  EXPECT_FALSE(up(spot(0)));
  key("return");
  frames(15);
  EXPECT_TRUE(up(spot(0))) << "Enter raises its panel";
  key("tab");
  EXPECT_EQ(focus(), "building_space_0/select_plane/select_button_0") << "the panel's buy button comes next";
  key("return");
  EXPECT_EQ(spot(0).now_able_id, 0) << "Enter buys the barracks";
  EXPECT_EQ(m.glod_coin, 350);
  EXPECT_EQ(focus(), "building_space_0/select_plane/select_button_0") << "now the demolish button";
  key("tab");
  EXPECT_EQ(focus(), "building_space_1");
  EXPECT_FALSE(up(spot(0))) << "the focus left the spot: its panel goes down";
  // The arrows move the focus by direction among the spots too.
  key("down");
  EXPECT_EQ(focus(), "building_space_3") << "south of the north-east spot";
}

TEST_F(battle_focus_test, the_keyboard_starts_a_wave_confirms_a_pick_and_pauses) {
  start_battle();
  click("battle_hud/four_speed_plane/cancel");
  game_manager& m = manager();
  ASSERT_TRUE(tab_to("battle_hud/wave_button"));
  key("space");
  EXPECT_EQ(m.wave, 1);
  EXPECT_TRUE(m.is_start_wave);
  // The wave's end: its choice, a card and the confirm from the keyboard.
  for (auto& r : m.enemys)
    if (creature* c = r.get()) c->hp = -1;
  for (int i = 0; i < 400 && m.is_start_wave; ++i) {
    for (auto& r : m.enemys)
      if (creature* c = r.get()) c->hp = -1;
    frames(1);
  }
  ASSERT_FALSE(m.is_start_wave);
  const std::string plane = "battle_hud/soldier_deskill_plane/";
  ASSERT_TRUE(tab_to(plane + "soldier_deskill_button_transform/1"));
  key("return");
  const int32_t chosen = m.now_select_soldier_deskill_id;
  ASSERT_GE(chosen, 0);
  ASSERT_TRUE(tab_to(plane + "sure_select_soldier_deskill_button"));
  key("return");
  EXPECT_EQ(m.player_select_soldier_deskill, std::vector<int32_t>{chosen});
  key("escape");
  EXPECT_TRUE(m.is_stop_time);
  EXPECT_EQ(focus(), "battle_hud/pause_plane/resume_button");
  key("return");
  EXPECT_FALSE(m.is_stop_time);
}

TEST_F(battle_focus_test, the_arrows_walk_the_heros_copy_instead_of_moving_the_focus) {
  start_battle(2, 0);
  game_manager& m = manager();
  EXPECT_TRUE(world->ui().keyboard_focus);
  click("battle_hud/skill_buttons/skill_slot_0");
  click("battle_hud/skill_buttons/skill_slot_0/skill_plane/skill_name");  // Harold's copy takes the field
  frames(2);
  hero* copy = world->find_object_of_type<hero>();
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(m.have_flower);
  EXPECT_FALSE(world->ui().keyboard_focus);
  copy->hp = -1;
  frames(3);
  ASSERT_FALSE(m.have_flower);
  EXPECT_TRUE(world->ui().keyboard_focus) << "the copy fell: the keys move the focus again";
}

}  // namespace
