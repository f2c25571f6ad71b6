// The build spots: what each hero is offered, prices by hero level, the built spot's buttons, no
// refund on demolish, the free fighters of building 0 by wave time, the panels raised and lowered by
// pointer presses, and the panel's buttons pressed by the pointer and by the console.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../common/battle_fixture.hpp"
#include "combat/player.hpp"
#include "defense_ui/buildings_space.hpp"
#include "platform/camera.hpp"
#include "platform/headless/automation_console.hpp"
#include "platform/rect_transform.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_image.hpp"
#include "platform/world_space_button.hpp"

using namespace platform;

namespace {

TEST(building_price_test, building_0_is_50_cheaper_from_level_6_and_never_below_nothing) {
  struct row {
    int id, table_price, level, price;
  };
  const row rows[] = {
      {0, 150, 6, 100}, {0, 150, 7, 100}, {0, 150, 5, 150},  // the discount starts at level 6
      {0, 30, 6, 0},    {0, 50, 6, 0},    {0, 51, 6, 1},     // a price under 50 does not go negative
      {1, 150, 7, 150},                                      // other buildings have no discount
  };
  for (const row& r : rows)
    EXPECT_EQ(buildings_space::building_price(r.id, r.table_price, r.level), r.price)
        << "building " << r.id << " at " << r.table_price << ", level " << r.level;
}

class building_test : public battle_fixture {
 protected:
  std::vector<buildings_space*> spots() const {
    std::vector<buildings_space*> out;
    for (auto& r : hud().all_building_spaces)
      if (game_object* o = r.get())
        if (auto* s = o->get_component<buildings_space>()) out.push_back(s);
    return out;
  }
  buildings_space& spot(size_t i) const {
    auto all = spots();
    EXPECT_LT(i, all.size());
    return *all.at(i);
  }
  static std::vector<std::string> labels(const buildings_space& s) {
    std::vector<std::string> out;
    for (auto& b : s.select_buttons) {
      ui_text* t = b ? buildings_space::label_of(*b) : nullptr;
      out.push_back(t ? t->text : "<no label>");
    }
    return out;
  }
  static world_space_button& button(const buildings_space& s, size_t i) { return *s.select_buttons.at(i).get(); }
  static bool up(const buildings_space& s) { return s.button_animator && s.button_animator->get_bool("up"); }
  static const std::string& picture(const buildings_space& s) {
    return s.owner().get_component<sprite_renderer>()->icon;
  }
  static std::string line(int n) { return local_manager::instance->line(n); }
  // The fighters of building 0 standing on the field.
  std::vector<player*> fighters() const {
    std::vector<player*> out;
    for (auto& r : manager().players)
      if (auto* p = dynamic_cast<player*>(r.get()); p && p->id == 8 && p->arm_id == 17) out.push_back(p);
    return out;
  }
  // Where a world point shows on the screen (canvas pixels).
  vec2 screen_of(vec3 world_point) const { return world->main_camera()->world_to_screen(world_point); }
  vec2 screen_of(const game_object& o) const { return screen_of(o.position()); }
  void press_at(vec2 screen_point) {
    input_state& in = world->input();
    in.mouse_position = screen_point;
    in.mouse_down[0] = in.mouse_held[0] = true;
    frames(1);
    in.mouse_held[0] = false;
    in.mouse_up[0] = true;
    frames(1);
  }
  // Taps the spot and lets its panel rise until the buttons stand still.
  void raise(const buildings_space& s) {
    press_at(screen_of(s.owner()));
    frames(15);
  }
  // Runs `n` fixed steps of a wave that is still spawning (no enemy comes and the wave-end test
  // stays unarmed, so nothing ends it).
  void wave_steps(int n) {
    game_manager& m = manager();
    for (int i = 0; i < n; ++i) {
      m.is_start_wave = true;
      m.wave_end_check = false;
      m.wave_end_check_timer = 0;
      frames(1);
    }
    m.is_start_wave = false;
  }
};

TEST_F(building_test, only_hero_2_is_offered_building_0_the_others_see_placeholders) {
  for (int hero : {0, 1, 2, 3}) {
    start_battle(hero);
    const auto all = spots();
    ASSERT_EQ(all.size(), 4u);
    const std::string none = line(18);
    const std::vector<std::string> offer = hero == 2 ? std::vector<std::string>{"兵营", none, none, none}
                                                     : std::vector<std::string>{none, none, none, none};
    for (buildings_space* s : all) {
      EXPECT_EQ(s->can_build_id, hero == 2 ? std::vector<int32_t>{0} : std::vector<int32_t>{}) << "hero " << hero;
      EXPECT_EQ(labels(*s), offer) << "hero " << hero;
      EXPECT_EQ(s->now_able_id, -1);
      EXPECT_EQ(picture(*s), manager().default_sprite);
    }
    // A hero that cannot build presses a button that does nothing.
    if (hero != 2) {
      manager().glod_coin = 1000;
      raise(spot(0));
      EXPECT_TRUE(world->ui().simulate_click(button(spot(0), 0).owner()));
      EXPECT_EQ(spot(0).now_able_id, -1) << "hero " << hero;
      EXPECT_EQ(manager().glod_coin, 1000) << "hero " << hero;
    }
  }
}

TEST_F(building_test, hero_2_pays_the_table_price_less_50_from_level_6_and_a_short_purse_buys_nothing) {
  struct row {
    int level, paid;
  };
  for (row r : {row{6, 100}, row{5, 150}}) {
    start_battle(2, r.level);
    buildings_space& s = spot(0);
    manager().glod_coin = r.paid - 1;
    raise(s);
    ASSERT_TRUE(world->ui().simulate_click(button(s, 0).owner()));
    EXPECT_EQ(notice(), line(16)) << "level " << r.level;
    EXPECT_EQ(s.now_able_id, -1);
    EXPECT_EQ(manager().glod_coin, r.paid - 1) << "nothing spent without the gold";
    manager().glod_coin = r.paid + 7;
    ASSERT_TRUE(world->ui().simulate_click(button(s, 0).owner()));
    EXPECT_EQ(s.now_able_id, 0) << "level " << r.level;
    EXPECT_EQ(manager().glod_coin, 7) << "level " << r.level;
    EXPECT_EQ(picture(s), manager().all_building_sprites[0]);
    EXPECT_EQ(spot(1).now_able_id, -1) << "the other spots stay empty";
  }
}

TEST_F(building_test, a_built_spot_offers_only_demolish_which_refunds_nothing) {
  start_battle(2);
  buildings_space& s = spot(2);
  manager().glod_coin = 500;
  raise(s);
  ASSERT_TRUE(world->ui().simulate_click(button(s, 0).owner()));
  ASSERT_EQ(s.now_able_id, 0);
  EXPECT_EQ(labels(s), (std::vector<std::string>{"拆除", "不可用", "不可用", "不可用"}));
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_TRUE(button(s, i).onClick.empty()) << "button " << i;
    world->ui().simulate_click(button(s, i).owner());
  }
  EXPECT_EQ(s.now_able_id, 0) << "the unavailable buttons do nothing";
  const int32_t gold = manager().glod_coin;
  ASSERT_TRUE(world->ui().simulate_click(button(s, 0).owner()));
  EXPECT_EQ(s.now_able_id, -1);
  EXPECT_EQ(manager().glod_coin, gold) << "no refund";
  EXPECT_EQ(picture(s), manager().default_sprite);
  const std::string none = line(18);
  EXPECT_EQ(labels(s), (std::vector<std::string>{"兵营", none, none, none}));
  for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(button(s, i).onClick.empty()) << "no action after a demolish";
  ASSERT_TRUE(world->ui().simulate_click(button(s, 0).owner()));
  EXPECT_EQ(s.now_able_id, 0) << "the offer is back";
  EXPECT_EQ(manager().glod_coin, gold - 150);
}

