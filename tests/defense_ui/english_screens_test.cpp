// With English chosen, no text the battle, the damage-test room or the battle-preparation screen
// draws holds a Chinese character: every screen of a tour through them (each hero's battle with its
// skills, notices, build spots, soldier lists, a wave, its talent choice, the retreat offer and the
// lost battle; the room; the preparation screen of every hero and the soldier list), read the way
// the console's `texts` reads the screen.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../common/test_files.hpp"
#include "combat/creature.hpp"
#include "defense/game_manager.hpp"
#include "defense_ui/skill_button.hpp"
#include "platform/app_settings.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/headless/automation_console.hpp"
#include "platform/ui_system.hpp"
#include "save/game_settings.hpp"
#include "save/player_data.hpp"
#include "scenes/scene_catalog.hpp"

using namespace platform;

namespace {

// Whether `s` (UTF-8) holds a character of the CJK scripts or of the full-width forms ("：", "，").
bool has_cjk(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    char32_t code = c;
    size_t n = 1;
    if (c >= 0xF0 && i + 3 < s.size())
      code = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu), n = 4;
    else if (c >= 0xE0 && i + 2 < s.size())
      code = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu), n = 3;
    else if (c >= 0xC0 && i + 1 < s.size()) code = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu), n = 2;
    if ((code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF))
      return true;
    i += n;
  }
  return false;
}

TEST(has_cjk_test, finds_chinese_and_full_width_characters_only) {
  EXPECT_FALSE(has_cjk("Wave:3\nTime: 12S"));
  EXPECT_FALSE(has_cjk("Barracks\n<color=#ffd24d>150</color> x4 ×2 – é"));
  EXPECT_TRUE(has_cjk("兵营"));
  EXPECT_TRUE(has_cjk("Time："));
  EXPECT_TRUE(has_cjk("a，b"));
}

class english_screens_test : public ::testing::Test {
 protected:
  std::unique_ptr<engine> world;
  std::unique_ptr<automation_console> console;
  // Every Chinese text met: where (the step and the text's path) and what.
  std::vector<std::string> found;
  int checked = 0;  // texts looked at

  void SetUp() override {
    sandbox_.emplace("ringfall_english_");
    app_settings s = settings();
    s.fangchenmi_is_test = true;
    set_settings(s);
    game_settings g;
    g.defense_open = true;
    game_settings::save(g);
    player_data p = player_data::load();
    p.language = 1;
    player_data::save(p);
    world = std::make_unique<engine>(42);
    register_all_scenes(*world);
    console = std::make_unique<automation_console>(*world);
    scene("main_menu");
  }
  void TearDown() override {
    console.reset();
    world.reset();
    sandbox_.reset();
  }

  void scene(const std::string& name) {
    world->load_scene_now(name);
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(0.02f);
  }
  // Reads the screen: every text it draws now whose path starts with one of `under` (all of them
  // when empty), plus the notice.
  void read(const std::string& step, const std::vector<std::string>& under = {}) {
    const auto r = console->run_line("texts", 1);
    ASSERT_TRUE(r.value("ok", false)) << r.dump();
    for (const auto& t : r["texts"]) {
      const std::string path = t.value("path", ""), text = t.value("text", "");
      bool wanted = under.empty() || path.rfind("data_transform", 0) == 0;
      for (const std::string& u : under) wanted = wanted || path.rfind(u, 0) == 0;
      if (!wanted) continue;
      ++checked;
      if (has_cjk(text)) found.push_back(step + ": " + path + " = \"" + text + "\"");
    }
  }
  // Clicks `path` if it is there to click; a missing control is a fault of the tour.
  void click(const std::string& path) {
    game_object* o = world->find(path);
    ASSERT_NE(o, nullptr) << path << " is not shown";
    ASSERT_TRUE(world->ui().simulate_click(*o)) << path;
    frames(1);
  }
  void press_if_shown(const std::string& path) {
    if (game_object* o = world->find(path)) world->ui().simulate_click(*o), frames(1);
  }
  game_manager& manager() const { return *game_manager::instance; }
  void choose_hero(int hero, int level) {
    player_data p = player_data::load();
    p.now_select_hero = hero;
    p.hero_level[hero] = level;
    p.four_speed_paper = 2;  // the coupon question shows at the start
    player_data::save(p);
  }
  // Ends the running wave now: every attacker gone, the end armed; the once-a-second run closes it.
  void end_wave() {
    game_manager& m = manager();
    for (int i = 0; i < 300 && m.is_start_wave; ++i) {
      for (auto& r : m.enemys)  // those a split brings too
        if (creature* c = r.get()) c->hp = -1;
      m.wave_end_check = true;
      frames(1);
    }
    ASSERT_FALSE(m.is_start_wave) << "wave " << m.wave << " did not end";
  }
  void tour_battle(int hero);
  void tour_preparation();

 private:
  std::optional<test_files::game_sandbox> sandbox_;
};

