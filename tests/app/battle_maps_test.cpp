// The battle maps: each map of the map table has its scene, a field whose spawn rectangles lie on
// open ground inside it, room round the base, and the map's own rules on the battle manager.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../common/test_files.hpp"
#include "data/defense_map_textasset.hpp"
#include "defense/battle_progress.hpp"
#include "defense/game_manager.hpp"
#include "platform/app_settings.hpp"
#include "platform/engine.hpp"
#include "scenes/battle_maps.hpp"
#include "scenes/classical_scene.hpp"
#include "scenes/session_objects.hpp"

namespace {

bool overlaps(const spawn_rect& s, const battle_obstacle& o, float clearance) {
  return s.x < o.centre.x + o.size.x / 2 + clearance && s.y > o.centre.x - o.size.x / 2 - clearance &&
         s.z < o.centre.y + o.size.y / 2 + clearance && s.w > o.centre.y - o.size.y / 2 - clearance;
}

std::string text(const spawn_rect& r) {
  return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.z) + " " + std::to_string(r.w);
}

TEST(battle_maps_test, every_map_of_the_table_has_a_field_with_open_spawns_and_room_round_the_base) {
  const auto maps = game_library::defense_map_textasset::load();
  ASSERT_EQ(static_cast<int32_t>(maps.size()), battle_maps::count());
  for (int32_t id = 0; id < battle_maps::count(); ++id) {
    SCOPED_TRACE("map " + std::to_string(id));
    EXPECT_EQ(battle_maps::scene_name(id), maps[static_cast<size_t>(id)].scene);
    const battle_map_layout& m = battle_maps::layout(id);
    // Five rectangles at least: ordinary waves use up to the fifth, the boss the first.
    ASSERT_GE(m.spawns.size(), 5u);
    for (const spawn_rect& s : m.spawns) {
      EXPECT_LE(s.x, s.y);
      EXPECT_LE(s.z, s.w);
      EXPECT_GE(s.x, m.field_min.x + 0.5f);
      EXPECT_LE(s.y, m.field_max.x - 0.5f);
      EXPECT_GE(s.z, m.field_min.y + 0.5f);
      EXPECT_LE(s.w, m.field_max.y - 0.5f);
      for (const battle_obstacle& o : m.obstacles)
        EXPECT_FALSE(overlaps(s, o, 0.4f)) << o.centre.x << "," << o.centre.y;
    }
    // The base, the build spots and the soldiers' landing square stay clear.
    const spawn_rect base{-7, 7, -5.5f, 5.5f};
    for (const battle_obstacle& o : m.obstacles) EXPECT_FALSE(overlaps(base, o, 0)) << o.centre.x << "," << o.centre.y;
    EXPECT_LT(m.field_min.x, 0);
    EXPECT_GT(m.field_max.x, 0);
  }
  EXPECT_THROW(battle_maps::layout(battle_maps::count()), std::out_of_range);
}

TEST(battle_maps_test, each_scene_places_its_map_with_the_rules_of_the_table) {
  test_files::game_sandbox sandbox("ringfall_battle_maps_");
  platform::app_settings s = platform::settings();
  s.fangchenmi_is_test = true;
  platform::set_settings(s);
  const auto maps = game_library::defense_map_textasset::load();
  for (int32_t id = 0; id < battle_maps::count(); ++id) {
    SCOPED_TRACE("map " + std::to_string(id));
    platform::engine world(5);
    world.register_scene({"start", [](platform::engine&) {}});
    world.register_scene({battle_maps::scene_name(id), [id](platform::engine& e) {
                            build_session_objects(e);
                            build_classical_map_scene(e, id);
                          }});
    world.load_scene_now(battle_maps::scene_name(id));
    world.frame(0.02f);
    game_manager* m = game_manager::instance;
    ASSERT_NE(m, nullptr);
    const auto& spawns = battle_maps::layout(id).spawns;
    ASSERT_EQ(m->creat_enemy_area.size(), spawns.size());
    for (size_t i = 0; i < spawns.size(); ++i) EXPECT_EQ(text(m->creat_enemy_area[i]), text(spawns[i])) << i;
    battle_progress* p = battle_progress::of(*m);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->map_id, id);
    EXPECT_EQ(p->rules, maps[static_cast<size_t>(id)]);
    EXPECT_EQ(m->max_position, maps[static_cast<size_t>(id)].max_position);
    // Every fifth wave the attackers gain the battle's step and the map's own.
    m->wave = 4;
    m->start_wave();
    EXPECT_FLOAT_EQ(m->enemy_zengyi.hp, 0.1f + maps[static_cast<size_t>(id)].enemy_hp);
    EXPECT_FLOAT_EQ(m->enemy_zengyi.attack, 0.1f + maps[static_cast<size_t>(id)].enemy_attack);
    EXPECT_FLOAT_EQ(m->enemy_zengyi.move_speed, 0.05f + maps[static_cast<size_t>(id)].enemy_move_speed);
    for (int i = 0; i < 60; ++i) world.frame(0.02f);
    EXPECT_FALSE(m->enemys.empty()) << "the wave's attackers are on the field";
  }
}

}  // namespace
