// The result result_panel of a defense battle in the main menu: it shows the battle just left, once, with
// its figures in the language shown, closes with its own button and plays the map again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/shell_fixture.hpp"
#include "defense_ui/battle_result.hpp"
#include "platform/ui_text.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"

namespace {

const std::string result_panel = "result_canvas/battle_result";

class battle_result_test : public shell_fixture {
 protected:
  std::vector<std::string> loaded;

  void SetUp() override {
    shell_fixture::SetUp();
    world->register_scene({"classical_scene_1", [this](platform::engine&) { loaded.push_back("classical_scene_1"); }});
  }
  // The menu once (the session object is made there), then again after a battle left with `r`.
  void back_from(const battle_report& r) {
    world->load_scene_now("main_menu");
    frames(1);
    data_transform* d = data_transform::find();
    ASSERT_NE(d, nullptr);
    d->last_battle = r;
    d->show_last_battle = true;
    world->load_scene_now("main_menu");
    frames(1);
  }
  // The text at `rel`, without the empty lines that keep a column's first line at its top.
  std::string text(const std::string& rel) {
    auto* o = world->find(result_panel + "/" + rel, true);
    auto* t = o ? o->get_component<platform::ui_text>() : nullptr;
    if (!t) return "<nothing at " + rel + ">";
    std::string s = t->text;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  bool shown(const std::string& rel) {
    auto* o = world->find(result_panel + "/" + rel, true);
    return o && o->active_in_hierarchy();
  }
  static battle_report retreat() {
    battle_report r;
    r.result = "retreat";
    r.map = 1;
    r.hero = 2;
    r.hero_level = 4;
    r.waves_cleared = 20;
    r.gold_earned = 12345;
    r.coins_credited = 234;
    r.kills_by_kind = {{0, 40}, {3, 12}, {5, 55}, {4, 1}};
    r.damage_by_soldier = {{0, 1500.4f}, {4, 23000}, {-1, 800}};
    r.talents = {1, 0, 1};
    return r;
  }
};

TEST_F(battle_result_test, the_menu_shows_the_battle_just_left_once_with_its_figures) {
  back_from(retreat());
  ASSERT_TRUE(shown("result_plane"));
  EXPECT_TRUE(shown("close_button"));
  EXPECT_FALSE(shown("result_plane/continue_button")) << "a battle left cannot go on";
  EXPECT_EQ(text("result_plane/title_text"), "撤退");
  EXPECT_EQ(text("result_plane/summary_text"), "峡谷 · 哈罗德 等级 4\n清除波次 20 · 获得金币 12,345 · 入账金币 234");
  // The most slain first.
  EXPECT_EQ(text("result_plane/kills_text"),
            "<color=#f5cc52>击杀</color>\n史莱姆 ×55\n僵尸 ×40\n重装战士 ×12\n钢铁巨像 ×1");
  EXPECT_EQ(text("result_plane/damage_text"),
            "<color=#f5cc52>伤害</color>\n重机枪手  23,000\n步枪兵  1,500\n英雄  800");
  EXPECT_EQ(text("result_plane/talents_text"), "<color=#f5cc52>天赋</color>\n火力强化 ×2\n急速射击");
  // Its own button closes it; the menu shown again later has nothing new to say.
  click(result_panel + "/close_button");
  EXPECT_FALSE(shown("result_plane"));
  EXPECT_FALSE(shown("close_button"));
  EXPECT_FALSE(data_transform::find()->show_last_battle);
  world->load_scene_now("main_menu");
  frames(1);
  EXPECT_FALSE(shown("result_plane"));
}

TEST_F(battle_result_test, english_figures_and_playing_the_map_again) {
  battle_report r = retreat();
  r.result = "left";
  r.kills_by_kind.clear();
  r.talents.clear();
  back_from(r);
  local_manager::instance->change_langage(local_manager::language::english);
  frames(1);
  EXPECT_EQ(text("result_plane/title_text"), "Battle left");
  EXPECT_EQ(text("result_plane/summary_text").rfind("Canyon · Harold level 4\nWaves cleared 20", 0), 0u)
      << text("result_plane/summary_text");
  EXPECT_EQ(text("result_plane/kills_text"), "<color=#f5cc52>Slain</color>\nnone");
  EXPECT_EQ(text("result_plane/talents_text"), "<color=#f5cc52>Talents</color>\nnone");
  EXPECT_EQ(text("result_plane/again_button/label"), "Play again");
  click(result_panel + "/result_plane/again_button");
  frames(1);
  EXPECT_EQ(loaded, std::vector<std::string>{"classical_scene_1"}) << "the map of the battle shown";
}

TEST_F(battle_result_test, a_long_breakdown_keeps_its_largest_lines_and_sums_the_rest) {
  battle_report r = retreat();
  r.result = "victory";
  r.kills_by_kind.clear();
  for (int32_t k = 0; k < 10; ++k) r.kills_by_kind[k] = 100 - k;
  back_from(r);
  const std::string kills = text("result_plane/kills_text");
  EXPECT_NE(kills.find("\n小史莱姆 ×94"), std::string::npos) << kills;
  for (const char* gone : {"\n爆炸史莱姆", "小爆炸史莱姆", "史莱姆王"})
    EXPECT_EQ(kills.find(gone), std::string::npos) << gone << " is past the seventh line";
  EXPECT_NE(kills.find("其他 ×276"), std::string::npos) << kills;
  EXPECT_EQ(text("result_plane/title_text"), "胜利！");
}

}  // namespace
