#include <cmath>
#include <vector>

#include "platform/camera.hpp"
#include "platform/rect_transform.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_text.hpp"
#include "run_fixture.hpp"
#include "survivor/camera_flower.hpp"

namespace {

class presentation_test : public run_fixture {};

TEST_F(presentation_test, the_camera_closes_a_tenth_of_the_distance_each_step) {
  start_run();
  platform::camera* cam = world->main_camera();
  ASSERT_NE(cam, nullptr);
  auto& follow = cam->owner().get_component<camera_flower>() ? *cam->owner().get_component<camera_flower>()
                                                             : cam->owner().add_component<camera_flower>();
  follow.trage_transform = &player()->owner();
  std::vector<bool> told;
  follow.have_flower = [&](bool on) { told.push_back(on); };
  const platform::vec3 p = player()->owner().position();
  cam->owner().set_position({p.x - 10, p.y, -10});
  frames(1);
  EXPECT_NEAR(cam->owner().position().x, p.x - 9, 1e-4);
  frames(1);
  EXPECT_NEAR(cam->owner().position().x, p.x - 8.1, 1e-4);
  EXPECT_EQ(cam->owner().position().z, -10);
  // A hook that is set hears of the follow on every step, even while the session is in survival
  // mode (as it stays after a run, when the battle comes next); a survival run sets none.
  EXPECT_EQ(told, (std::vector<bool>{true, true}));
  follow.trage_transform = nullptr;
  frames(1);
  EXPECT_EQ(told, (std::vector<bool>{true, true, false}));
}

TEST_F(presentation_test, the_follow_survives_a_failing_battle_hook_and_a_missing_session) {
  platform::engine bare(7);
  auto& target = bare.create_object("target");
  target.set_position({10, 0, 0});
  auto& cam_o = bare.create_object("camera");
  bare.set_main_camera(&cam_o.add_component<platform::camera>());
  auto& follow = cam_o.add_component<camera_flower>();
  follow.trage_transform = &target;
  int calls = 0;
  follow.have_flower = [&](bool) {
    ++calls;
    throw std::runtime_error("no battle here");
  };
  bare.frame(0.02f);
  EXPECT_EQ(calls, 1);
  follow.have_flower = nullptr;  // no battle manager: the follow works alone
  for (int i = 0; i < 3; ++i) bare.frame(0.02f);
  EXPECT_NEAR(cam_o.position().x, 10 - 10 * std::pow(0.9, 3), 1e-3);
}

TEST_F(presentation_test, a_critical_number_rises_twice_as_high_and_grows_and_a_finished_one_is_reused_afresh) {
  start_run();
  auto& monster = survivor_mode_enemy_object_pool::instance->creat_enemy(0, {3, 2, 0});
  auto& second = survivor_mode_enemy_object_pool::instance->creat_enemy(0, {3, -2, 0});
  hud()->pain_num_creat(monster, 10, false);
  hud()->pain_num_creat(second, 20, true);
  auto numbers = world->find_objects_of_type<survivor_pain_num>();
  ASSERT_EQ(numbers.size(), 2u);
  survivor_pain_num* plain = numbers[0]->is_crit ? numbers[1] : numbers[0];
  survivor_pain_num* crit = numbers[0]->is_crit ? numbers[0] : numbers[1];
  platform::object_ref<survivor_pain_num> plain_ref = plain, crit_ref = crit;
  world->time().time_scale = 1;
  // 24 of its 25 steps: the last one ends the half second and the number with it.
  frames(24);
  ASSERT_TRUE(plain_ref && crit_ref);
  EXPECT_NEAR(plain->y, 0.96f, 1e-3);
  EXPECT_NEAR(crit->y, 2 * plain->y, 1e-3);
  EXPECT_NEAR(crit->owner().local_scale().x, 1 + 0.25f * crit->y, 1e-3);
  EXPECT_EQ(plain->owner().local_scale().x, 1);
  EXPECT_EQ(crit->owner().get_component<platform::ui_text>()->tint, (platform::color{1, 0, 0, 1}));
  frames(2);
  EXPECT_TRUE(world->find_objects_of_type<survivor_pain_num>().empty()) << "gone after half a second";
  ASSERT_TRUE(plain_ref && crit_ref) << "kept for the next hits";
  EXPECT_FALSE(plain_ref->owner().active_self());
  // The next number reuses a parked one, starting afresh: white, level, at the new body.
  auto& other = survivor_mode_enemy_object_pool::instance->creat_enemy(0, {-3, 1, 0});
  hud()->pain_num_creat(other, 7, false);
  auto shown = world->find_objects_of_type<survivor_pain_num>();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0] == plain || shown[0] == crit);
  EXPECT_EQ(shown[0]->owner().get_component<platform::ui_text>()->text, "7");
  EXPECT_EQ(shown[0]->owner().get_component<platform::ui_text>()->tint, (platform::color{1, 1, 1, 1}));
  EXPECT_EQ(shown[0]->y, 0);
  EXPECT_EQ(shown[0]->owner().local_scale().x, 1);
  EXPECT_EQ(shown[0]->owner().sibling_index(), 0) << "drawn under the rest of the HUD";
  frames(26);
  EXPECT_TRUE(world->find_objects_of_type<survivor_pain_num>().empty());
}

