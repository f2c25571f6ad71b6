// The battle screen's overlays: the pause overlay with the talents taken and the coins leaving pays,
// the preview of the next wave (what it can bring, its boss, its strength) and the proof that it
// changes nothing the waves draw, and the card of the attacker under the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../common/battle_fixture.hpp"
#include "combat/enemy.hpp"
#include "data/soldiers_deskill.hpp"
#include "defense_ui/battle_pause.hpp"
#include "defense_ui/enemy_info_card.hpp"
#include "defense_ui/wave_preview.hpp"
#include "platform/camera.hpp"
#include "platform/nav_agent.hpp"
#include "platform/ui_button.hpp"

using namespace platform;

namespace {

class battle_overlays_test : public battle_fixture {
 protected:
  bool shown(const std::string& path) const { return world->find(path) != nullptr; }
  std::string text_of(const std::string& path) const {
    game_object* o = world->find(path);
    auto* t = o ? o->get_component<ui_text>() : nullptr;
    return t ? t->text : "(hidden)";
  }
  void key(const std::string& k) {
    world->input().keys_down.insert(k);
    frames(1);
  }
  wave_preview& preview() const { return *world->find_object_of_type<wave_preview>(true); }
  enemy_info_card& card() const { return *world->find_object_of_type<enemy_info_card>(true); }
  std::vector<std::string> talent_names() const {
    std::vector<std::string> out;
    for (const auto& t :
         game_library::soldiers_deskill::get_soldiers_deskill_list(local_manager::instance->soldiers_deskill_textasset))
      out.push_back(t.name);
    return out;
  }
  // Ends the running wave: every attacker (those its deaths bring too) felled at once, each frame,
  // until the once-a-second run closes the wave. Calls `each` with the attackers of every frame. The
  // base is kept whole: split slimes are born beside it, and blast slimes burst there.
  template <class F>
  void fell_wave(F each) {
    game_manager& m = manager();
    creature* base = m.hero_mainbase->get_component<creature>();
    for (int i = 0; i < 2000 && m.is_start_wave; ++i) {
      base->hp = base->final_maxhp();
      for (auto& r : m.enemys)
        if (creature* c = r.get()) {
          each(*c);
          c->hp = -1;
        }
      frames(1);
    }
    ASSERT_FALSE(m.is_start_wave) << "wave " << m.wave << " did not end";
  }
  void point_at(vec2 world_point) {
    world->input().mouse_position = world->main_camera()->world_to_screen({world_point.x, world_point.y, 0});
  }
};

TEST_F(battle_overlays_test, the_pause_overlay_follows_the_pause_from_its_button_escape_and_start) {
  start_battle();
  const std::string plane = "battle_hud/pause_plane";
  EXPECT_FALSE(shown(plane));
  click("battle_hud/stop_button");
  frames(1);
  EXPECT_TRUE(shown(plane));
  EXPECT_EQ(speed(), 0);
  EXPECT_EQ(world->ui().focused(), world->find(plane + "/resume_button")) << "the focus waits on resume";
  click(plane + "/resume_button");
  frames(1);
  EXPECT_FALSE(shown(plane));
  EXPECT_EQ(speed(), 1);
  for (const char* k : {"escape", "pause"}) {  // the keyboard and the gamepad's Start
    key(k);
    EXPECT_TRUE(shown(plane)) << k;
    EXPECT_TRUE(manager().is_stop_time) << k;
    key(k);
    EXPECT_FALSE(shown(plane)) << k;
    EXPECT_EQ(speed(), 1) << k;
  }
  // B closes the overlay it finds open, and does nothing otherwise.
  key("pad_b");
  EXPECT_FALSE(manager().is_stop_time);
  key("escape");
  key("pad_b");
  EXPECT_FALSE(shown(plane));
}

TEST_F(battle_overlays_test, the_pause_overlay_lists_the_talents_taken_and_states_the_coins_leaving_pays) {
  start_battle();
  game_manager& m = manager();
  m.glod_coin = 1234;
  key("escape");
  EXPECT_EQ(text_of("battle_hud/pause_plane/held_deskill_text"), "还没有天赋");
  EXPECT_EQ(text_of("battle_hud/pause_plane/leave_text"), "现在返回主菜单可带走36金币") << "(1234 / 10) x 0.3";
  key("escape");
  m.use_soldier_deskill(1);
  m.use_soldier_deskill(3);
  m.use_soldier_deskill(1);
  key("escape");
  const auto names = talent_names();
  EXPECT_EQ(text_of("battle_hud/pause_plane/held_deskill_text"), names[1] + " ×2    " + names[3]);
  // Leaving asks first, with the same coins; No keeps the battle paused, Escape closes the question
  // before the overlay.
  click("battle_hud/pause_plane/menu_button");
  EXPECT_EQ(text_of("battle_hud/pause_plane/confirm_plane/text"), "返回主菜单？本局带走36金币。");
  click("battle_hud/pause_plane/confirm_plane/cancel_button");
  EXPECT_FALSE(shown("battle_hud/pause_plane/confirm_plane"));
  EXPECT_TRUE(shown("battle_hud/pause_plane"));
  click("battle_hud/pause_plane/menu_button");
  key("escape");
  EXPECT_FALSE(shown("battle_hud/pause_plane/confirm_plane"));
  EXPECT_TRUE(manager().is_stop_time);
  const int32_t saved = player_data::load().glod_coin;
  click("battle_hud/pause_plane/menu_button");
  click("battle_hud/pause_plane/confirm_plane/confirm_button");
  EXPECT_EQ(player_data::load().glod_coin, saved + 36) << "what the overlay stated";
  EXPECT_EQ(speed(), 1);
}

TEST_F(battle_overlays_test, the_rooms_pause_overlay_says_it_pays_nothing) {
  player_data p = player_data::load();
  p.language = 1;
  player_data::save(p);
  start_room();
  key("escape");
  EXPECT_EQ(text_of("battle_hud/pause_plane/leave_text"), "The damage-test room pays no coins");
  EXPECT_EQ(text_of("battle_hud/pause_plane/title"), "Paused");
}

// Waves 1 to 21: before each, the preview; during it, every kind that stands on the field (felled at
// once, so what deaths bring comes too) is one the preview named, or its boss.
TEST_F(battle_overlays_test, the_preview_names_every_kind_the_wave_brings_and_its_boss) {
  start_battle();
  game_manager& m = manager();
  m.glod_coin = 0;
  for (int wave = 1; wave <= 21; ++wave) {
    frames(1);
    const wave_preview& p = preview();
    ASSERT_TRUE(shown("battle_hud/wave_preview/panel")) << "before wave " << wave;
    ASSERT_EQ(p.wave, wave);
    const std::vector<int32_t> kinds = p.kinds;
    const int32_t boss = p.boss;
    EXPECT_EQ(boss, wave == 10 ? 4 : wave == 20 ? 9 : -1) << "wave " << wave;
    EXPECT_EQ(p.budget, wave % 10 == 0 ? 0 : wave * 5) << "wave " << wave;
    EXPECT_EQ(text_of("battle_hud/wave_preview/panel/title"), "下一波：" + std::to_string(wave));
    const int items = world->find("battle_hud/wave_preview/panel/kinds_transform")->child_count();
    EXPECT_EQ(items, static_cast<int>(kinds.size()) + (boss >= 0 ? 1 : 0)) << "one picture a kind";
    click("battle_hud/wave_button");
    frames(1);
    EXPECT_FALSE(shown("battle_hud/wave_preview/panel")) << "hidden while the wave runs";
    std::set<int32_t> met;
    fell_wave([&](creature& c) { met.insert(c.id); });
    ASSERT_FALSE(met.empty()) << "wave " << wave << " brought nobody";
    for (int32_t id : met)
      EXPECT_TRUE(id == boss || std::find(kinds.begin(), kinds.end(), id) != kinds.end())
          << "wave " << wave << " brought kind " << id << " the preview did not name";
    if (wave == 20) {
      EXPECT_TRUE(met.count(9)) << "the slime king came";
      EXPECT_TRUE(met.count(5) || met.count(7)) << "and its split";
    }
    click("battle_hud/soldier_deskill_plane/sure_select_soldier_deskill_button");
  }
}

TEST(wave_preview_forecast, a_pool_grows_before_its_wave_and_kinds_of_no_weight_are_left_out) {
  std::vector<game_library::enemy_textasset> table(10);
  for (int i = 0; i < 10; ++i) table[static_cast<size_t>(i)].id = i, table[static_cast<size_t>(i)].quanzhi = 1;
  table[2].quanzhi = 0;  // never drawn
  struct row {
    std::vector<int32_t> pool;
    int32_t wave;
    std::vector<int32_t> kinds;
    int32_t boss, budget;
  };
  const row rows[] = {
      {{0}, 1, {0}, -1, 5},
      {{0}, 2, {0, 1}, -1, 10},              // kind 1 joins as wave 2 starts
      {{0, 1}, 3, {0, 1}, -1, 15},           // kind 2 joins, but has no weight
      {{0, 1, 2}, 8, {0, 1, 5, 6}, -1, 40},  // the slime, and the slimelets it splits into
      {{0, 1}, 10, {}, 4, 0},                // the colossus alone
  };
  for (const row& r : rows) {
    const auto f = wave_preview::of(r.pool, r.wave, table);
    EXPECT_EQ(f.kinds, r.kinds) << "wave " << r.wave;
    EXPECT_EQ(f.boss, r.boss) << "wave " << r.wave;
    EXPECT_EQ(f.budget, r.budget) << "wave " << r.wave;
  }
}

// The preview only reads: a battle without it draws the same attackers at the same places.
TEST_F(battle_overlays_test, the_waves_draw_the_same_with_and_without_the_preview) {
  std::vector<std::string> seen[2];
  for (int with = 0; with < 2; ++with) {
    start_battle(0, 0, 7);
    if (!with) world->destroy(*world->find("battle_hud/wave_preview"));
    frames(1);
    for (int wave = 1; wave <= 3; ++wave) {
      click("battle_hud/wave_button");
      frames(3);
      for (auto& r : manager().enemys)
        if (creature* c = r.get()) {
          const vec3 at = c->owner().position();
          seen[with].push_back(std::to_string(c->id) + "@" + std::to_string(at.x) + "," + std::to_string(at.y));
        }
      fell_wave([](creature&) {});
    }
  }
  EXPECT_FALSE(seen[0].empty());
  EXPECT_EQ(seen[0], seen[1]);
}

TEST_F(battle_overlays_test, the_card_tells_of_the_attacker_under_the_pointer) {
  start_battle();
  click("battle_hud/four_speed_plane/cancel");  // the question stands where the attackers come
  struct row {
    int kind;
    std::vector<std::string> traits;  // words each of which the traits hold
  };
  const row rows[] = {
      {0, {}},
      {5, {"死亡分裂："}},
      {7, {"死亡分裂：", "死亡爆炸"}},
      {4, {"首领"}},
  };
  const vec2 at{8, 9};
  for (const row& r : rows) {
    creature* e = spawn_enemy(r.kind, at);
    frames(1);
    e->this_n->can_move = false;  // it stays under the pointer
    point_at(at);
    frames(1);
    ASSERT_TRUE(shown("battle_hud/enemy_info_card/card")) << "kind " << r.kind;
    EXPECT_EQ(card().shown_enemy.get(), e);
    EXPECT_EQ(text_of("battle_hud/enemy_info_card/card/name"), e->creature_name);
    const std::string stats = text_of("battle_hud/enemy_info_card/card/stats");
    EXPECT_EQ(stats.rfind("生命 ", 0), 0u) << stats;
    EXPECT_NE(stats.find("攻击 "), std::string::npos) << stats;
    const std::string traits = text_of("battle_hud/enemy_info_card/card/traits");
    for (const std::string& w : r.traits) EXPECT_NE(traits.find(w), std::string::npos) << r.kind << ": " << traits;
    if (r.traits.empty()) EXPECT_EQ(traits, "") << "kind " << r.kind;
    point_at({-5, -8});  // open ground
    frames(1);
    EXPECT_FALSE(shown("battle_hud/enemy_info_card/card")) << "away from the attacker the card goes";
    world->destroy(e->owner());
    frames(1);
  }
  // A press on an attacker keeps its card while the pointer moves on, until a press elsewhere.
  creature* e = spawn_enemy(3, at);
  frames(1);
  e->this_n->can_move = false;
  point_at(at);
  world->input().mouse_down[0] = true;
  frames(1);
  point_at({-5, -8});
  frames(3);
  EXPECT_TRUE(shown("battle_hud/enemy_info_card/card"));
  EXPECT_TRUE(card().pinned);
  world->input().mouse_down[0] = true;
  frames(1);
  EXPECT_FALSE(shown("battle_hud/enemy_info_card/card"));
  // A stalker out of sight has no card.
  creature* stalker = spawn_enemy(1, {16, -2});
  frames(2);
  stalker->this_n->can_move = false;
  ASSERT_FALSE(stalker->can_find) << "nothing is near it";
  point_at({16, -2});
  frames(1);
  EXPECT_FALSE(shown("battle_hud/enemy_info_card/card"));
}

}  // namespace