void english_screens_test::tour_battle(int hero) {
  const std::string at = "hero " + std::to_string(hero) + " ";
  choose_hero(hero, 7);
  scene("classical_scene");
  read(at + "start");
  click("battle_hud/four_speed_plane/confirm");
  game_manager& m = manager();
  m.glod_coin = 5000;
  const std::string entries = "battle_hud/summon_soldier_plane/soldiers_transform/";
  for (int i = 0; i < 3; ++i) click(entries + "0");  // two soldiers, then the population is full
  read(at + "population full");
  click("battle_hud/summon_soldier_plane/summon_return_solider_button");  // the dismiss list
  read(at + "dismiss list");
  click(entries + "0");
  read(at + "dismiss asked");
  click(entries + "0/confirm");
  m.glod_coin = 0;
  click("battle_hud/summon_soldier_plane/summon_return_solider_button");  // the summon list
  click(entries + "1");
  read(at + "gold short");
  m.glod_coin = 5000;
  // Every skill slot: its panel, its description, a use, and hero 2's copy asked for twice.
  for (int slot = 0; slot < 3; ++slot) {
    const std::string s = "battle_hud/skill_buttons/skill_slot_" + std::to_string(slot);
    if (!world->find(s)) continue;
    click(s);
    click(s + "/skill_plane/info_button");
    read(at + "skill " + std::to_string(slot));
    press_if_shown(s + "/skill_plane/skill_name");
    if (auto* b = world->find(s)->get_component<skill_button>()) b->this_skill.now_cd = b->this_skill.cd + 1;
    press_if_shown(s + "/skill_plane/skill_name");
    read(at + "skill " + std::to_string(slot) + " used");
  }
  // A build spot raised, a purchase short of gold, one made, the demolish offer.
  console->run_line("set building_space_0 flags.up true", 1);
  frames(15);
  read(at + "spot raised");
  if (hero == 2) {
    m.glod_coin = 0;
    click("building_space_0/select_plane/select_button_0");
    read(at + "spot gold short");
    m.glod_coin = 5000;
    click("building_space_0/select_plane/select_button_0");
    read(at + "spot built");
  }
  // A wave, its end with the talent choice and a card tapped.
  click("battle_hud/wave_button");
  frames(100);
  read(at + "wave running");
  // The card of an attacker under the pointer.
  for (auto& r : m.enemys)
    if (creature* c = r.get(); c && c->can_find) {
      world->input().mouse_position = world->main_camera()->world_to_screen(c->owner().position());
      frames(1);
      break;
    }
  read(at + "enemy card");
  world->input().mouse_position = {};
  // The pause overlay and its question.
  world->input().keys_down.insert("escape");
  frames(1);
  read(at + "paused");
  click("battle_hud/pause_plane/menu_button");
  read(at + "leave asked");
  click("battle_hud/pause_plane/confirm_plane/cancel_button");
  click("battle_hud/pause_plane/resume_button");
  end_wave();
  read(at + "talent choice");
  click("battle_hud/soldier_deskill_plane/soldier_deskill_button_transform/0");
  read(at + "talent tapped");
  click("battle_hud/soldier_deskill_plane/sure_select_soldier_deskill_button");
  // The twentieth wave's retreat offer.
  m.wave = 19;
  click("battle_hud/wave_button");
  frames(5);
  end_wave();
  read(at + "retreat offer");
  // The battle lost: no side left and no gold.
  m.glod_coin = 0;
  for (auto& r : m.players)
    if (creature* c = r.get()) world->destroy(c->owner());
  frames(60);
  read(at + "lost");
}

void english_screens_test::tour_preparation() {
  const std::vector<std::string> screen{"Canvas/zhanbei_ui"};
  scene("main_menu");
  click("Canvas/main_menu/tabs/hero_tab");
  click("Canvas/hero_panel/hero_button");
  const std::string z = "Canvas/zhanbei_ui/";
  for (int hero = 0; hero < 4; ++hero) {
    const std::string at = "preparation hero " + std::to_string(hero);
    click(z + "select_item_transform/" + std::to_string(hero));
    read(at, screen);
    for (int n = 0; n < 3; ++n) {
      click(z + "skill_transform/" + std::to_string(n));
      read(at + " skill " + std::to_string(n), screen);
    }
    for (game_object* u : world->find(z + "update_transform")->children()) {
      click(u->path());
      read(at + " upgrade " + u->name, screen);
    }
    press_if_shown(z + "unlock_plane/unlock_button");  // hero 3: too few legend fragments
    read(at + " unlock", screen);
  }
  click(z + "close_button");
  click("Canvas/hero_panel/solider_button");
  for (int k = 0; k < 16; ++k) {
    const std::string at = "soldier " + std::to_string(k);
    click(z + "select_item_transform/" + std::to_string(k));
    read(at, screen);
    for (game_object* u : world->find(z + "update_transform")->children()) {
      click(u->path());
      read(at + " upgrade " + u->name, screen);
    }
  }
}

TEST_F(english_screens_test, the_battle_the_room_and_the_preparation_screen_show_no_chinese) {
  for (int hero = 0; hero < 4; ++hero) {
    tour_battle(hero);
    world->time().time_scale = 1;
  }
  choose_hero(0, 0);
  scene("pain_room");
  read("room");
  click("battle_hud/wave_button");
  frames(60);
  read("room wave");
  tour_preparation();
  EXPECT_GT(checked, 1000) << "the tour reads the screens";
  for (const std::string& f : found) ADD_FAILURE() << f;
}

}  // namespace