TEST_F(building_test, building_0_makes_a_fighter_on_the_next_step_then_every_minute_of_wave_time) {
  struct row {
    int level;
    float period;  // seconds of wave time between fighters
  };
  for (row r : {row{3, 60}, row{4, 40}}) {
    start_battle(2, r.level);
    game_manager& m = manager();
    buildings_space& s = spot(0);
    m.glod_coin = 1000;
    raise(s);
    ASSERT_TRUE(world->ui().simulate_click(button(s, 0).owner()));
    const int32_t counted = m.now_man_num;
    frames(1);  // between waves
    ASSERT_EQ(fighters().size(), 1u) << "level " << r.level;
    player* f = fighters()[0];
    EXPECT_FALSE(f->remove_maxmannum) << "not counted against the population";
    EXPECT_EQ(m.now_man_num, counted);
    EXPECT_LE(std::abs(f->owner().position().x), 3.0f);
    EXPECT_LE(std::abs(f->owner().position().y), 3.0f);
    EXPECT_EQ(s.timer, r.period);
    frames(5000);  // 100 s between waves count for nothing
    EXPECT_EQ(fighters().size(), 1u);
    EXPECT_EQ(s.timer, r.period);
    // The timer loses 0.02 a step in single precision: the step it reaches 0 at.
    int due = 0;
    for (float t = r.period; t > 0; t -= 0.02f) ++due;
    wave_steps(due - 1);
    EXPECT_EQ(fighters().size(), 1u) << "level " << r.level << ": too early";
    wave_steps(1);
    EXPECT_EQ(fighters().size(), 2u) << "level " << r.level << ": after " << r.period << " s of wave time";
    // Demolished, the spot's timer runs on in waves; rebuilt once it has run down, the spot makes a
    // fighter on the next step.
    ASSERT_TRUE(world->ui().simulate_click(button(s, 0).owner()));
    ASSERT_EQ(s.now_able_id, -1);
    wave_steps(due + 10);
    EXPECT_EQ(fighters().size(), 2u) << "an empty spot makes nobody";
    EXPECT_LE(s.timer, 0.0f);
    ASSERT_TRUE(world->ui().simulate_click(button(s, 0).owner()));
    frames(1);
    EXPECT_EQ(fighters().size(), 3u) << "level " << r.level;
  }
}

