#include <gtest/gtest.h>

#include "combat/player_summon.hpp"
#include "combat/summon_arm.hpp"
#include "creature_fixture.hpp"

using game_library::creature_team;
using platform::vec2;
using platform::vec3;

namespace {

class creature_arms : public creature_fixture {};

struct sniper_case {
  bool english;
  int32_t arm;
  float factor;  // of the weapon's final attack, for the third creature passed through
};

// The sniper rifle's full damage through pierced creatures follows the weapon, not the language.
TEST_F(creature_arms, sniper_rule_in_both_languages) {
  const sniper_case cases[] = {{false, 2, 1}, {true, 2, 1}, {false, 0, 0.49f}, {true, 0, 0.49f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arm + (c.english ? 100 : 0));
    if (c.english) english();
    player& s = spawn_soldier(2, {0, 0}, c.arm);
    s.private_zengyi.crit_pro = -1;  // no critical hits
    enemy& e = spawn_enemy(3, {6, 0});
    e.max_hp = e.hp = 1000;
    creature::pain(s, e, 2, 0);
    EXPECT_NEAR(1000 - e.hp, c.factor * s.now_arm->final_attack(s), 1e-3f);
    world.destroy(s.owner());
    world.destroy(e.owner());
    frames(1);
  }
}

// An empty gun starts its reload at the first trigger; while it runs the gun only stops, and no
// second reload starts; the refill comes after the reload time.
TEST_F(creature_arms, one_reload_for_an_empty_magazine) {
  gm->arm_gameobjects[0] = &gun_template;
  player& s = spawn_soldier(0, {0, 0}, 0);
  auto* gun = dynamic_cast<ordinary_gun*>(s.now_arm.get());
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->now_bullet_num, 30);
  gun->now_bullet_num = 0;
  auto* sound = gun->owner().get_component<platform::audio_source>();
  enemy& e = spawn_enemy(3, {5, 0});
  e.move_speed = 0;
  s.target = &e;
  frames(1);
  EXPECT_FALSE(s.can_change_bullet);
  EXPECT_TRUE(s.change_bullet_ui_gameobject->active_self());
  EXPECT_EQ(sound->play_count(), 1);
  frames(95);  // the reload takes 2 s
  EXPECT_EQ(gun->now_bullet_num, 0);
  EXPECT_EQ(sound->play_count(), 1);
  s.target = nullptr;  // the refilled gun would fire: nothing to fire at
  frames(6);
  EXPECT_EQ(gun->now_bullet_num, gun->final_max_bullet_num(s));
  EXPECT_TRUE(s.can_change_bullet);
  EXPECT_FALSE(s.change_bullet_ui_gameobject->active_self());
}

// A creature that aims by hand triggers its weapon with no target; any other stops it.
TEST_F(creature_arms, without_a_target_only_the_hand_aimed_fire) {
  gm->arm_gameobjects[0] = &gun_template;
  for (bool by_hand : {false, true}) {
    SCOPED_TRACE(by_hand);
    player& s = spawn_soldier(0, {0, 0}, 0);
    s.aims_by_hand = by_hand;
    s.hand_aim_direction = {1, 0};
    static_cast<ordinary_gun&>(*s.now_arm).now_bullet_num = 0;
    frames(1);
    EXPECT_EQ(s.can_change_bullet, !by_hand);  // a trigger of the empty gun starts the reload
    world.destroy(s.owner());
    frames(1);
  }
}

// Inside its weapon's range a creature stands and fights; outside it walks.
TEST_F(creature_arms, stands_inside_its_range) {
  enemy& e = spawn_enemy(0, {0, 0}, 25);  // claws, range 1.2
  e.now_arm->arm_timer = -100;            // it does not swing here
  player& s = spawn_soldier(0, {1, 0});
  s.move_speed = 0;
  e.target = &s;
  frames(1);
  EXPECT_FALSE(e.this_n->can_move);
  EXPECT_EQ(e.this_r->velocity(), vec2(0, 0));
  s.owner().set_position({5, 0, 0});
  frames(1);
  EXPECT_TRUE(e.this_n->can_move);
}

struct aim_case {
  int32_t arm;
  vec2 target;
  float scale_x;
  float rotation;  // of the weapon
};

