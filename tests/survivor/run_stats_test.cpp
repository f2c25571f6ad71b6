// The run's statistics: every way a monster loses health lands in its own source, kills count by
// kind, and the player's side (damage taken, experience, level-ups) is counted where it happens.
#include <array>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "data/talent.hpp"
#include "survivor/survivor_run_stats.hpp"
#include "survivor/survivor_summon.hpp"
#include "survivor_fixture.hpp"

using platform::vec2;
namespace talent = game_library::talent;

namespace {

// Gives each test a started run and its counter. The counter belongs to the loaded scene, so a
// test that called reload() would have to fetch it again.
class run_stats_test : public survivor_fixture {
 protected:
  survivor_run_stats* stats = nullptr;
  void SetUp() override {
    survivor_fixture::SetUp();
    start_run();
    stats = survivor_run_stats::of(manager);
    ASSERT_NE(stats, nullptr) << "the scene puts the counter beside the run manager";
  }
  // A still, sturdy monster to the right of the player.
  survivor_enemy& target() {
    auto& e = spawn(0, {3, 0});
    // Far more health than any hit here takes, so the target survives and the loss is the full
    // damage.
    e.hp = e.max_hp = 10000;
    return e;
  }
};

// A single run serves all cases, so each one starts from a blank counter and ends by killing its
// monster and clearing the talents. The health lost is compared with both the expected source and
// the total: a hit booked twice or under another source would break one of the two.
TEST_F(run_stats_test, each_kind_of_hit_counts_in_its_own_source) {
  struct source_case {
    const char* what;
    damage_source source;
    std::function<void(survivor_enemy&)> hit;
  };
  const source_case cases[] = {
      {"a shot of the gun", damage_source::weapon,
       [this](survivor_enemy&) {
         // Sets no source, so this shows that a pooled shot counts for the weapon by default.
         shoot({0, 0}, {1, 0}, 25, 0);
       }},
      {"a drone's shot", damage_source::drones,
       [this](survivor_enemy&) {
         shoot({0, 0}, {1, 0}, 25, 0).set_stat_source(damage_source::drones);
       }},
      {"a crit's fan shot", damage_source::crit_fan,
       [this](survivor_enemy&) {
         shoot({0, 0}, {1, 0}, 25, 0).set_stat_source(damage_source::crit_fan);
       }},
      {"the experience shockwave", damage_source::blasts,
       [this](survivor_enemy& e) {
         player().player_deskill = {talent::experience_shockwave};
         // Past the 0.5 s wait between blasts, so the next point sets one off at once; the monster
         // is moved next to the player to be inside it.
         player().d_40_timer = 1;
         e.owner().set_position({0.5f, 0, 0});
         player().add_exp();
       }},
      {"a burn tick", damage_source::burning,
       [](survivor_enemy& e) {
         e.is_burn = true;
         // One step short of the tick, so the burn deals damage within the frames below.
         e.burn_timer = 49;
       }},
      {"a summon's touch", damage_source::summon_ram,
       [this](survivor_enemy& e) { player().pain_enemy(e, 25, damage_source::summon_ram); }},
  };
  for (const source_case& c : cases) {
    *stats = survivor_run_stats{};
    no_crit();
    survivor_enemy& e = target();
    const float before = e.hp;
    c.hit(e);
    // 0.4 s is enough for a shot at speed 10 to cover the 3 units to the target.
    frames(20);
    const float lost = before - e.hp;
    // Without this, a hit that missed would pass the checks below as 0 equal to 0.
    ASSERT_GT(lost, 0) << c.what << " did not land";
    EXPECT_NEAR(stats->damage(c.source), lost, 1e-3) << c.what;
    EXPECT_NEAR(stats->total_damage(), lost, 1e-3) << c.what << ": no other source counts it";
    e.hp = -1;
    frames(1);
    player().player_deskill.clear();
  }
}

TEST_F(run_stats_test, a_reload_that_slays_a_monster_counts_the_health_it_had_left) {
  auto& e = target();
  e.hp = 37;
  player().player_deskill = {talent::reload_kills_monster};
  arm().now_bullet_num = 0;
  arm().to_change_bullet();
  // The kill writes -1 whatever was left, so the statistics must book the 37 from before, not the
  // difference of 38.
  EXPECT_EQ(e.hp, -1);
  manager->read_hits();  // the statistics read the hits after the step
  EXPECT_DOUBLE_EQ(stats->damage(damage_source::reload_kill), 37);
  // The kill is counted when the monster's death is handled, one frame after the health was taken.
  frames(1);
  EXPECT_EQ(stats->kills_by_kind[0], 1);
}

TEST_F(run_stats_test, spider_bites_count_as_spiders) {
  auto* spider = survivor_summon::call_spider(*manager, platform::vec3(vec2{1, 0}));
  ASSERT_NE(spider, nullptr);
  frames(1);  // the spider finds the run
  auto& e = target();
  spider->get_component<survivor_summon>()->pain_enemy(e, 12);
  manager->read_hits();
  // Compares with the health really lost rather than the 12 passed in.
  EXPECT_NEAR(stats->damage(damage_source::spiders), 10000 - e.hp, 1e-3);
  EXPECT_GT(stats->damage(damage_source::spiders), 0);
  EXPECT_EQ(stats->damage(damage_source::weapon), 0);
}

TEST_F(run_stats_test, kills_count_by_kind_and_culled_monsters_do_not) {
  for (int32_t kind : {0, 0, 1, 3, 4}) {
    auto& e = spawn(kind, {4, static_cast<float>(kind)});
    e.hp = 0;
    frames(1);
  }
  auto& far = spawn(2, {40, 0});
  // Puts the distance check just past its five seconds, so this monster, 40 units out, is removed
  // in the next frame. Kind 2 must therefore stay at 0 kills.
  far.distance_check_timer = 5.01f;
  far.attack_timer = far.attack_speed;
  frames(1);
  const std::array<int32_t, 7> expected{2, 1, 0, 1, 1, 0, 0};
  EXPECT_EQ(stats->kills_by_kind, expected);
  EXPECT_EQ(stats->total_kills(), manager->kill_monster_num);
}

TEST_F(run_stats_test, the_player_side_damage_taken_experience_and_level_times) {
  auto& e = spawn(1, {5, 0});
  player().wudi_timer = 1000;
  const float hp = player().hp;
  e.pain_player(player());
  EXPECT_NEAR(stats->damage_taken, hp - player().hp, 1e-4);
  // Needed again because the first hit started the player's protection over.
  player().wudi_timer = 1000;
  player().player_deskill = {talent::contact_armor};  // a runner's 11 less 10: 1
  const double before = stats->damage_taken;
  e.pain_player(player());
  // The statistics hold the damage after the talent's 10 came off, not the raw attack.
  EXPECT_NEAR(stats->damage_taken - before, static_cast<float>(monster_row(1).attack) - 10, 1e-4);

  // The timer counts steps of 0.02 s, while level_times holds seconds.
  manager->game_timer = 1234;                      // 24.68 s
  for (int i = 0; i < 5; ++i) player().add_exp();  // 5 points reach level 1
  EXPECT_EQ(stats->exp_gathered, 5);
  ASSERT_EQ(stats->level_times.size(), 1u);
  EXPECT_FLOAT_EQ(stats->level_times[0], 24.68f);
}

TEST_F(run_stats_test, the_summary_keys_name_the_weapon_and_every_source) {
  EXPECT_EQ(survivor_run_stats::source_key(damage_source::weapon, 4), "weapon_4");
  std::set<std::string> keys;
  // A set drops duplicates, so its size matches the number of sources only if no two share a key.
  for (auto& [s, d] : stats->sources()) keys.insert(survivor_run_stats::source_key(s, 0));
  EXPECT_EQ(keys.size(), static_cast<size_t>(survivor_run_stats::source_count)) << "one key per source";
  stats->add_damage(damage_source::blasts, -5);  // a hit that heals is no damage
  // Once added to a sum, a NaN would keep it NaN for the rest of the run.
  stats->add_damage(damage_source::blasts, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(stats->total_damage(), 0);
}

}  // namespace
