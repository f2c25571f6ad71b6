#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../common/test_files.hpp"
#include "combat/arm.hpp"
#include "combat/battle_port.hpp"
#include "combat/bomb_collision.hpp"
#include "combat/creature.hpp"
#include "combat/enemy.hpp"
#include "combat/mainbase.hpp"
#include "combat/near_attack_object.hpp"
#include "combat/ordinary_gun.hpp"
#include "combat/ordinary_near_arm.hpp"
#include "combat/player.hpp"
#include "defense/game_manager.hpp"
#include "platform/animator.hpp"
#include "platform/audio_source.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/nav_agent.hpp"
#include "platform/nav_world.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/sprite_renderer.hpp"
#include "session/local_manager.hpp"

// Creatures on an open field, without the battle scene: a battle manager that is never started
// (its lists, modifiers and talent list are the test's to set), the tables of the chosen language
// and a navmesh. Creatures are plain bodies with a path agent, made here, so a test places exactly
// what it needs. Frames are 0.02 s: one fixed step each.
class creature_fixture : public ::testing::Test {
 protected:
  test_files::game_sandbox sandbox{"ringfall_creature_"};
  platform::engine world{20261224};
  game_manager* gm = nullptr;
  local_manager* tables = nullptr;
  int errors_at_start = 0;
  bool check_errors = true;

  void SetUp() override {
    errors_at_start = platform::log::error_count();
    platform::game_object& l = world.create_object("local_manager");
    l.set_active(false);
    tables = &l.add_component<local_manager>();
    tables->load_assets();
    l.set_active(true);
    // The manager stays inactive: nothing of the battle runs unless a test calls it.
    platform::game_object& m = world.create_object("game_manager");
    m.set_active(false);
    gm = &m.add_component<game_manager>();
    game_manager::instance = gm;
    battle_port::set_current(gm);  // what the manager does when it wakes
    gm->enemy_gameobjects = {&enemy_template, &enemy_template, &enemy_template, &enemy_template, &enemy_template,
                             &enemy_template, &enemy_template, &enemy_template, &enemy_template, &enemy_template};
    gm->player_gameobjects.assign(16, &soldier_template);
    gm->arm_gameobjects.assign(39, &arm_template);
    gm->rocket_attack_effect = &blast_template;
    world.nav().build({{-15, -10}, {15, 10}});
  }

  void TearDown() override {
    if (game_manager::instance == gm) game_manager::instance = nullptr;
    if (&battle_port::current() == gm) battle_port::set_current(nullptr);
    if (check_errors) { EXPECT_EQ(platform::log::error_count(), errors_at_start) << "errors were logged"; }
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(0.02f);
  }

  void english() { tables->change_langage(local_manager::language::english); }

  // A creature body as the battle's templates make them: tag, dynamic body, one box collider, path agent, animator and
  // sprite; hp and shield bars as children.
  static platform::game_object& body(platform::engine& e, const char* name, const char* tag) {
    platform::game_object& o = e.create_object(name);
    o.tag = tag;
    o.add_component<platform::rigidbody2d>();
    o.add_component<platform::box_collider2d>().size = {0.6f, 0.6f};
    o.add_component<platform::nav_agent>();
    o.add_component<platform::animator>();
    o.add_component<platform::sprite_renderer>();
    return o;
  }
  template <class K>
  static K& with_bars(platform::game_object& o, K& k) {
    platform::engine& e = o.world();
    platform::game_object& hp_bar = e.create_object("hp_bar", &o);
    k.hp_slider = &e.create_object("fill", &hp_bar);
    platform::game_object& shield_bar = e.create_object("shield_bar", &o);
    k.shield_slider = &e.create_object("fill", &shield_bar);
    k.change_bullet_ui_gameobject = &e.create_object("change_bullet_ui", &o);
    k.change_bullet_ui_gameobject->set_active(false);
    return k;
  }
  platform::object_template enemy_template{"enemy", [](platform::engine& e) -> platform::game_object& {
                                             platform::game_object& o = body(e, "enemy", "enemy");
                                             with_bars(o, o.add_component<enemy>());
                                             return o;
                                           }};
  platform::object_template soldier_template{"soldier", [](platform::engine& e) -> platform::game_object& {
                                               platform::game_object& o = body(e, "soldier", "player");
                                               with_bars(o, o.add_component<player>());
                                               return o;
                                             }};