// A creature faces its target; its weapon points at it, turned half round when it points left
// (the mirrored creature shows it pointing left). The chain weapon is never turned.
TEST_F(creature_arms, aiming) {
  const aim_case cases[] = {
      {0, {4, 0}, 1, 0},   {0, {3, 3}, 1, 45},    {0, {3, -3}, 1, -45}, {0, {-3, 3}, -1, -45},
      {0, {-4, 0}, -1, 0}, {0, {-3, -3}, -1, 45}, {23, {3, 3}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<float>(c.arm * 1000) + c.target.x * 10 + c.target.y);
    player& s = spawn_soldier(0, {0, 0}, c.arm);
    s.move_speed = 0;
    s.now_arm->arm_timer = -100;  // it does not fire here
    enemy& e = spawn_enemy(3, c.target);
    e.move_speed = 0;
    s.target = &e;
    frames(2);  // the bars follow the facing one frame later
    EXPECT_FLOAT_EQ(s.owner().local_scale().x, c.scale_x);
    EXPECT_EQ(s.hp_slider_dir, static_cast<int32_t>(c.scale_x));
    EXPECT_EQ(s.hp_slider->parent()->local_scale(), vec3(c.scale_x, 0.1f, 1));
    float r = s.now_arm->owner().rotation();
    while (r > 180) r -= 360;
    while (r <= -180) r += 360;
    EXPECT_NEAR(r, c.rotation, 1e-3f);
    world.destroy(s.owner());
    world.destroy(e.owner());
    frames(1);
  }
}

struct passive_case {
  int32_t hero, level, soldier, arm;
  small_arm_type weapon_class;  // of the weapon afterwards
  game_library::zengyi q;       // the soldier's own bonuses afterwards
};

game_library::zengyi bonus(float attack, float attack_value, float crit, float crit_pro, float move_speed,
                           float heavy_add, int32_t heavy_add_value) {
  game_library::zengyi z;
  z.attack = attack;
  z.attack_value = attack_value;
  z.crit = crit;
  z.crit_pro = crit_pro;
  z.move_speed = move_speed;
  z.heavy_weapons_bullet_add = heavy_add;
  z.heavy_weapons_bullet_add_value = heavy_add_value;
  return z;
}

// The hero's passives on a soldier as it starts, by hero, level and weapon.
TEST_F(creature_arms, hero_passives_at_start) {
  using enum small_arm_type;
  game_library::zengyi reload_and_rate;
  reload_and_rate.change_bullet_speed = 0.2f;
  reload_and_rate.attack_speed = 0.2f;
  game_library::zengyi special_attack;
  special_attack.attack = 0.2f;
  const passive_case cases[] = {
      {0, 4, 3, 6, heavy_weapons, bonus(0, 2, 0, 0.1f, -0.5f, 0.2f, 0)},  // light machine gun turns heavy
      {0, 3, 3, 6, light_weapons, {}},
      {0, 2, 4, 7, heavy_weapons, bonus(0, 0, 0.2f, 0, -0.5f, 0.2f, 3)},
      {0, 1, 4, 7, heavy_weapons, bonus(0, 0, 0, 0, -0.5f, 0.2f, 0)},
      {0, 0, 9, 8, heavy_weapons, bonus(0.1f, 0, 0, 0, -0.5f, 0.2f, 0)},
      {0, 9, 0, 0, light_weapons, {}},
      {1, 3, 15, 5, special_weapons, special_attack},
      {1, 2, 15, 5, special_weapons, {}},
      {2, 7, 8, 17, light_weapons, reload_and_rate},
      {2, 6, 8, 17, light_weapons, {}},
      {2, 7, 0, 0, light_weapons, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hero * 10000 + c.level * 1000 + c.arm);
    gm->select_hero = c.hero;
    gm->hero_level = c.level;
    player& s = spawn_soldier(c.soldier, {0, 0}, c.arm);
    EXPECT_EQ(s.now_arm->small_arm_type, c.weapon_class);
    EXPECT_EQ(s.private_zengyi, c.q);
    if (c.q.move_speed == -0.5f) { EXPECT_FLOAT_EQ(s.final_movespeed(), s.move_speed * 0.5f); }
    world.destroy(s.owner());
    frames(1);
  }
}

