// The boss banner, its sound and the arrow towards a boss out of sight.
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio_source.hpp"
#include "platform/camera.hpp"
#include "platform/rect_transform.hpp"
#include "run_fixture.hpp"
#include "survivor_ui/boss_warning.hpp"

namespace boss_warning_cases {

using platform::vec2;

// Helpers look the warning up again on each call, so they still work after new_world() has
// replaced the world in the middle of a test.
class boss_warning_test : public run_fixture {
 protected:
  boss_warning* warning() const { return world->find_object_of_type<boss_warning>(true); }
  bool banner_shown() const { return shown("Canvas/boss_banner"); }
  // A running total for the world, so tests compare it with a count taken earlier instead of
  // expecting 1.
  int sounds() const { return warning()->warning_audio->play_count(); }
  // Runs the clock on to the start of second `s` (the player cannot die meanwhile).
  void run_to_second(int32_t s) {
    player()->hp = 1e9f;
    // While a talent choice is open the clock stands still. Without the two clicks below this loop
    // would never reach `s`.
    while (run()->game_time < s) {
      frames(1);
      if (speed() == 0) {  // a level-up: take the first card
        click("Canvas/deskill_plane/deskill_transform/0");
        click("Canvas/deskill_plane/sure_select");
      }
    }
  }
};

TEST_F(boss_warning_test, the_banner_counts_down_the_three_seconds_before_each_boss_with_one_sound) {
  start_run();
  struct boss_case {
    int32_t second;
  };
  for (const boss_case c : {boss_case{240}, boss_case{480}, boss_case{660}}) {
    SCOPED_TRACE(c.second);
    // Jumping to five seconds before the boss skips the long wait. For 240 the clock starts at
    // 235, has no banner at 236, shows 3, 2, 1 at 237, 238, 239, and none once the boss is due.
    run()->game_time = c.second - 5;
    run_to_second(c.second - 4);
    EXPECT_FALSE(banner_shown());
    const int before = sounds();
    for (int32_t left = 3; left >= 1; --left) {
      run_to_second(c.second - left);
      EXPECT_TRUE(banner_shown());
      EXPECT_EQ(text_at("Canvas/boss_banner/text"), "首领即将出现！  " + std::to_string(left));
    }
    EXPECT_EQ(sounds(), before + 1) << "one horn per boss";
    run_to_second(c.second);
    // One more frame, so the check does not depend on whether the banner or the clock is updated
    // first within a frame.
    frames(1);
    EXPECT_FALSE(banner_shown()) << "the boss is here";
  }
  run()->game_time = 700;
  frames(5);
  EXPECT_FALSE(banner_shown()) << "no boss is left to come";
}

TEST_F(boss_warning_test, the_next_boss_second_follows_the_schedule) {
  start_run();
  struct next_case {
    int32_t now, next;
  };
  // The boss second itself already counts as past: 239 still gives 240, but 240 gives 480. From
  // 660 on the answer is -1, for no further boss.
  for (const next_case c : {next_case{0, 240}, {239, 240}, {240, 480}, {479, 480}, {480, 660}, {660, -1}, {720, -1}}) {
    run()->game_time = c.now;
    EXPECT_EQ(run()->next_boss_second(), c.next) << c.now;
  }
}

TEST(boss_warning_edge, the_arrow_stands_at_the_edge_towards_the_target) {
  struct edge_case {
    vec2 target;
    bool off;
    vec2 at;
  };
  const vec2 size{1920, 1080};
  // With a margin of 150 the arrow may stand up to 960 - 150 = 810 from the middle sideways and
  // 540 - 150 = 390 up or down. For the offset (4000, 4000) the smaller ratio, 390 / 4000, wins,
  // so both parts shrink to 390. The margin does not decide what is off screen: (1900, 1070) lies
  // within it, yet counts as inside and comes back unchanged.
  const edge_case cases[] = {
      {{960, 540}, false, {960, 540}},                     // the middle
      {{1900, 1070}, false, {1900, 1070}},                 // inside, near a corner
      {{3000, 540}, true, {1770, 540}},                    // right
      {{-500, 540}, true, {150, 540}},                     // left
      {{960, 5000}, true, {960, 930}},                     // above
      {{960, -10}, true, {960, 150}},                      // just below
      {{960 + 4000, 540 + 4000}, true, {960 + 390, 930}},  // up and right: the top edge comes first
  };
  for (const auto& c : cases) {
    vec2 at{};
    EXPECT_EQ(boss_warning::edge_point(c.target, size, 150, at), c.off) << c.target.x << "," << c.target.y;
    EXPECT_NEAR(at.x, c.at.x, 0.01f) << c.target.x << "," << c.target.y;
    EXPECT_NEAR(at.y, c.at.y, 0.01f) << c.target.x << "," << c.target.y;
  }
  // y points up here. The last pair, (1, 0.3), lies about 17 degrees above the horizontal, nearer
  // to right than to the 45 degree diagonal.
  const std::pair<vec2, const char*> glyphs[] = {{{1, 0}, "→"},  {{1, 1}, "↗"},  {{0, 1}, "↑"},
                                                 {{-1, 1}, "↖"}, {{-1, 0}, "←"}, {{-1, -1}, "↙"},
                                                 {{0, -1}, "↓"}, {{1, -1}, "↘"}, {{1, 0.3f}, "→"}};
  for (const auto& [d, g] : glyphs) EXPECT_EQ(boss_warning::arrow_glyph(d), g) << d.x << "," << d.y;
}

TEST_F(boss_warning_test, the_arrow_shows_while_a_boss_is_out_of_sight) {
  start_run();
  frames(1);
  EXPECT_FALSE(shown("Canvas/boss_arrow")) << "no boss yet";
  const vec2 me = player()->owner().position().xy();
  // Placed relative to the player, so the expected direction holds wherever the run starts. The
  // reference is kept because the same boss is moved twice below.
  platform::game_object& boss = survivor_mode_enemy_object_pool::instance->creat_enemy(4, {me.x + 15, me.y, 0});
  frames(1);
  ASSERT_TRUE(shown("Canvas/boss_arrow"));
  EXPECT_EQ(text_at("Canvas/boss_arrow/arrow"), "→");
  auto* marker = world->find("Canvas/boss_arrow")->get_component<platform::rect_transform>();
  // The boss is level with the player, so the marker goes far right but stays near half height,
  // 540.
  EXPECT_GT(marker->screen_rect().center().x, 1600) << "at the right edge";
  EXPECT_NEAR(marker->screen_rect().center().y, 540, 30);
  // In sight, no arrow.
  boss.set_position({me.x + 2, me.y, 0});
  frames(1);
  EXPECT_FALSE(shown("Canvas/boss_arrow"));
  // Down and to the left.
  boss.set_position({me.x - 15, me.y - 15, 0});
  frames(1);
  EXPECT_TRUE(shown("Canvas/boss_arrow"));
  EXPECT_EQ(text_at("Canvas/boss_arrow/arrow"), "↙");
}

// The warning only looks: a run with it plays exactly as one without it.
TEST_F(boss_warning_test, a_run_plays_the_same_without_the_warning) {
  auto play = [this](bool with_warning) {
    new_world();
    start_run();
    if (!with_warning) warning()->owner().set_active(false);
    // From 234 to 246 the run passes the whole countdown and the boss's arrival at 240, where the
    // warning has the most to do.
    run()->game_time = 234;
    run_to_second(246);
    // The random number at the end shows where the generator stands: a single extra draw by the
    // warning would shift it, even if no monster had moved yet.
    std::vector<float> state{static_cast<float>(run()->kill_monster_num), static_cast<float>(run()->enemy_count),
                             player()->owner().position().x, player()->owner().position().y,
                             world->random().range_float(0, 1)};
    world->each_component<survivor_enemy>([&](survivor_enemy& e) {
      state.push_back(e.owner().position().x);
      state.push_back(e.hp);
    });
    return state;
  };
  const auto with = play(true);
  const auto without = play(false);
  // Floats are compared exactly on purpose, as both runs must take the very same steps.
  EXPECT_EQ(with, without);
  // Five values are fixed and each monster adds two, so more than 10 needs at least three monsters
  // (5 + 2 * 3 = 11). It keeps two nearly empty fields from passing as equal.
  EXPECT_GT(with.size(), 10u) << "monsters, the first boss among them, were on the field";
}

}  // namespace boss_warning_cases
