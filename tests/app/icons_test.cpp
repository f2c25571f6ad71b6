// Every picture the game names is in the icon list the atlas is built from; a name missing there
// is drawn as a plain shape and only a warning at run time tells.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "../common/test_files.hpp"
#include "data/arm_textasset.hpp"
#include "data/table_files.hpp"
#include "data/table_lookup.hpp"
#include "defense/game_manager.hpp"
#include "defense_ui/defense_hud.hpp"
#include "platform/engine.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_image.hpp"
#include "scenes/classical_templates.hpp"
#include "scenes/scene_catalog.hpp"
#include "scenes/survivor_summon_templates.hpp"
#include "scenes/survivor_templates.hpp"
#include "scenes/zhanbei_screen.hpp"
#include "survivor_ui/survivor_ui_manager.hpp"

namespace {

std::set<std::string> listed_icons() {
  std::ifstream in(std::string(RINGFALL_ASSETS_DIR) + "/icons.txt");
  std::set<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') names.insert(line);
  return names;
}

void collect(const platform::game_object& o, std::set<std::string>& out) {
  for (auto& c : o.components()) {
    if (auto* s = dynamic_cast<const platform::sprite_renderer*>(c.get()))
      if (s->shape == platform::sprite_shape::icon && !s->icon.empty()) out.insert(s->icon);
    if (auto* i = dynamic_cast<const platform::ui_image*>(c.get()))
      if (i->shape == platform::image_shape::icon && !i->icon.empty()) out.insert(i->icon);
  }
  for (auto* ch : o.children()) collect(*ch, out);
}

void collect_world(const platform::engine& e, std::set<std::string>& out) {
  for (auto* r : e.roots()) collect(*r, out);
}

TEST(icons_test, every_icon_of_the_scenes_and_templates_is_in_the_atlas_list) {
  test_files::game_sandbox sandbox("ringfall_icons_");
  platform::app_settings s = platform::settings();
  s.fangchenmi_is_test = true;
  platform::set_settings(s);
  std::set<std::string> used;
  platform::engine world(1);
  register_all_scenes(world);
  for (const auto& scene : world.scenes()) {
    world.load_scene_now(scene.name);
    for (int i = 0; i < 3; ++i) world.frame(0.02f);
    collect_world(world, used);
  }
  // Templates are made in the run's scene, where their behaviours find what they look for.
  world.load_scene_now("survivor_scene");
  const survivor_templates& t = survivor_templates::get();
  std::vector<const platform::object_template*> templates{&t.boss_shot_aimed, &t.boss_shot_fan, &t.boss_shot_rock,
                                                          &t.small_stone,     &t.exp_point,     &t.exp_circle,
                                                          &t.burn_buff,       &t.attack_effect, &t.bullet};
  for (auto& p : t.players) templates.push_back(&p);
  for (auto& a : t.arms) templates.push_back(&a);
  for (auto& m : t.enemies) templates.push_back(&m);
  for (auto& g : t.scenery) templates.push_back(&g);
  for (auto& m : survivor_summon_templates()) templates.push_back(&m);
  for (auto* tp : templates) collect(*world.instantiate(*tp), used);
  used.insert(survivor_templates::arm_icons.begin(), survivor_templates::arm_icons.end());
  // The talent cards' pictures show only once a choice opens.
  for (int32_t id = 0; id <= 48; ++id) {
    const std::string icon = survivor_ui_manager::deskill_icon(id);
    EXPECT_FALSE(icon.empty()) << "talent " << id << " has no picture";
    used.insert(icon);
  }
  // The battle's templates, as its manager holds them (the special weapons' included), made in
  // the battle's scene; the soldier panel's weapon pictures show only once the panel is filled.
  world.load_scene_now("classical_scene");
  world.frame(0.02f);
  ASSERT_NE(game_manager::instance, nullptr);
  const game_manager& m = *game_manager::instance;
  std::vector<const platform::object_template*> battle{m.ordinary_launcher_attack_effect, m.rocket_attack_effect,
                                                       m.owner().get_component<defense_hud>()->soldier_button_perfab};
  for (const auto* list :
       {&m.player_gameobjects, &m.enemy_gameobjects, &m.arm_gameobjects, &m.launcher_gameobjects, &m.hero_mainbases})
    battle.insert(battle.end(), list->begin(), list->end());
  const size_t before = used.size();
  for (const auto* tp : battle)
    if (tp) collect(*world.instantiate(*tp), used);
  EXPECT_GT(used.size(), before + 20) << "the battle's creatures, weapons and bases have pictures of their own";
  used.insert(classical_templates::arm_icons.begin(), classical_templates::arm_icons.end());
  // The preparation screen's weapon pictures show only once a hero or soldier is chosen.
  used.insert(zhanbei_arm_icons.begin(), zhanbei_arm_icons.end());

  const std::set<std::string> listed = listed_icons();
  ASSERT_GT(listed.size(), 100u) << "the icon list was not read";
  EXPECT_GT(used.size(), 40u) << "too few pictures found: the walk missed objects";
  for (const auto& name : used) EXPECT_TRUE(listed.count(name)) << "'" << name << "' is not in assets/icons.txt";
}

// One small picture per defense weapon, in both languages' tables.
TEST(icons_test, the_preparation_screen_has_a_picture_for_every_defense_weapon) {
  for (int32_t language : {0, 1}) {
    const auto arms = game_library::parse_table<game_library::arm_textasset>(
        game_library::table_files::defense_table(language, "arms_data"), "arms_data");
    EXPECT_EQ(arms.size(), zhanbei_arm_icons.size()) << "language " << language;
  }
}

}  // namespace