// The blast slime leaves a blast of 10 where it died and three small blast slimes beside the base,
// each of which blasts again when it dies. The blast still hits after its owner is gone.
TEST_F(creature_arms, blast_slime_children_and_blasts) {
  enemy& slime = spawn_enemy(7, {8, 5}, 35);
  slime.move_speed = 0;
  player& s = spawn_soldier(3, {8.9f, 5});  // inside the blast, outside the slime
  s.move_speed = 0;
  const float full = s.hp;
  slime.hp = -1;
  frames(1);
  ASSERT_EQ(world.find_objects_of_type<bomb_collision>().size(), 1u);
  const bomb_collision& blast = *world.find_objects_of_type<bomb_collision>()[0];
  EXPECT_FLOAT_EQ(blast.attack, 10);
  EXPECT_NEAR(blast.owner().position().x, 8, 1e-3f);
  EXPECT_NEAR(blast.owner().position().y, 5, 1e-3f);
  frames(2);
  EXPECT_FLOAT_EQ(s.hp, full - 10);
  ASSERT_EQ(gm->enemys.size(), 3u);
  const vec2 places[] = {{1, -1}, {-1, -1}, {0, -1}};
  for (size_t i = 0; i < 3; ++i) {
    auto* child = static_cast<enemy*>(gm->enemys[i].get());
    EXPECT_EQ(child->id, 8);
    EXPECT_EQ(child->arm_id, 36);
    EXPECT_NEAR(child->owner().position().x, places[i].x, 0.05f);
    EXPECT_NEAR(child->owner().position().y, places[i].y, 0.05f);
  }
  gm->enemys[0]->hp = -1;
  frames(1);
  EXPECT_EQ(world.find_objects_of_type<bomb_collision>().size(), 2u);
  EXPECT_EQ(gm->enemys.size(), 2u);
}

// Under the third hero from level 1 the dying sniper leaves a blast of twice its weapon's damage.
TEST_F(creature_arms, dying_sniper_blast) {
  gm->select_hero = 3;
  gm->hero_level = 1;
  player& s = spawn_soldier(2, {0, 0}, 2);
  s.private_zengyi.crit_pro = -1;
  EXPECT_FLOAT_EQ(gm->player_zengyi.attack, 0.05f);
  enemy& e = spawn_enemy(3, {0.9f, 0});
  e.move_speed = 0;
  const float full = e.hp;
  s.hp = -1;
  frames(3);
  EXPECT_NEAR(gm->player_zengyi.attack, 0, 1e-6f);
  EXPECT_FLOAT_EQ(e.hp, full - 100);  // 2 x 50, the side's bonus already taken back
}

// The melee wielder knows when it touches its target; any other contact clears that.
TEST_F(creature_arms, contact_with_the_target) {
  gm->arm_gameobjects[25] = &near_template;
  enemy& e = spawn_enemy(0, {0, 0}, 25);
  ASSERT_NE(e.now_arm.get(), nullptr);
  EXPECT_FALSE(e.now_arm->owner().active_self());  // shown only during swings
  auto* hit = e.now_arm->owner().get_component_in_children<near_attack_object>(true);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->this_creature.get(), &e);
  player& s = spawn_soldier(0, {9, 9});
  e.target = &s;
  s.owner().set_position({0.5f, 0, 0});
  platform::game_object& rock = world.create_object("rock");
  rock.add_component<platform::box_collider2d>().size = {1, 1};
  rock.set_position({-3, 0, 0});
  frames(3);
  EXPECT_TRUE(e.is_near_target);
  e.owner().set_position({-2.2f, 0, 0});
  frames(3);
  EXPECT_FALSE(e.is_near_target);
}

// A kept hit reads its living attacker's current values; once the attacker is gone the values taken
// when the shot left stand (critical chance included).
TEST_F(creature_arms, kept_hits_follow_the_living_attacker) {
  gm->arm_gameobjects[2] = &gun_template;
  player& s = spawn_soldier(2, {0, 0}, 2);  // sniper rifle: 50, critical x2 at 0.3
  s.private_zengyi.crit_pro = -1;
  const hit_source shot = s.hit_snapshot();
  EXPECT_FLOAT_EQ(shot.final_attack, 50);
  EXPECT_TRUE(shot.keeps_pierce_damage);
  EXPECT_TRUE(shot.is_ordinary_gun);
  enemy& e = spawn_enemy(3, {6, 0});
  e.max_hp = e.hp = 1000;
  s.private_zengyi.attack = 1;  // a buff after the shot left
  creature::pain(shot, e, 0, 0);
  EXPECT_FLOAT_EQ(1000 - e.hp, 100);
  world.destroy(s.owner());
  frames(1);
  creature::pain(shot, e, 0, 0);
  EXPECT_FLOAT_EQ(1000 - e.hp, 150);
}