// A stream of hits on one body: hits within a quarter second add up in one number (critical once
// any was), a later one stands beside the last, and each hit flashes the body white for a moment.
TEST_F(presentation_test, hits_on_one_target_merge_then_stand_apart_and_flash_it) {
  start_run();
  auto& monster = survivor_mode_enemy_object_pool::instance->creat_enemy(0, {3, 2, 0});
  auto* sprite = monster.get_component<platform::sprite_renderer>();
  ASSERT_NE(sprite, nullptr);
  world->time().time_scale = 1;
  struct hit_case {
    int frames_before;  // 0.02 s each
    int32_t pain;
    bool crit;
    size_t numbers_shown;
    const char* newest_text;
    float newest_offset;
  };
  const std::vector<hit_case> cases{
      {0, 10, false, 1, "10", 0},      // the first number: above the target
      {5, 15, false, 1, "25", 0},      // 0.1 s later: the same number grows
      {5, 5, true, 1, "30", 0},        // still within the window of the last hit: now critical
      {15, 8, false, 2, "8", 0.45f},   // 0.3 s on: a new number beside the last
      {14, 4, false, 2, "4", -0.45f},  // 0.28 s on: the other side; the first one has had its half second
  };
  for (const auto& c : cases) {
    frames(c.frames_before);
    hud()->pain_num_creat(monster, c.pain, c.crit);
    EXPECT_GT(sprite->flash_until, world->time().time) << "flash after a hit of " << c.pain;
    auto shown = world->find_objects_of_type<survivor_pain_num>();
    ASSERT_EQ(shown.size(), c.numbers_shown) << "after a hit of " << c.pain;
    survivor_pain_num* newest = nullptr;
    for (auto* n : shown)
      if (n->y == 0) newest = n;
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->owner().get_component<platform::ui_text>()->text, c.newest_text);
    EXPECT_EQ(newest->offset.x, c.newest_offset) << c.newest_text;
    if (std::string(c.newest_text) == "30") { EXPECT_TRUE(newest->is_crit); }
  }
  EXPECT_EQ(hud()->pain_num_count, 5) << "every hit is counted";
  frames(5);
  EXPECT_LT(sprite->flash_until, world->time().time) << "the flash is short";
}

