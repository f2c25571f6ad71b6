#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/arm.hpp"
#include "combat/battle_port.hpp"
#include "combat/bomb_collision.hpp"
#include "combat/creature.hpp"
#include "combat/launcher.hpp"
#include "combat/ordinary_bullet_object_pool.hpp"
#include "data/arm_textasset.hpp"
#include "defense/game_manager.hpp"
#include "platform/animator.hpp"
#include "platform/audio_source.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/rigidbody2d.hpp"

// A fighter made by the test: the creature base with its body looked up at start. `hold_fire`
// keeps the step cycle from touching the weapon, so a test can fire by hand.
class weapon_test_creature : public creature {
 public:
  bool hold_fire = false;
  void start() override { creature_start(); }
  void arm_attack() override {
    if (!hold_fire) creature::arm_attack();
  }
};

// Weapons on an empty field, without the battle scene: a battle manager that never starts (the
// templates are the test's), the bullet pool, and fighters made here with exactly the weapon a test
// gives them. Projectiles, blasts and impacts are small templates of this fixture, every projectile
// template by weapon id is the same one. Frames are 0.02 s: one fixed step each.
class weapon_fixture : public ::testing::Test {
 protected:
  platform::engine world{20261224};
  game_manager* gm = nullptr;
  ordinary_bullet_object_pool* pool = nullptr;
  int impacts_made = 0;
  int errors_at_start = 0;

  platform::object_template bullet_template{
      "bullet", [](platform::engine& e) -> platform::game_object& { return projectile(e, "bullet"); }};
  platform::object_template projectile_template{
      "projectile", [](platform::engine& e) -> platform::game_object& { return projectile(e, "projectile"); }};
  platform::object_template blast_template{"blast", [](platform::engine& e) -> platform::game_object& {
                                             platform::game_object& o = e.create_object("blast");
                                             o.layer = 11;
                                             o.add_component<platform::rigidbody2d>();
                                             auto& c = o.add_component<platform::circle_collider2d>();
                                             c.radius = 0.15f;
                                             c.is_trigger = true;
                                             o.add_component<platform::animator>();
                                             o.add_component<bomb_collision>();
                                             return o;
                                           }};
  platform::object_template impact_template{"impact", [this](platform::engine& e) -> platform::game_object& {
                                              ++impacts_made;
                                              return e.create_object("impact");
                                            }};

  void SetUp() override {
    platform::log::set_echo(false);
    errors_at_start = platform::log::error_count();
    platform::game_object& m = world.create_object("game_manager");
    m.set_active(false);  // nothing of the battle runs
    gm = &m.add_component<game_manager>();
    game_manager::instance = gm;
    battle_port::set_current(gm);  // what the manager does when it wakes
    gm->launcher_gameobjects.assign(39, &projectile_template);
    gm->arm_attack_clip.assign(39, "shot");
    gm->ordinary_launcher_attack_effect = &impact_template;
    gm->rocket_attack_effect = &blast_template;
    platform::game_object& p = world.create_object("bullet_pool");
    pool = &p.add_component<ordinary_bullet_object_pool>();
    pool->ordinary_bullet_object_perfab = &bullet_template;
    frames(1);  // the pool makes its stock
  }

  void TearDown() override {
    EXPECT_EQ(platform::log::error_count(), errors_at_start) << "errors were logged";
    if (game_manager::instance == gm) game_manager::instance = nullptr;
    if (&battle_port::current() == gm) battle_port::set_current(nullptr);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(0.02f);
  }

  static platform::game_object& projectile(platform::engine& e, const char* name) {
    platform::game_object& o = e.create_object(name);
    o.layer = 11;
    auto& b = o.add_component<platform::rigidbody2d>();
    b.bullet = true;
    auto& c = o.add_component<platform::circle_collider2d>();
    c.radius = 0.1f;
    c.is_trigger = true;
    o.add_component<platform::audio_source>();
    o.add_component<launcher>();
    return o;
  }

  // A fighter of side `t` at `at`: tag, layer, dynamic body, one circle collider of radius 0.4.
  weapon_test_creature& spawn(game_library::creature_team t, platform::vec2 at, float hp = 1000) {
    const bool mine = t == game_library::creature_team::player;
    platform::game_object& o = world.create_object(mine ? "soldier" : "enemy");
    o.tag = mine ? "player" : "enemy";
    o.layer = mine ? 9 : 10;
    o.set_position(at);
    o.add_component<platform::rigidbody2d>();
    o.add_component<platform::circle_collider2d>().radius = 0.4f;
    auto& c = o.add_component<weapon_test_creature>();
    c.team = t;
    c.hp = c.max_hp = hp;
    return c;
  }
  weapon_test_creature& soldier(platform::vec2 at, float hp = 1000) {
    return spawn(game_library::creature_team::player, at, hp);
  }
  weapon_test_creature& foe(platform::vec2 at, float hp = 1000) {
    return spawn(game_library::creature_team::enemy, at, hp);
  }

  // A weapon record with the numbers every test needs; tests change the rest.
  static game_library::arm_textasset record(int id, float attack = 10) {
    game_library::arm_textasset r;
    r.id = id;
    r.name = "test weapon";
    r.arm_type = ::arm_type::gun;
    r.attack = attack;
    r.attack_speed = 0.1f;
    r.speed = 10;
    r.attack_range = 20;
    r.during_time = 3;
    r.crit_pro = 0;
    r.max_bullet_num = 100;
    return r;
  }

  // Weapon class W on `c` as the creature's start makes it: a child 0.17 below the creature with
  // child 0 the muzzle, installed from `r`.
  template <class W>
  W& give(creature& c, const game_library::arm_textasset& r) {
    platform::game_object& w = world.create_object("weapon", &c.owner());
    w.set_position(c.owner().position() + platform::vec3{0, -0.17f, 0});
    world.create_object("muzzle", &w);
    W& a = w.add_component<W>();
    a.install(r);
    c.now_arm = &a;
    return a;
  }

  // The launchers in play (pooled bullets in the stock are hidden and not listed), oldest first.
  std::vector<launcher*> flying() { return world.find_objects_of_type<launcher>(); }
  platform::game_object& pool_object() { return pool->owner(); }
  static bool in_pool(const launcher& l) {
    return !l.owner().active_self() && l.owner().parent() == &ordinary_bullet_object_pool::instance->owner();
  }
};