TEST_F(building_test, a_press_on_a_spot_raises_only_its_panel_and_a_press_elsewhere_lowers_them_all) {
  start_battle(2);
  buildings_space& a = spot(0);
  buildings_space& b = spot(1);
  ASSERT_NE(a.owner().find_child("select_plane"), nullptr);
  game_object& panel = *a.owner().find_child("select_plane");
  EXPECT_FALSE(panel.active_self()) << "the panels start lowered and hidden";
  raise(a);
  EXPECT_TRUE(up(a));
  EXPECT_FALSE(up(b));
  EXPECT_TRUE(panel.active_self()) << "the raised panel shows";
  const float raised_y = panel.local_position().y;
  EXPECT_GT(raised_y, 1.5f) << "it has risen over its spot";
  raise(b);
  EXPECT_FALSE(up(a)) << "a press on another spot lowers this one";
  EXPECT_TRUE(up(b));
  raise(a);
  struct row {
    const char* what;
    vec2 screen_point;
  };
  const row rows[] = {
      {"empty ground", screen_of(vec3{0, -9, 0})},
      {"the wave button",
       world->find("battle_hud/wave_button")->get_component<rect_transform>()->screen_rect().center()},
  };
  for (const row& r : rows) {
    raise(a);
    ASSERT_TRUE(up(a)) << r.what;
    press_at(r.screen_point);
    for (buildings_space* s : spots()) EXPECT_FALSE(up(*s)) << r.what;
  }
  frames(15);
  EXPECT_FALSE(panel.active_self()) << "the lowered panel has sunk and hides";
}

// The panel's buttons answer the pointer through the world: a press on a button's collider runs it,
// unless a screen widget lies over the point; the view-drag background lets the press through.
TEST_F(building_test, the_pointer_presses_a_panel_button_through_the_drag_background_but_not_through_a_widget) {
  struct row {
    const char* cover;  // what lies over the button on the screen
    bool bought;
  };
  const row rows[] = {{"nothing", true}, {"额外点击检测", true}, {"a screen panel", false}};
  for (const row& r : rows) {
    start_battle(2);
    buildings_space& s = spot(0);
    manager().glod_coin = 1000;
    raise(s);
    const vec2 at = screen_of(button(s, 0).owner());
    if (std::string(r.cover) != "nothing") {
      game_object& canvas = *world->find("battle_hud");
      game_object& cover = world->create_object(r.cover, &canvas);
      auto& rt = cover.add_component<rect_transform>();
      if (std::string(r.cover) == "额外点击检测") rt.set_center_size({}, {canvas_width, canvas_height});
      else rt.set_center_size(at - vec2{canvas_width / 2, canvas_height / 2}, {300, 200});
      cover.add_component<ui_image>().raycast_target = true;
      cover.set_sibling_index(0);  // under the rest of the battle screen
      ASSERT_EQ(world->ui().hit_test(at), &cover) << r.cover;
    }
    press_at(at);
    EXPECT_EQ(s.now_able_id, r.bought ? 0 : -1) << r.cover;
    EXPECT_EQ(manager().glod_coin, r.bought ? 850 : 1000) << r.cover;
    EXPECT_FALSE(up(s)) << r.cover << ": the press lowers the panel";
  }
}

TEST_F(building_test, the_console_clicks_a_panel_button_only_while_its_panel_shows) {
  start_battle(2);
  automation_console c(*world);
  manager().glod_coin = 1000;
  const std::string path = "building_space_0/select_plane/select_button_";
  auto send = [&](const std::string& line) { return c.run_line(line, 1); };
  auto lowered = send("click " + path + "0");
  EXPECT_FALSE(lowered.value("ok", true));
  EXPECT_NE(lowered.value("error", "").find("not an active"), std::string::npos) << lowered.dump();
  raise(spot(0));
  auto bought = send("click " + path + "0");
  EXPECT_TRUE(bought.value("ok", false)) << bought.dump();
  EXPECT_EQ(spot(0).now_able_id, 0);
  EXPECT_EQ(manager().glod_coin, 850);
  auto idle = send("click " + path + "1");
  EXPECT_FALSE(idle.value("ok", true));
  EXPECT_NE(idle.value("error", "").find("has no action"), std::string::npos) << idle.dump();
  // The labels are on the screen's texts, the world's included.
  auto texts = send("texts").dump();
  EXPECT_NE(texts.find("拆除"), std::string::npos) << texts.substr(0, 400);
}

}  // namespace