// A hit worth less than one whole point (a non-critical hit with talent 4, a small burst) still
// counts, but shows no "0" over its target.
TEST_F(presentation_test, a_hit_that_rounds_to_zero_shows_no_number) {
  start_run();
  auto& monster = survivor_mode_enemy_object_pool::instance->creat_enemy(0, {3, 2, 0});
  hud()->pain_num_creat(monster, 0, false);
  EXPECT_TRUE(world->find_objects_of_type<survivor_pain_num>().empty());
  EXPECT_EQ(hud()->pain_num_count, 0);
  hud()->pain_num_creat(monster, 3, false);
  ASSERT_EQ(world->find_objects_of_type<survivor_pain_num>().size(), 1u);
  hud()->pain_num_creat(monster, 0, true);  // merges into nothing: the number stays as it was
  EXPECT_EQ(world->find_objects_of_type<survivor_pain_num>()[0]->owner().get_component<platform::ui_text>()->text, "3");
  // A real fight with every talent (talent 4 among them): no "0" is ever on screen, while the
  // monsters take damage.
  for (int32_t id = 0; id <= 48; ++id) hud()->use_deskill(id);
  player()->level = 1000;  // no level-up stops the fight
  player()->this_zengyi.hp_value = 1e6f;
  player()->hp = player()->final_max_hp();
  hud()->auto_attack_toggle();
  world->input().mouse_held[0] = true;
  int zeros = 0, numbers = 0;
  for (int i = 0; i < 1000; ++i) {
    frames(1);
    for (auto* n : world->find_objects_of_type<survivor_pain_num>()) {
      ++numbers;
      if (n->owner().get_component<platform::ui_text>()->text == "0") ++zeros;
    }
  }
  EXPECT_GT(numbers, 100) << "the fight showed numbers";
  EXPECT_GT(run()->kill_monster_num, 0);
  EXPECT_EQ(zeros, 0);
}

TEST_F(presentation_test, a_number_whose_target_is_gone_finishes_where_it_was) {
  start_run();
  auto& target = world->create_object("target");
  target.set_position({2, 1, 0});
  hud()->pain_num_creat(target, 5, false);
  frames(2);
  auto* n = world->find_object_of_type<survivor_pain_num>();
  ASSERT_NE(n, nullptr);
  world->destroy(target);
  frames(5);
  platform::camera* cam = world->main_camera();
  const platform::vec2 want = cam->world_to_screen(platform::vec3{2, 1 + n->y, 0});
  const platform::rect r = n->owner().get_component<platform::rect_transform>()->screen_rect();
  EXPECT_NEAR(r.center().x, want.x, 0.5f);
  EXPECT_NEAR(r.center().y, want.y, 0.5f);
  EXPECT_GT(n->y, 0.2f);
}

// Past the most numbers the HUD makes, the oldest one on screen moves to the newest hit.
TEST_F(presentation_test, past_the_most_numbers_the_oldest_moves_to_the_newest_hit) {
  start_run();
  const size_t most = survivor_ui_manager::most_pain_nums;
  std::vector<platform::game_object*> targets;
  for (size_t i = 0; i < most + 5; ++i) {
    auto& t = world->create_object("target");
    t.set_position({static_cast<float>(i % 20), static_cast<float>(i / 20), 0});
    targets.push_back(&t);
  }
  for (size_t i = 0; i < most; ++i) {
    hud()->pain_num_creat(*targets[i], static_cast<int32_t>(i) + 1, false);
    if (i == 0) frames(1);  // the first one is older than the rest
  }
  EXPECT_EQ(world->find_objects_of_type<survivor_pain_num>().size(), most);
  hud()->pain_num_creat(*targets[most], 999, false);
  auto numbers = world->find_objects_of_type<survivor_pain_num>();
  EXPECT_EQ(numbers.size(), most) << "no number made past the most";
  int on_first = 0, on_newest = 0;
  for (auto* n : numbers) {
    on_first += n->target_transform.get() == targets[0];
    on_newest += n->target_transform.get() == targets[most];
  }
  EXPECT_EQ(on_first, 0) << "the oldest number left its target";
  ASSERT_EQ(on_newest, 1);
}

}  // namespace
