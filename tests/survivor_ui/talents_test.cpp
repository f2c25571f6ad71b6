/*
 * Checks what talents do at the moment they are chosen, which of them a run offers first, and what
 * the debug key grants. The main test takes a snapshot of the player, run and pool, calls
 * use_deskill and compares the differences with a table of expected changes, so an effect that is
 * missing fails as well as one that is not listed. Talents pile up within a run, which is why
 * changes are compared and not totals.
 */
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "data/survivor_summon_zengyi.hpp"
#include "data/zengyi.hpp"
#include "platform/app_settings.hpp"
#include "run_fixture.hpp"
#include "survivor/survivor_summon.hpp"

namespace {

using deltas = std::map<std::string, double>;

// Fields of two records that differ, with the change.
template <class R>
deltas changes(const R& before, const R& after) {
  // R::visit hands over each field's name and value, so a field added to the record's visit is
  // compared without a change here. Values become double to share one map type.
  std::map<std::string, double> a, b;
  R::visit(before, [&](const char* k, const auto& v) { a[k] = static_cast<double>(v); });
  R::visit(after, [&](const char* k, const auto& v) { b[k] = static_cast<double>(v); });
  deltas out;
  // Differences up to 1e-6 count as rounding and are dropped. An attack that goes from 0.1 to 0.3
  // comes out as attack: 0.2.
  for (auto& [k, v] : b)
    if (std::fabs(v - a[k]) > 1e-6) out[k] = v - a[k];
  return out;
}

// Compares in both directions: the first loop finds expected changes that are absent or of the
// wrong size, the second finds changes nobody listed. Failures are not fatal, so one wrong talent
// does not hide the others.
void expect_same(const deltas& got, const deltas& want, int id, const char* what) {
  for (auto& [k, v] : want) {
    auto it = got.find(k);
    if (it == got.end()) {
      ADD_FAILURE() << "talent " << id << ": " << what << "." << k << " unchanged, expected " << v;
      continue;
    }
    EXPECT_NEAR(it->second, v, 1e-4) << "talent " << id << ": " << what << "." << k;
  }
  for (auto& [k, v] : got)
    if (!want.count(k)) ADD_FAILURE() << "talent " << id << ": " << what << "." << k << " changed by " << v;
}

int count_of(const std::vector<int32_t>& v, int32_t x) { return static_cast<int>(std::count(v.begin(), v.end(), x)); }

// A row gives its leading fields in order and leaves the rest at defaults that mean no change. For
// d_37_timer that default is -1, because the field holds the resulting value and not a difference.
struct talent_case {
  int32_t id;
  deltas zengyi;                    // change of the player's bonus record
  deltas summoner;                  // change of the run's summon bonus
  float circle = 0;                 // change of the pickup circle's size
  std::vector<int32_t> children{};  // ids that join the pool
  int drones = 0;                   // drones that appear
  float hp_share = 0;               // hp changes by this share of the new final maximum
  float recovery_hp = 0, wudi_during = 0;
  float d_37_timer = -1;  // set to this value (-1: untouched)
  int spider_max = 0;     // change of the spider cap
};

// What choosing each of the 49 talents does at once; ids not listed change nothing but the lists.
std::map<int32_t, talent_case> choosing_effects() {
  // Read by position: the row of 26 says that the ids 27 to 34 join the pool and one drone
  // appears, with both bonus records unchanged.
  std::vector<talent_case> rows{
      {4, {{"crit_pro", 0.3}}, {}},
      {6, {}, {}, 0, {}, 0, 0, 0.1f},
      {7, {{"attack_value", 2}}, {}},
      {8, {{"attack", 0.2}, {"stability", 3}}, {}},
      {9, {{"attack", -0.1}, {"through_num", 3}}, {}},
      {10, {{"bullet_size", 0.25}}, {}},
      {12, {}, {}, 0, {14, 15}},
      {16, {{"attack_speed", 0.1}, {"crit", 0.2}}, {}},
      {17, {{"hp", 0.3}}, {}, 0, {}, 0, 0.3f},
      {18, {}, {}, 0.5f},
      {19, {{"move_speed", 0.15}}, {}, -0.3f},
      {20, {{"move_speed", -0.3}, {"attack_speed", -0.3}, {"hp", -0.3}}, {}, 0, {}, 0, -0.3f},
      {21, {{"move_speed", 0.05}}, {}},
      {22, {{"attack_speed", 0.1}, {"bullet_move_speed", 0.3}}, {}},
      {23, {}, {}, 0, {24, 25, 44, 46, 47}},
      {24, {{"attack", -0.4}}, {{"during", 15}}},
      {26, {}, {}, 0, {27, 28, 29, 30, 31, 32, 33, 34}, 1},
      {31, {}, {}, 0, {}, 1},
      {37, {}, {}, 0, {}, 0, 0, 0, 0, 300},
      {39, {}, {}, 0.5f},
      {40, {}, {}, 0, {39}},
      {43, {}, {}, 0, {}, 0, 0, 0, 0.5f},
      {46, {}, {}, 0, {}, 0, 0, 0, 0, -1, 4},
  };
  std::map<int32_t, talent_case> out;
  // Every id from 0 to 48 first gets a blank case, which the rows then replace. An id without a
  // row is therefore still chosen and checked to change nothing but the lists.
  for (int32_t id = 0; id <= 48; ++id) out[id] = talent_case{id, {}, {}};
  for (auto& r : rows) out[r.id] = r;
  return out;
}

class talents_test : public run_fixture {
 protected:
  // Searches inactive objects too, because the main test counts right after the choice without
  // running a frame. Spiders and ended drones are left out.
  int drones() const {
    int n = 0;
    for (auto* s : world->find_objects_of_type<survivor_summon>(true))
      if (s->is_drone() && !s->ended()) ++n;
    return n;
  }
  // The absolute value gives the size even when the scale is mirrored to a negative x.
  float circle() const { return std::fabs(player()->exp_circle->local_scale().x); }
};

TEST_F(talents_test, choosing_each_talent_changes_exactly_its_own_values) {
  start_run();
  survivor_player& p = *player();
  survivor_ui_manager& ui = *hud();
  // The map runs in ascending id order within a single run, so each talent is chosen on top of all
  // lower ones.
  for (auto& [id, c] : choosing_effects()) {
    // These are copies taken before the choice; a reference would follow the change and show no
    // difference.
    const auto zengyi_before = p.this_zengyi;
    const auto summoner_before = run()->summoner_zengyi;
    const auto pool_before = ui.deskill_pool;
    const float circle_before = circle(), hp_before = p.hp, recovery_before = p.recovery_hp;
    const float wudi_before = p.wudi_during, d37_before = p.d_37_timer;
    const int spider_max_before = survivor_summon::spider_max_num, drones_before = drones();
    const size_t held_before = p.player_deskill.size();

    // No frame runs between the snapshots and the checks, so movement, regeneration and timers
    // cannot mix into the differences.
    ui.use_deskill(id);

    expect_same(changes(zengyi_before, p.this_zengyi), c.zengyi, id, "zengyi");
    expect_same(changes(summoner_before, run()->summoner_zengyi), c.summoner, id, "summoner");
    EXPECT_NEAR(circle() - circle_before, c.circle, 1e-5) << "talent " << id;
    EXPECT_EQ(drones() - drones_before, c.drones) << "talent " << id;
    // The maximum is read after the choice. Talent 17 raises it first, and the hp then grows by
    // 0.3 of the raised value.
    EXPECT_NEAR(p.hp - hp_before, c.hp_share * p.final_max_hp(), 1e-3) << "talent " << id;
    EXPECT_NEAR(p.recovery_hp - recovery_before, c.recovery_hp, 1e-6) << "talent " << id;
    EXPECT_NEAR(p.wudi_during - wudi_before, c.wudi_during, 1e-6) << "talent " << id;
    EXPECT_FLOAT_EQ(p.d_37_timer, c.d_37_timer >= 0 ? c.d_37_timer : d37_before) << "talent " << id;
    EXPECT_EQ(survivor_summon::spider_max_num - spider_max_before, c.spider_max) << "talent " << id;
    // Held from now on, out of the pool once, its children in.
    ASSERT_EQ(p.player_deskill.size(), held_before + 1);
    EXPECT_EQ(p.player_deskill.back(), id);
    for (int32_t other = 0; other <= 48; ++other) {
      int want = count_of(pool_before, other);
      // An id need not be in the pool to be chosen: 3 is not in the starting offer, and 39 joins
      // only with 40, which comes later. Their count then stays at 0 and does not go negative.
      if (other == id && want > 0) --want;
      want += count_of(c.children, other);
      EXPECT_EQ(count_of(ui.deskill_pool, other), want) << "pool count of " << other << " after talent " << id;
    }
  }
}

TEST_F(talents_test, the_starting_offer_holds_27_talents_and_45_only_for_the_heavy) {
  const std::vector<int32_t> offer{0,  1,  2,  4,  5,  7,  8,  9,  10, 11, 12, 13, 16, 17,
                                   18, 20, 21, 22, 23, 26, 35, 36, 37, 40, 41, 42, 48};
  for (int character : {0, 1, 2}) {
    new_world();
    start_run(character);
    std::vector<int32_t> pool = hud()->deskill_pool;
    // Sorted because the order of the pool does not matter here; comparing whole lists still
    // catches duplicates.
    std::sort(pool.begin(), pool.end());
    std::vector<int32_t> want = offer;
    // Keeps the expected list sorted: 45 goes between 42 and 48.
    if (character == 2) want.insert(std::upper_bound(want.begin(), want.end(), 45), 45);
    EXPECT_EQ(pool, want) << "character " << character;
  }
}

// Only character 1 is healed, by half of the final maximum and not beyond it. With a maximum of
// 100, 10 hp would become 60; character 0 stays at 10.
TEST_F(talents_test, a_drone_talent_brings_a_drone_to_the_player_and_the_mechanic_heals) {
  struct drone_case {
    int32_t talent;
    int character;
    float hp_share_healed;  // of the final maximum
  };
  for (const drone_case c :
       {drone_case{26, 0, 0}, drone_case{31, 0, 0}, drone_case{26, 1, 0.5f}, drone_case{31, 1, 0.5f}}) {
    new_world();
    start_run(c.character);
    survivor_player& p = *player();
    // Low enough to leave room for the heal to show.
    p.hp = 10;
    hud()->use_deskill(c.talent);
    auto summons = world->find_objects_of_type<survivor_summon>();
    ASSERT_EQ(summons.size(), 1u) << "talent " << c.talent;
    EXPECT_TRUE(summons[0]->is_drone());
    // Checked before a frame runs, since the drone starts to circle away from the player
    // afterwards.
    EXPECT_EQ(summons[0]->owner().position(), p.owner().position());
    EXPECT_NEAR(p.hp, std::min(p.final_max_hp(), 10 + c.hp_share_healed * p.final_max_hp()), 1e-3)
        << "talent " << c.talent << ", character " << c.character;
    frames(1);
    EXPECT_FALSE(summons[0]->ended());
  }
}

TEST_F(talents_test, the_debug_key_grants_every_talent_and_refills_the_pool) {
  // Players press P to pause: without --debug the key does nothing.
  start_run();
  world->input().keys_down.insert("p");
  frames(1);
  EXPECT_TRUE(player()->player_deskill.empty());
  EXPECT_EQ(speed(), 1);

  platform::app_settings debug = platform::settings();
  debug.debug_keys = true;
  platform::set_settings(debug);
  world->input().keys_down.insert("p");
  frames(1);
  // Put back before the first ASSERT: the settings outlive this test's world, and an early return
  // would leave the debug keys on for later tests.
  debug.debug_keys = false;
  platform::set_settings(debug);
  std::vector<int32_t> held = player()->player_deskill;
  ASSERT_EQ(held.size(), 49u);
  for (int32_t id = 0; id <= 48; ++id) EXPECT_EQ(held[static_cast<size_t>(id)], id);
  EXPECT_EQ(world->find_objects_of_type<survivor_summon>().size(), 2u);  // 26 and 31
  // The starting cap of 6 plus the 4 of talent 46.
  EXPECT_EQ(survivor_summon::spider_max_num, 10);
  // A lower bound only: the refill brings back at least as many entries as the starting offer of
  // 27.
  EXPECT_GE(hud()->deskill_pool.size(), 27u);
}

}  // namespace