// The first hero's grenade launcher turns into a shell launcher from level 5, for every later shot
// of a weapon 16.
TEST_F(creature_arms, hero0_shell_launcher) {
  platform::object_template shell{
      "shell", [](platform::engine& e) -> platform::game_object& { return e.create_object("shell"); }};
  platform::object_template grenade{
      "grenade", [](platform::engine& e) -> platform::game_object& { return e.create_object("grenade"); }};
  gm->launcher_gameobjects.assign(39, &grenade);
  gm->launcher_gameobjects[11] = &shell;
  gm->arm_gameobjects[16] = &gun_template;
  gm->select_hero = 0;
  gm->hero_level = 4;
  player& before = spawn_soldier(10, {0, 0}, 16);
  EXPECT_EQ(before.now_arm->arm_type, arm_type::rocket);
  EXPECT_EQ(gm->launcher_gameobjects[16], &grenade);
  gm->hero_level = 5;
  player& s = spawn_soldier(10, {2, 0}, 16);
  auto& gun = static_cast<ordinary_gun&>(*s.now_arm);
  EXPECT_EQ(gun.arm_type, arm_type::howitzer);
  EXPECT_EQ(gun.small_arm_type, small_arm_type::special_weapons);
  EXPECT_FLOAT_EQ(gun.speed, 30);
  EXPECT_FLOAT_EQ(gun.attack, 10);
  EXPECT_FLOAT_EQ(gun.attack_speed, 0.5f);
  EXPECT_FLOAT_EQ(gun.during_time, 1);
  EXPECT_FLOAT_EQ(gun.crit, 1.5f);
  EXPECT_FLOAT_EQ(gun.crit_pro, 0.65f);
  EXPECT_EQ(gun.now_bullet_num, 4);
  EXPECT_EQ(gun.max_bullet_num, 4);
  EXPECT_FLOAT_EQ(gun.change_bullet_time, 4);
  EXPECT_FLOAT_EQ(gun.stability, 0);
  EXPECT_EQ(gm->launcher_gameobjects[16], &shell);
  EXPECT_EQ(s.private_zengyi, game_library::zengyi{});  // no longer heavy: no heavy-weapon passives
}

// A summoning weapon calls its units with nothing to fight, blocks itself after each and is re-armed
// while its list has room.
TEST_F(creature_arms, summoning_without_a_target) {
  platform::object_template unit{"guardian", [](platform::engine& e) -> platform::game_object& {
                                   platform::game_object& o = body(e, "guardian", "player");
                                   with_bars(o, o.add_component<player_summon>());
                                   return o;
                                 }};
  platform::object_template staff{"staff", [&unit](platform::engine& e) -> platform::game_object& {
                                    platform::game_object& o = e.create_object("staff");
                                    o.add_component<summon_arm>().summon_perfab = &unit;
                                    e.create_object("muzzle", &o);
                                    return o;
                                  }};
  gm->arm_gameobjects[18] = &staff;  // summon 0, at most 2, one every 8 s
  player& s = spawn_soldier(11, {0, 0}, 18);
  auto& w = static_cast<summon_arm&>(*s.now_arm);
  EXPECT_EQ(w.living_summons(), 1);
  frames(2);
  EXPECT_FLOAT_EQ(w.arm_timer, 0.02f);  // re-armed: the list has room
  frames(8 * 50);
  EXPECT_EQ(w.living_summons(), 2);
  frames(10 * 50);
  EXPECT_EQ(w.living_summons(), 2);
  EXPECT_LT(w.arm_timer, 0);  // full: it stays blocked
  s.hp = -1;
  frames(2);
  EXPECT_EQ(world.find_objects_of_type<player_summon>().size(), 0u);  // the summoner's units die with it
}

}  // namespace