  // A weapon object of the plain class, with its muzzle.
  platform::object_template arm_template{"arm", [](platform::engine& e) -> platform::game_object& {
                                           platform::game_object& o = e.create_object("arm");
                                           o.add_component<arm>();
                                           e.create_object("muzzle", &o);
                                           return o;
                                         }};

  // A gun, with its muzzle and the sound its reload plays.
  platform::object_template gun_template{"gun", [](platform::engine& e) -> platform::game_object& {
                                           platform::game_object& o = e.create_object("gun");
                                           o.add_component<ordinary_gun>();
                                           o.add_component<platform::audio_source>();
                                           e.create_object("muzzle", &o);
                                           return o;
                                         }};
  // A melee weapon; its hit area is child 0.
  platform::object_template near_template{"near_arm", [](platform::engine& e) -> platform::game_object& {
                                            platform::game_object& o = e.create_object("near_arm");
                                            o.add_component<ordinary_near_arm>();
                                            platform::game_object& hit = e.create_object("hit", &o);
                                            auto& c = hit.add_component<platform::circle_collider2d>();
                                            c.is_trigger = true;
                                            c.radius = 0.4f;
                                            hit.add_component<near_attack_object>();
                                            return o;
                                          }};
  // The explosion: a trigger circle of radius 1 that explodes where it appears.
  platform::object_template blast_template{"blast", [](platform::engine& e) -> platform::game_object& {
                                             platform::game_object& o = e.create_object("blast");
                                             o.add_component<platform::rigidbody2d>();
                                             auto& c = o.add_component<platform::circle_collider2d>();
                                             c.is_trigger = true;
                                             c.radius = 1;
                                             o.add_component<bomb_collision>();
                                             return o;
                                           }};

  // Enemy `id` at `at` with weapon `arm_id` (none by default), started: it has read its record,
  // joined `enemys` and installed its weapon.
  enemy& spawn_enemy(int32_t id, platform::vec2 at, int32_t arm_id = -1) {
    auto* k = static_cast<enemy*>(gm->creat_creature(id, game_library::creature_team::enemy, at, arm_id, true));
    frames(1);
    return *k;
  }
  player& spawn_soldier(int32_t id, platform::vec2 at, int32_t arm_id = -1) {
    auto* k = static_cast<player*>(gm->creat_creature(id, game_library::creature_team::player, at, arm_id, true));
    frames(1);
    return *k;
  }
  mainbase& spawn_base() {
    platform::game_object& o = world.create_object("base");
    o.tag = "player";
    o.add_component<platform::rigidbody2d>().type = platform::body_type::static_body;
    o.add_component<platform::circle_collider2d>().radius = 1.3f;
    o.add_component<platform::sprite_renderer>();
    auto& b = with_bars(o, o.add_component<mainbase>());
    b.team = game_library::creature_team::player;
    b.max_hp = b.hp = 500;
    gm->players.emplace_back(&b);
    frames(1);
    return b;
  }

  // A weaponless attacker's hit as shots carry it, with the weapon values the test gives.
  static hit_source weapon_hit(game_library::creature_team team, float final_attack, float critpro = 0,
                               float crit = 1.5f) {
    hit_source s;
    s.team = team;
    s.has_arm = true;
    s.final_attack = final_attack;
    s.final_critpro = critpro;
    s.final_crit = crit;
    return s;
  }

  void choose_talents(std::vector<int32_t> ids) { gm->player_select_soldier_deskill = std::move(ids); }

  bool in_list(const std::vector<platform::object_ref<creature>>& l, const creature* c) const {
    for (const auto& r : l)
      if (r.get() == c) return true;
    return false;
  }
};
