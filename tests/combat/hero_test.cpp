// The hero in person: its start from the hero table, keys and mouse or the phone sticks, its
// facing and weapon angle, and its death.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "../common/battle_fixture.hpp"
#include "combat/arm.hpp"
#include "combat/hero.hpp"
#include "combat/ordinary_gun.hpp"
#include "combat/summon_arm.hpp"
#include "data/hero_textasset.hpp"
#include "platform/animator.hpp"
#include "platform/camera.hpp"
#include "platform/camera_follow.hpp"
#include "platform/game_object.hpp"
#include "platform/nav_agent.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/ui_joystick.hpp"

using namespace platform;

namespace {

// Puts a hero into a running battle, feeds it input through the world's shared input state and
// checks what one or more frames make of it: velocity, facing, weapon angle and ammunition. A test
// calls start_battle, then spawn_hero, which runs the frame in which the hero starts; whatever
// that start depends on, such as phone mode or a changed hero table, is set before the spawn.
// Input set by a test stays in force until the test changes it, so a held button or key carries
// over into later frames.
class hero_test : public battle_fixture {
 protected:
  // The hero of the battle in person at `at`, as its copy skill places it; it starts in the frame run.
  hero& spawn_hero(vec2 at = {-5, -8}) {
    game_manager& m = manager();
    game_object* o = world->instantiate(*m.hero_perfabs.at(static_cast<size_t>(m.select_hero)), {at.x, at.y, 0}, 0);
    auto* h = o->get_component<hero>();
    // The id and the shared bonuses must be in place before frames(1), because the hero starts in
    // that frame. public_zengyi points at the manager's own object, so the hero sees later changes
    // to it.
    h->id = m.select_hero;
    h->public_zengyi = &m.player_zengyi;
    frames(1);
    return *h;
  }
  input_state& in() { return world->input(); }
  // The pointer `offset` pixels from the screen centre.
  void point(vec2 offset) { in().mouse_position = vec2{960, 540} + offset; }
  // Parses the manager's table text at each call, so the expected values follow the table instead
  // of being repeated here.
  game_library::hero_textasset hero_row(int id) const {
    return game_library::table_record<game_library::hero_textasset>(local_manager::instance->hero_text_asset, id,
                                                                    "hero");
  }
};

TEST_F(hero_test, it_starts_from_its_row_of_the_hero_table) {
  struct row {
    int hero, level;
    float life_steal;
  };
  // Hero 2 appears at two levels to pin the step: no life steal at level 1, 0.05 at level 2. Hero
  // 0 at level 7 shows that a high level alone does not give it.
  const row rows[] = {{0, 7, 0}, {1, 0, 0}, {2, 1, 0}, {2, 2, 0.05f}, {3, 0, 0}};
  for (const row& r : rows) {
    start_battle(r.hero, r.level);
    hero& h = spawn_hero();
    const auto t = hero_row(r.hero);
    const std::string at = "hero " + std::to_string(r.hero) + " level " + std::to_string(r.level);
    EXPECT_EQ(h.creature_name, t.name) << at;
    EXPECT_EQ(h.max_hp, t.max_hp) << at;
    EXPECT_EQ(h.move_speed, t.move_speed) << at;
    EXPECT_EQ(h.arm_id, t.arm_id) << at;
    // max_hp keeps the plain table value, while the starting hp is filled up to the final maximum.
    EXPECT_FLOAT_EQ(h.hp, h.final_maxhp()) << at;
    EXPECT_EQ(h.team, game_library::creature_team::player);
    EXPECT_FLOAT_EQ(h.private_zengyi.get_blood, r.life_steal) << at;
    ASSERT_NE(h.now_arm.get(), nullptr) << at;
    EXPECT_EQ(h.now_arm->id, t.arm_id) << at;
    EXPECT_EQ(h.this_n, nullptr);
    EXPECT_EQ(h.owner().get_component<nav_agent>(), nullptr) << "steered by hand, not by a path";
    // A starting hero is appended, so it is the last entry of the players list.
    EXPECT_EQ(manager().players.back().get(), &h) << at;
  }
}

TEST_F(hero_test, keys_move_it_at_a_twentieth_of_its_speed) {
  struct row {
    float h, v;
    vec2 direction;
  };
  // Each part of a diagonal of length 1. With keys -1 and 1 the velocity is about (-0.707, 0.707)
  // times the speed; unnormalized input would make diagonals some 1.41 times faster.
  const float d = std::sqrt(0.5f);
  // The row without keys comes last, after rows that moved the hero, so it also proves that the
  // velocity and the "move" flag are cleared.
  const row rows[] = {{1, 0, {1, 0}}, {-1, 1, {-d, d}}, {0, -1, {0, -1}}, {0, 0, {0, 0}}};
  start_battle(0, 0);
  hero& h = spawn_hero();
  const float speed = h.final_movespeed() / 20;
  for (const row& r : rows) {
    in().horizontal = r.h;
    in().vertical = r.v;
    frames(1);
    const vec2 v = h.this_r->velocity();
    EXPECT_NEAR(v.x, r.direction.x * speed, 1e-4f) << r.h << ", " << r.v;
    EXPECT_NEAR(v.y, r.direction.y * speed, 1e-4f) << r.h << ", " << r.v;
    EXPECT_EQ(h.this_a->get_bool("move"), r.h != 0 || r.v != 0);
  }
}

TEST_F(hero_test, the_mouse_aims_from_the_screen_centre_and_fires_while_held) {
  start_battle(0, 0);
  hero& h = spawn_hero();
  auto* gun = dynamic_cast<ordinary_gun*>(h.now_arm.get());
  ASSERT_NE(gun, nullptr);
  // The bullet count stands for firing: it drops when the weapon shoots and stays put when it does
  // not.
  const int32_t full = gun->now_bullet_num;
  point({100, 100});
  seconds(1);
  EXPECT_EQ(gun->now_bullet_num, full) << "no shot without the button";
  in().mouse_held[0] = true;
  seconds(1);
  EXPECT_LT(gun->now_bullet_num, full);
  struct row {
    vec2 offset;
    float angle;  // the weapon's
    float facing;
  };
  // Facing left mirrors the hero, so the weapon's angle is given for the mirrored side: an offset
  // of (-100, -100) points at 225 degrees, which becomes 225 - 180 = 45. Straight down has no
  // sideways part, and the hero still faces right as in the row before.
  const row rows[] = {{{100, 100}, 45, 1}, {{0, -50}, -90, 1}, {{-100, 0}, 0, -1}, {{-100, -100}, 45, -1}};
  for (const row& r : rows) {
    point(r.offset);
    frames(1);
    // The remainder compares angles modulo a full turn: 270 and -90 differ by 360, which counts as
    // 0.
    EXPECT_NEAR(std::remainder(h.now_arm->owner().rotation() - r.angle, 360.0f), 0, 1e-3f)
        << r.offset.x << ", " << r.offset.y;
    EXPECT_EQ(h.owner().local_scale().x, r.facing) << r.offset.x << ", " << r.offset.y;
    EXPECT_EQ(h.hp_slider_dir, static_cast<int>(r.facing));
  }
  in().mouse_held[0] = false;
  const int32_t left = gun->now_bullet_num;
  seconds(0.5f);
  EXPECT_EQ(gun->now_bullet_num, left) << "letting go stops the weapon";
}

TEST_F(hero_test, with_the_pointer_on_the_centre_the_keys_turn_it) {
  start_battle(0, 0);
  hero& h = spawn_hero();
  point({100, 30});
  frames(1);
  const float weapon = h.now_arm->owner().local_rotation();
  // An offset of zero gives no direction to aim in, which leaves the turning to the keys.
  point({});
  in().horizontal = -1;
  frames(1);
  EXPECT_EQ(h.owner().local_scale().x, -1);
  EXPECT_EQ(h.hp_slider_dir, -1);
  EXPECT_EQ(h.now_arm->owner().local_rotation(), weapon) << "the weapon keeps its angle";
  in().horizontal = 0;
  frames(1);
  EXPECT_EQ(h.owner().local_scale().x, -1) << "no key, no turn";
}

TEST_F(hero_test, the_chain_weapon_of_the_blood_mage_never_turns) {
  start_battle(3, 0);
  hero& h = spawn_hero();
  ASSERT_EQ(h.arm_id, 23);
  // Straight above the centre, where a turning weapon would stand at 90 degrees.
  point({0, 200});
  frames(1);
  EXPECT_EQ(h.now_arm->owner().rotation(), 0.0f);
}

TEST_F(hero_test, phone_sticks_move_aim_and_fire) {
  start_battle(0, 0);
  // Set before the spawn, so the hero's first frame already runs with phone controls and the
  // sticks are shown.
  in().android = true;
  hero& h = spawn_hero();
  ASSERT_NE(h.left_handle.get(), nullptr);
  ASSERT_NE(h.right_handle.get(), nullptr);
  EXPECT_TRUE(h.left_handle->owner().active_in_hierarchy());
  EXPECT_TRUE(h.right_handle->owner().active_in_hierarchy());
  auto* gun = dynamic_cast<ordinary_gun*>(h.now_arm.get());
  const int32_t full = gun->now_bullet_num;
  in().mouse_held[0] = true;  // the mouse plays no part with phone controls
  h.left_handle->set_from_stick({0, 0.5f}, true);
  seconds(1);
  EXPECT_EQ(gun->now_bullet_num, full);
  EXPECT_NEAR(h.this_r->velocity().y, h.final_movespeed() / 20, 1e-4f) << "a half push is full speed";
  // The right stick does both jobs at once: pushing it left turns the hero and fires without any
  // button.
  h.right_handle->set_from_stick({-1, 0}, true);
  seconds(1);
  EXPECT_LT(gun->now_bullet_num, full);
  EXPECT_EQ(h.owner().local_scale().x, -1);
}

TEST_F(hero_test, the_sticks_stay_hidden_with_keys_and_mouse) {
  start_battle(0, 0);
  hero& h = spawn_hero();
  // The hero holds its sticks in this mode too; it is their objects that are inactive.
  ASSERT_NE(h.left_handle.get(), nullptr);
  EXPECT_FALSE(h.left_handle->owner().active_in_hierarchy());
  EXPECT_FALSE(h.right_handle->owner().active_in_hierarchy());
}

TEST_F(hero_test, it_is_never_knocked_back) {
  start_battle(0, 0);
  hero& h = spawn_hero();
  h.repel(500, {1, 0});
  // Checked at once and again after a step: neither the flag nor a velocity may come from the
  // push.
  EXPECT_FALSE(h.is_repel);
  frames(1);
  EXPECT_EQ(h.this_r->velocity(), vec2{});
}

// A hero holding a summoning weapon (the table row changed to the wolf horn) takes its units along.
TEST_F(hero_test, its_death_takes_its_summons_and_frees_the_camera) {
  start_battle(2, 0);
  // The row is changed in the table's text after the battle has begun and before the hero starts,
  // since the start takes the weapon from that text.
  auto table = nlohmann::ordered_json::parse(local_manager::instance->hero_text_asset);
  table[2]["arm_id"] = 19;
  local_manager::instance->hero_text_asset = table.dump();
  in().android = true;
  hero& h = spawn_hero();
  camera_follow* f = camera_follow::of_main_camera(*world);
  ASSERT_NE(f, nullptr);
  f->set_follow_target(&h.owner());
  auto* horn = dynamic_cast<summon_arm*>(h.now_arm.get());
  ASSERT_NE(horn, nullptr);
  creature* unit = spawn_soldier(0, 0, {8, 9}, false);
  // Entered by hand, so the test needs no cast: being in the weapon's list is what ties the unit
  // to the hero.
  horn->summon_list.emplace_back(unit);
  frames(1);
  // These references outlive the hero: kept turns false when its unit is destroyed, and stick is
  // copied because h cannot be read after the death. The raw pointer gone serves for comparing
  // addresses and is never followed.
  object_ref<creature> kept = unit;
  object_ref<ui_joystick> stick = h.left_handle;
  const creature* gone = &h;
  ASSERT_TRUE(stick->owner().active_in_hierarchy());
  h.hp = -1;
  frames(2);
  EXPECT_FALSE(kept) << "the summon went with the hero";
  EXPECT_EQ(f->follow_target(), nullptr);
  for (const auto& p : manager().players) EXPECT_NE(p.get(), gone);
  EXPECT_FALSE(stick->owner().active_in_hierarchy()) << "the sticks go with the hero";
}

}  // namespace
