/*
 * Checks the numbers a weapon fights with: its stats once the wielder's bonuses are counted, the
 * spread of shotgun pellets, and its state right after installing. The stat tests build a weapon
 * record, give the gun to a soldier and only then write bonuses into the soldier's zengyi records,
 * so the final_ methods have to read those records when they are called. The shotgun fan needs
 * neither soldier nor weapon, because pellet_offset is called on the class itself. The install
 * test compares one weapon with its record field by field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/ordinary_gun.hpp"
#include "combat/shotgun.hpp"
#include "weapon_fixture.hpp"

using game_library::zengyi;

namespace {

// Adds nothing to weapon_fixture; it only gives these tests a suite name of their own.
class weapon_stats : public weapon_fixture {};

// A wielder's bonuses split over its side's record and its own.
struct bonus_case {
  const char* what;
  void (*bonus)(zengyi& side, zengyi& own);
  // Whole-number stats are cast to float in the row's lambda, so one signature serves the whole
  // table.
  float (*stat)(const ordinary_gun& g, const creature& c);
  float expected;  // with attack 10, interval 1, speed 10, pierce 2, crit 1.5 / 0.1, magazine 10, reload 2, spread 5
};

// Worked from the base numbers above: attack speed 0.5 + 0.4 = 0.9 is capped at 0.8, so the
// interval is 1 x (1 - 0.8) = 0.2. Damage is (10 + 2 + 3) x (1 + 0.5 + 0.5) = 30. A light magazine
// of 10 x 1.25 = 12.5 plus 2 ends at 14, and 10 x 1.19 = 11.9 ends at 11. Reload is (2 - 0.5) x (1
// - 0.5) = 0.75; taking the share first would give 0.5.
const bonus_case bonus_cases[] = {
    {"attack speed bonuses of 0.9 shorten the interval by 80 %",
     [](zengyi& p, zengyi& q) { p.attack_speed = 0.5f, q.attack_speed = 0.4f; },
     [](const ordinary_gun& g, const creature& c) { return g.final_attack_speed(c); }, 0.2f},
    {"attack speed bonuses below the cap count whole",
     [](zengyi& p, zengyi& q) { p.attack_speed = 0.3f, q.attack_speed = 0.2f; },
     [](const ordinary_gun& g, const creature& c) { return g.final_attack_speed(c); }, 0.5f},
    {"a negative attack speed bonus lengthens the interval", [](zengyi& p, zengyi&) { p.attack_speed = -0.5f; },
     [](const ordinary_gun& g, const creature& c) { return g.final_attack_speed(c); }, 1.5f},
    {"flat damage is added before the share",
     [](zengyi& p, zengyi& q) { p.attack_value = 2, q.attack_value = 3, p.attack = 0.5f, q.attack = 0.5f; },
     [](const ordinary_gun& g, const creature& c) { return g.final_attack(c); }, 30},
    {"pierce adds up", [](zengyi& p, zengyi& q) { p.through_num = 1, q.through_num = 2; },
     [](const ordinary_gun& g, const creature& c) { return static_cast<float>(g.final_throughnum(c)); }, 5},
    {"critical multiplier adds up", [](zengyi& p, zengyi& q) { p.crit = 0.25f, q.crit = 0.25f; },
     [](const ordinary_gun& g, const creature& c) { return g.final_crit(c); }, 2},
    {"critical chance adds up", [](zengyi& p, zengyi& q) { p.crit_pro = 0.2f, q.crit_pro = 0.3f; },
     [](const ordinary_gun& g, const creature& c) { return g.final_critpro(c); }, 0.6f},
    {"projectile speed share", [](zengyi& p, zengyi& q) { p.bullet_move_speed = 0.5f, q.bullet_move_speed = 0.5f; },
     [](const ordinary_gun& g, const creature& c) { return g.final_speed(c); }, 20},
    {"steadier hands narrow the spread", [](zengyi& p, zengyi& q) { p.stability = 1, q.stability = 2; },
     [](const ordinary_gun& g, const creature& c) { return g.final_stability(c); }, 2},
    {"the spread never goes below 0", [](zengyi& p, zengyi& q) { p.stability = 4, q.stability = 4; },
     [](const ordinary_gun& g, const creature& c) { return g.final_stability(c); }, 0},
    {"light magazine share and flat bullets",
     [](zengyi& p, zengyi& q) { p.light_weapons_bullet_add = 0.25f, q.light_weapons_bullet_add_value = 2; },
     [](const ordinary_gun& g, const creature& c) { return static_cast<float>(g.final_max_bullet_num(c)); }, 14},
    {"another class's magazine bonus does not apply",
     [](zengyi& p, zengyi& q) { p.heavy_weapons_bullet_add = 1, q.special_weapons_bullet_add_value = 5; },
     [](const ordinary_gun& g, const creature& c) { return static_cast<float>(g.final_max_bullet_num(c)); }, 10},
    {"the magazine share is cut towards zero", [](zengyi& p, zengyi&) { p.light_weapons_bullet_add = 0.19f; },
     [](const ordinary_gun& g, const creature& c) { return static_cast<float>(g.final_max_bullet_num(c)); }, 11},
    {"reload: seconds off, then the share",
     [](zengyi& p, zengyi& q) { p.change_bullet_speed_value = 0.5f, q.change_bullet_speed = 0.5f; },
     [](const ordinary_gun& g, const creature& c) { return g.final_change_bullet_speed(c); }, 0.75f},
    {"reload never below 0", [](zengyi& p, zengyi&) { p.change_bullet_speed_value = 3; },
     [](const ordinary_gun& g, const creature& c) { return g.final_change_bullet_speed(c); }, 0},
};

TEST_F(weapon_stats, final_stats_combine_both_records) {
  for (const bonus_case& k : bonus_cases) {
    weapon_test_creature& c = soldier({0, 0});
    zengyi side;
    // The side's record is a local one, separate from private_zengyi, so a stat that read just one
    // of the two would miss part of the bonus.
    c.public_zengyi = &side;
    // Attack 10, projectile speed 10 and critical multiplier 1.5 are not set here; the expected
    // values rely on record(0) to bring them.
    auto r = record(0);
    r.attack_speed = 1;
    r.through_num = 2;
    r.crit_pro = 0.1f;
    r.max_bullet_num = 10;
    r.change_bullet_time = 2;
    r.stability = 5;
    // The magazine rows need a light weapon: light bonuses must count on it, heavy and special
    // ones must not.
    r.small_arm_type = ::small_arm_type::light_weapons;
    auto& g = give<ordinary_gun>(c, r);
    k.bonus(side, c.private_zengyi);
    EXPECT_NEAR(k.stat(g, c), k.expected, 1e-5f) << k.what;
    // side dies at the end of this pass, so the pointer moves to a record that is part of the
    // soldier and lives as long as it does.
    c.public_zengyi = &c.unshared_zengyi;
  }
}

// The expected size is the base times one plus the share, plus the flat bullets: 4 x 1.5 + 1 = 7
// and 10 x 1.2 + 3 = 15.
TEST_F(weapon_stats, magazine_bonus_follows_the_weight_class) {
  struct {
    ::small_arm_type type;
    int32_t max_bullet_num;
    float share;
    int32_t flat;
    int32_t expected;
  } cases[] = {
      {::small_arm_type::special_weapons, 4, 1.0f, 0, 8},  // a special weapon with a full special bonus
      {::small_arm_type::special_weapons, 4, 0.5f, 1, 7},
      {::small_arm_type::heavy_weapons, 10, 0.2f, 3, 15},
      {::small_arm_type::light_weapons, 30, 0.1f, 0, 33},
      {::small_arm_type::none, 30, 0.1f, 0, 33},  // no weight class counts as light
  };
  for (const auto& k : cases) {
    weapon_test_creature& c = soldier({0, 0});
    auto r = record(0);
    r.small_arm_type = k.type;
    r.max_bullet_num = k.max_bullet_num;
    auto& g = give<ordinary_gun>(c, r);
    zengyi& side = *c.public_zengyi;
    switch (k.type) {
      case ::small_arm_type::special_weapons:
        side.special_weapons_bullet_add = k.share;
        side.special_weapons_bullet_add_value = k.flat;
        break;
      case ::small_arm_type::heavy_weapons:
        side.heavy_weapons_bullet_add = k.share;
        side.heavy_weapons_bullet_add_value = k.flat;
        break;
      // none lands here together with light_weapons, so its row gets the light bonus: 30 x 1.1 =
      // 33.
      default:
        side.light_weapons_bullet_add = k.share;
        side.light_weapons_bullet_add_value = k.flat;
        break;
    }
    EXPECT_EQ(g.final_max_bullet_num(c), k.expected) << static_cast<int>(k.type) << " " << k.max_bullet_num;
  }
}

// fire_angle is the full width between the outermost pellets, split into n - 1 equal gaps. An odd
// count starts in the middle and then goes out in pairs, negative side first: 5 pellets over 40
// have gaps of 10. An even count has no middle pellet and starts half a gap out, positive side
// first: 4 over 40 have gaps of 13.33 and start at 6.67.
TEST_F(weapon_stats, shotgun_fan_offsets) {
  struct {
    int32_t n;
    float fire_angle;
    std::vector<float> offsets;
  } cases[] = {
      {5, 40, {0, -10, 10, -20, 20}},
      {4, 40, {20.0f / 3, -20.0f / 3, 20, -20}},
      {2, 30, {15, -15}},
      {3, 30, {0, -15, 15}},
      {1, 40, {0}},  // a single pellet flies straight
  };
  for (const auto& k : cases) {
    // The loop below indexes offsets up to n, so a row with a list of another length stops the
    // test here.
    ASSERT_EQ(static_cast<int32_t>(k.offsets.size()), k.n);
    for (int32_t i = 0; i < k.n; ++i)
      EXPECT_NEAR(shotgun::pellet_offset(i, k.n, k.fire_angle), k.offsets[static_cast<size_t>(i)], 1e-4f)
          << k.n << " pellets, pellet " << i;
  }
}

// Installing takes the record's numbers, a full magazine and a timer that fires at once.
TEST_F(weapon_stats, install_fills_the_weapon_from_the_record) {
  weapon_test_creature& c = soldier({0, 0});
  auto r = record(31, 7);
  r.name = "double";
  r.small_arm_type = ::small_arm_type::heavy_weapons;
  // This timer and the single bullet on the next line differ from what the installed weapon must
  // hold, 999 and 6, so copying them from the record would fail the test.
  r.arm_timer = 3;
  r.now_bullet_num = 1;
  r.max_bullet_num = 6;
  r.change_bullet_time = 1.5f;
  r.stability = 4;
  r.fire_angle = 30;
  r.fire_num = 3;
  r.crit = 2;
  r.price = 40;
  auto& s = give<shotgun>(c, r);
  EXPECT_EQ(s.id, 31);
  EXPECT_EQ(s.arm_name, "double");
  EXPECT_EQ(s.small_arm_type, ::small_arm_type::heavy_weapons);
  EXPECT_EQ(s.arm_timer, 999);
  EXPECT_EQ(s.now_bullet_num, 6);
  EXPECT_EQ(s.max_bullet_num, 6);
  EXPECT_EQ(s.change_bullet_time, 1.5f);
  EXPECT_EQ(s.stability, 4);
  EXPECT_EQ(s.fire_angle, 30);
  EXPECT_EQ(s.fire_num, 3);
  EXPECT_EQ(s.crit, 2);
  EXPECT_EQ(s.price, 40);
  EXPECT_EQ(s.attack, 7);
}

}  // namespace
