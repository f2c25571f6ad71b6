// Checks the shipped tables: every table parses with its record type, ids equal positions, every id
// the game logic names exists, cross references resolve, and the Chinese and English defense tables
// differ only in their texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "data/arm_textasset.hpp"
#include "data/building_textasset.hpp"
#include "data/enemy_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/soldiers_deskill.hpp"
#include "data/solider_textasset.hpp"
#include "data/summon_textasset.hpp"
#include "data/survivor_arm_data_textasset.hpp"
#include "data/survivor_deskill.hpp"
#include "data/survivor_enemy_data_textasset.hpp"
#include "data/survivor_player_data_textasset.hpp"
#include "data/survivor_summon_data_textasset.hpp"
#include "data/table_files.hpp"
#include "data/table_lookup.hpp"
#include "data/talent.hpp"

namespace {

using namespace game_library;
using ojson = nlohmann::ordered_json;

// Loads one survivor table and parses it into rows of T. The bare table name also goes to
// parse_table as the label its errors carry.
template <class T>
std::vector<T> survivor(const std::string& name) {
  return parse_table<T>(table_files::survivor_table(name), name);
}

// Does the same for a defense table. The error label gets the language folder in front, so a
// failed parse tells which of the two language versions is broken.
template <class T>
std::vector<T> defense(int32_t language, const std::string& name) {
  return parse_table<T>(table_files::defense_table(language, name),
                        table_files::language_folder(language) + "/" + name);
}

// Game code finds a record by its position, so a row whose id differs would answer for the wrong
// id. The check does not stop at the first mismatch: ids 0, 2, 1 report rows 1 and 2.
template <class T>
void expect_ids_are_positions(const std::vector<T>& rows, const std::string& table) {
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].id, static_cast<int32_t>(i)) << table << " row " << i;
}

// Tells whether an id can be used as a position in a table of that many rows. With 39 rows, 0 and
// 38 pass while 39 and -1 fail.
bool has_row(std::size_t rows, int32_t id) { return id >= 0 && static_cast<std::size_t>(id) < rows; }

// ---------------------------------------------------------------- survivor tables

TEST(SurvivorTables, CharactersZeroToTwoWithPlayableHealth) {
  const auto rows = survivor<survivor_player_data_textasset>("player_data");
  // The count is exact, so adding a character means changing this number as well.
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& r : rows) {
    EXPECT_FALSE(r.name.empty());
    EXPECT_FALSE(r.ability1.empty());
    EXPECT_FALSE(r.ability2.empty());
    EXPECT_GE(r.max_hp, 100) << r.name;
    EXPECT_LE(r.max_hp, 150) << r.name;
  }
}

TEST(SurvivorTables, WeaponsCoverEveryWeaponTypeAndTheFiringOnesWork) {
  const auto arms = survivor<survivor_arm_data_textasset>("arm_data");
  // This must stop the test on a mismatch, because the code below indexes arms without a bounds
  // check, both by number and by the enum value of the pistol.
  ASSERT_EQ(arms.size(), static_cast<std::size_t>(enum_info<survivor_mode_arm_type>::count));
  expect_ids_are_positions(arms, "arm_data");
  for (const auto& a : arms) {
    EXPECT_FALSE(a.name.empty());
    EXPECT_GE(a.crit, 1.0f) << a.name;
    EXPECT_GE(a.crit_pro, 0.0f) << a.name;
    EXPECT_LE(a.crit_pro, 1.0f) << a.name;
    EXPECT_GE(a.stability, 0.0f) << a.name;
    EXPECT_GE(a.through_num, 0) << a.name;
  }
  // Weapons 0 to 4 are the ones that fire: they need damage, a shot interval, a magazine, a reload,
  // and projectiles that reach monsters coming in from the spawn ring.
  for (size_t i = 0; i <= 4; ++i) {
    // Only these five rows must satisfy the firing rules. The later rows are held to the looser
    // checks above and may have no attack or magazine.
    const auto& a = arms[i];
    EXPECT_GT(a.attack, 0.0f) << a.name;
    EXPECT_GT(a.attack_speed, 0.0f) << a.name;
    EXPECT_LE(a.attack_speed, 1.5f) << a.name;
    EXPECT_GE(a.max_bullet_num, 1) << a.name;
    EXPECT_GT(a.change_bullet_time, 0.0f) << a.name;
    // Speed times flight time is the distance a projectile covers, and it has to lie between 15
    // and 40. At speed 16, a flight of 1 second gives 16 and passes, while 0.9 seconds gives 14.4
    // and fails.
    EXPECT_GE(a.speed * a.during_time, 15.0f) << a.name;
    EXPECT_LE(a.speed * a.during_time, 40.0f) << a.name;
  }
  // The enum value serves directly as a row number, which works only because ids were checked to
  // equal positions above.
  const auto& pistol = arms[static_cast<int>(survivor_mode_arm_type::Pistol)];
  EXPECT_GE(pistol.attack_speed, 0.3f);
  EXPECT_LE(pistol.attack_speed, 0.5f);
  EXPECT_GE(pistol.attack, 10.0f);
  EXPECT_LE(pistol.attack, 30.0f);
}

TEST(SurvivorTables, MonstersDieInAFewPistolShotsAndBossesTakeAFight) {
  const auto monsters = survivor<survivor_enemy_data_textasset>("enemy_data");
  const auto arms = survivor<survivor_arm_data_textasset>("arm_data");
  ASSERT_EQ(monsters.size(), 7u);
  // Here the pistol is taken as row 0 by number, not through the enum, so moving it in the table
  // affects both tests. The size of arms is not checked here, and at() throws on an empty table
  // instead of reading past its end.
  const float pistol = arms.at(0).attack;
  for (size_t i = 0; i < 7; ++i) {
    const auto& m = monsters[i];
    EXPECT_FALSE(m.name.empty());
    EXPECT_GE(m.attack, 8) << m.name;
    EXPECT_LE(m.attack, 40) << m.name;
    // Table speeds are ten times the speed in units per second: 20 stands for 2 and the upper
    // limit of 40 for 4.
    EXPECT_GE(m.movespeed, 20.0f) << m.name;  // 2 units/s: faster than the player while firing
    EXPECT_LE(m.movespeed, 40.0f) << m.name;  // below the player's 5 units/s
    EXPECT_GT(m.attack_speed, 0.0f) << m.name;
  }
  for (size_t i = 0; i <= 3; ++i) {
    // Rounding up counts the last, partly wasted shot. With an attack of 20, a monster with 45
    // health needs 2.25 shots, so 3, and one with 81 needs 4.05, so 5, which is over the limit.
    // Critical hits are not counted.
    const float shots = std::ceil(static_cast<float>(monsters[i].max_hp) / pistol);
    EXPECT_GE(shots, 1.0f) << monsters[i].name;
    EXPECT_LE(shots, 4.0f) << monsters[i].name;
  }
  for (size_t i = 4; i <= 6; ++i) {
    // Rows 4 to 6 are the bosses. Their health is bounded directly and not in pistol shots.
    EXPECT_GE(monsters[i].max_hp, 1000) << monsters[i].name;
    EXPECT_LE(monsters[i].max_hp, 10000) << monsters[i].name;
  }
  // The comparisons are strict, so two bosses with equal health fail, and the three rows must stay
  // in rising order of health.
  EXPECT_LT(monsters[4].max_hp, monsters[5].max_hp);
  EXPECT_LT(monsters[5].max_hp, monsters[6].max_hp);
}

TEST(SurvivorTables, TalentsZeroToFortyEightInBothLanguages) {
  for (const char* name : {"deskill", "deskill_en"}) {
    const auto talents = survivor<survivor_deskill>(name);
    // Both language versions need exactly 49 rows. Stopping here on a mismatch also keeps back()
    // below from being called on an empty vector.
    ASSERT_EQ(talents.size(), 49u) << name;
    // The code names every talent of the table, the last one included.
    EXPECT_EQ(talents.back().id, game_library::talent::experience_pull) << name;
    expect_ids_are_positions(talents, name);
    // A set drops repeated names, so its size shows duplicates: 49 talents with one name used
    // twice leave 48 entries.
    std::set<std::string> names;
    for (const auto& t : talents) {
      EXPECT_FALSE(t.name.empty()) << name << " " << t.id;
      EXPECT_FALSE(t.info.empty()) << name << " " << t.id;
      names.insert(t.name);
    }
    EXPECT_EQ(names.size(), talents.size()) << name << ": talent names must be distinct on the cards";
  }
}

// The English tables of the selection screen name every character and weapon, and nothing else.
TEST(SurvivorTables, EnglishNamesForEveryCharacterAndWeapon) {
  const auto players = survivor<survivor_player_data_textasset>("player_data");
  const auto players_en = survivor<survivor_player_data_textasset>("player_data_en");
  // Only the row count is compared with the main table. A missing translation shows up here, and
  // an empty one in the loop below.
  ASSERT_EQ(players_en.size(), players.size());
  for (const auto& p : players_en) {
    EXPECT_FALSE(p.name.empty());
    EXPECT_FALSE(p.ability1.empty()) << p.name;
    EXPECT_FALSE(p.ability2.empty()) << p.name;
    // The expected value is that of a default constructed record, which is what a row has when it
    // leaves max_hp out. A real health value copied into the English table would fail, so the
    // number is kept in one place.
    EXPECT_EQ(p.max_hp, survivor_player_data_textasset{}.max_hp) << p.name << ": numbers come from player_data";
  }
  const auto arms = survivor<survivor_arm_data_textasset>("arm_data");
  const auto arms_en = survivor<survivor_arm_data_textasset>("arm_data_en");
  ASSERT_EQ(arms_en.size(), arms.size());
  // English rows are matched to weapons by position, so a swapped pair would put the wrong name on
  // a weapon even with the right number of rows.
  expect_ids_are_positions(arms_en, "arm_data_en");
  for (const auto& a : arms_en) EXPECT_FALSE(a.name.empty()) << a.id;
}

TEST(SurvivorTables, SpiderAndDrone) {
  const auto summons = survivor<survivor_summon_data_textasset>("summon_data");
  // The table holds exactly two summons, and both must deal damage, have a shot interval and last
  // for some time.
  ASSERT_EQ(summons.size(), 2u);
  for (const auto& s : summons) {
    EXPECT_GT(s.attack, 0.0f) << s.name;
    EXPECT_GT(s.attack_speed, 0.0f) << s.name;
    EXPECT_GT(s.during, 0.0f) << s.name;
  }
}

// ---------------------------------------------------------------- defense tables, per language

class DefenseTables : public ::testing::TestWithParam<int32_t> {
 protected:
  // The framework builds a new fixture for every test and calls this before the test body, so each
  // test starts with its own freshly filled tables. GetParam() is the language, 0 or 1. If a table
  // fails to load, the exception fails the test and its body does not run.
  void SetUp() override {
    heroes = defense<hero_textasset>(GetParam(), "hero");
    enemies = defense<enemy_textasset>(GetParam(), "enemys_data");
    arms = defense<arm_textasset>(GetParam(), "arms_data");
    soldiers = defense<solider_textasset>(GetParam(), "soldiers_data");
    summons = defense<summon_textasset>(GetParam(), "summon");
    buildings = defense<building_textasset>(GetParam(), "building");
    talents = defense<soldiers_deskill>(GetParam(), "soldiers_deskill");
  }
  // These vectors hold the rows of one language. Tests below use ids as indexes into them, which
  // is correct only as long as the id test passes.
  std::vector<hero_textasset> heroes;
  std::vector<enemy_textasset> enemies;
  std::vector<arm_textasset> arms;
  std::vector<solider_textasset> soldiers;
  std::vector<summon_textasset> summons;
  std::vector<building_textasset> buildings;
  std::vector<soldiers_deskill> talents;
};

TEST_P(DefenseTables, IdsArePositionsAndNamedIdsExist) {
  expect_ids_are_positions(heroes, "hero");
  expect_ids_are_positions(enemies, "enemys_data");
  expect_ids_are_positions(arms, "arms_data");
  expect_ids_are_positions(soldiers, "soldiers_data");
  expect_ids_are_positions(summons, "summon");
  expect_ids_are_positions(buildings, "building");
  expect_ids_are_positions(talents, "soldiers_deskill");
  // These are lower bounds taken from the highest id the code names, so rows may be added at the
  // end but not removed: id 38 needs 39 rows. Only the soldier talents are held to an exact count.
  EXPECT_GE(heroes.size(), 4u);     // heroes 0 to 3
  EXPECT_GE(enemies.size(), 10u);   // enemies 0 to 9
  EXPECT_GE(arms.size(), 39u);      // weapons 0 to 38
  EXPECT_GE(soldiers.size(), 9u);   // soldier 8 is the barracks' fighter
  EXPECT_GE(summons.size(), 2u);    // summons 0 and 1
  EXPECT_GE(buildings.size(), 1u);  // building 0
  EXPECT_EQ(talents.size(), 24u);   // soldier talents 0 to 23
}

TEST_P(DefenseTables, HeroesReferenceExistingWeaponsAndSoldiers) {
  for (const auto& h : heroes) {
    EXPECT_FALSE(h.name.empty());
    EXPECT_GT(h.max_hp, 0.0f) << h.name;
    EXPECT_GT(h.move_speed, 0.0f) << h.name;
    // A plain expectation is enough here because the hero's own weapon is not looked up
    // afterwards.
    EXPECT_TRUE(has_row(arms.size(), h.arm_id)) << h.name << " arm " << h.arm_id;
    EXPECT_GE(h.remove_legend_fragment, 0) << h.name;
    EXPECT_FALSE(h.add_solider.empty()) << h.name;
    EXPECT_LE(h.add_solider.size(), 8u) << h.name << ": the preparation screen has eight weapon slots";
    for (const auto& [weapon, soldier] : h.add_solider) {
      // These two must stop the test, since the lines below index arms and soldiers with the same
      // ids without a bounds check.
      ASSERT_TRUE(has_row(arms.size(), weapon)) << h.name << " weapon " << weapon;
      ASSERT_TRUE(has_row(soldiers.size(), soldier)) << h.name << " soldier " << soldier;
      EXPECT_GT(arms[static_cast<size_t>(weapon)].price, 0)
          << h.name << ": weapon " << weapon << " is sold and needs a price";
      // A hero's offer pairs a weapon with a soldier, and the soldier's own list has to contain
      // that weapon. The check runs one way: a soldier may list weapons that no hero sells with
      // him.
      const auto& use = soldiers[static_cast<size_t>(soldier)].use_arm;
      EXPECT_NE(std::find(use.begin(), use.end(), weapon), use.end())
          << "soldier " << soldier << " is sold with weapon " << weapon << " but does not list it";
    }
    // The two lists must have the same length, so that every upgrade item has a name and no name
    // is left over.
    EXPECT_EQ(h.update_item.size(), h.update_item_name.size()) << h.name;
    EXPECT_GE(h.update_item.size(), 2u) << h.name;
  }
}

// The soldier panel takes weapon 0 with soldier 0 for an empty slot, so a hero selling that pair
// would show a blank entry instead of the soldier.
TEST_P(DefenseTables, NoHeroSellsThePairThatMarksAnEmptySlot) {
  // Only the combination is forbidden. Weapon 0 with soldier 3 passes, and so does weapon 5 with
  // soldier 0.
  for (const auto& h : heroes)
    for (const auto& [weapon, soldier] : h.add_solider)
      EXPECT_FALSE(weapon == 0 && soldier == 0) << h.name << " sells weapon 0 with soldier 0";
}

TEST_P(DefenseTables, HeroSkillsTheBattleEnablesHaveTheirActionIds) {
  // One expected skill: the hero's row, a pointer to the member that holds the skill, and the
  // action id it must carry. The member pointer lets a single loop check both skill_1 and skill_2.
  struct used_skill {
    int32_t hero;
    const skill hero_textasset::*slot;
    int32_t id;
  };
  const used_skill used[] = {{1, &hero_textasset::skill_1, 1},
                             {1, &hero_textasset::skill_2, 2},
                             {2, &hero_textasset::skill_1, 1},
                             {3, &hero_textasset::skill_1, 1}};
  for (const auto& u : used) {
    // The hero is fetched with a bounds check first, then the member pointer selects the skill
    // inside that row.
    const skill& s = heroes.at(static_cast<size_t>(u.hero)).*u.slot;
    EXPECT_EQ(s.id, u.id) << "hero " << u.hero;
    EXPECT_FALSE(s.name.empty()) << "hero " << u.hero;
    EXPECT_GT(s.cd, 0.0f) << "hero " << u.hero;
  }
  // Hero 2's cool-down is cut by 100 at level 1; frenzy needs a duration.
  EXPECT_GT(heroes.at(2).skill_1.cd, 100.0f);
  EXPECT_GT(heroes.at(3).skill_1.during_time, 0.0f);
}

TEST_P(DefenseTables, EnemiesWavesBossesAndSlimes) {
  for (const auto& e : enemies) {
    // Every enemy must carry a weapon that exists, including kinds that no wave draws.
    EXPECT_TRUE(has_row(arms.size(), e.arm_id)) << e.name;
    EXPECT_GT(e.max_hp, 0.0f) << e.name;
    EXPECT_GT(e.move_speed, 0.0f) << e.name;
    EXPECT_GE(e.reward_money, 0) << e.name;
  }
  // The rows at 4 and 9 are bosses. Reordering the table would break this even if the ids were
  // renumbered to match.
  for (int boss : {4, 9}) EXPECT_EQ(enemies.at(static_cast<size_t>(boss)).enemy_type, enemy_type::boss) << boss;
  // Kinds the wave pool draws: ordinary, weight class 1 to 4.
  for (int kind : {0, 1, 2, 3, 5, 7}) {
    EXPECT_EQ(enemies.at(static_cast<size_t>(kind)).enemy_type, enemy_type::ordinary) << kind;
    EXPECT_GE(enemies.at(static_cast<size_t>(kind)).quanzhi, 1) << kind;
    EXPECT_LE(enemies.at(static_cast<size_t>(kind)).quanzhi, 4) << kind;
  }
  // The slime range includes the boss at 9, while the boss at 4 belongs to the kinds without a
  // race.
  for (int kind = 5; kind <= 9; ++kind) EXPECT_EQ(enemies.at(static_cast<size_t>(kind)).race, race::slime) << kind;
  for (int kind : {0, 1, 2, 3, 4}) EXPECT_EQ(enemies.at(static_cast<size_t>(kind)).race, race::none) << kind;
  // Splitting slimes create kind id + 1 with weapon id + 29; the table agrees with that weapon.
  EXPECT_EQ(enemies.at(6).arm_id, 34);
  // Traced for both pairs: kind 5 splits into kind 6 with weapon 5 + 29 = 34, and kind 7 into kind
  // 8 with weapon 7 + 29 = 36. Moving weapons or slimes in the tables breaks this sum.
  EXPECT_EQ(enemies.at(8).arm_id, 36);
}

TEST_P(DefenseTables, WeaponsAreUsable) {
  for (const auto& a : arms) {
    EXPECT_FALSE(a.name.empty()) << a.id;
    EXPECT_GT(a.attack_speed, 0.0f) << a.name;
    EXPECT_GT(a.attack_range, 0.0f) << a.name << ": a range of 0 never fires";
    EXPECT_GE(a.crit, 1.0f) << a.name;
    EXPECT_GE(a.crit_pro, 0.0f) << a.name;
    EXPECT_LE(a.crit_pro, 1.0f) << a.name;
    EXPECT_GE(a.through_num, 0) << a.name;
    // Magazine size and reload time are required of these two weapon types only. Other types may
    // leave them unset.
    if (a.arm_type == ::arm_type::gun || a.arm_type == ::arm_type::flamethrower) {
      EXPECT_GE(a.max_bullet_num, 1) << a.name;
      EXPECT_GT(a.change_bullet_time, 0.0f) << a.name;
    }
    // A summoning weapon needs an existing summon row and room for at least one summon at a time.
    if (a.arm_type == ::arm_type::summon) {
      EXPECT_TRUE(has_row(summons.size(), a.summon_id)) << a.name;
      EXPECT_GE(a.max_summon_num, 1) << a.name;
    }
    // A weapon that fires 3 projectiles at once needs an angle above 0. With a single projectile
    // the angle may stay 0.
    if (a.fire_num > 1) { EXPECT_GT(a.fire_angle, 0.0f) << a.name; }
  }
  EXPECT_EQ(arms.at(11).arm_type, ::arm_type::howitzer);  // its shell replaces converted grenade launchers' shots
  EXPECT_EQ(arms.at(33).arm_type, ::arm_type::magic);     // bursting glob
  EXPECT_EQ(arms.at(7).small_arm_type, ::small_arm_type::heavy_weapons);
  // The table must hold the state before the promotion. If weapon 6 were already a heavy weapon
  // here, hero 0 reaching level 4 would change nothing.
  EXPECT_NE(arms.at(6).small_arm_type, ::small_arm_type::heavy_weapons);  // hero 0 promotes it at level 4
}

TEST_P(DefenseTables, SoldiersSummonsAndBuildings) {
  for (const auto& s : soldiers) {
    EXPECT_FALSE(s.name.empty()) << s.id;
    EXPECT_GT(s.max_hp, 0.0f) << s.name;
    EXPECT_GT(s.move_speed, 0.0f) << s.name;
    EXPECT_FALSE(s.use_arm.empty()) << s.name;
    EXPECT_LE(s.use_arm.size(), 8u) << s.name;
    for (int32_t w : s.use_arm) EXPECT_TRUE(has_row(arms.size(), w)) << s.name << " weapon " << w;
  }
  // Row 8 is read with a bounds check because this test does not verify the number of soldiers
  // itself.
  const auto& fighter = soldiers.at(8).use_arm;
  EXPECT_NE(std::find(fighter.begin(), fighter.end(), 17), fighter.end()) << "the barracks' fighter carries weapon 17";
  for (const auto& s : summons) {
    EXPECT_TRUE(has_row(arms.size(), s.arm_id)) << s.name;
    EXPECT_GT(s.max_hp, 0.0f) << s.name;
    // The id check above does not stop the test, so the lookup uses at(): a bad id, including a
    // negative one, throws and fails the test instead of reading outside the table.
    EXPECT_NE(arms.at(static_cast<size_t>(s.arm_id)).arm_type, ::arm_type::summon)
        << s.name << ": a summon must not summon";
  }
  // Hero 2 builds building 0 for 50 less from level 6: the price stays positive.
  EXPECT_GT(buildings.at(0).price, 50);
}

TEST_P(DefenseTables, SoldierTalentsHaveThreeOfEachRarity) {
  // Reading a missing key creates it with a count of 0, so a rarity with no talents at all fails
  // the comparison below in the normal way.
  std::map<int32_t, int> per_rarity;
  for (const auto& t : talents) {
    EXPECT_TRUE(t.rare == 0 || t.rare == 1) << t.id;
    EXPECT_FALSE(t.name.empty()) << t.id;
    EXPECT_FALSE(t.info.empty()) << t.id;
    ++per_rarity[t.rare];
  }
  // At least three of each are required, not exactly three, so the split of the 24 talents between
  // the rarities can change.
  EXPECT_GE(per_rarity[0], 3);
  EXPECT_GE(per_rarity[1], 3);
}

// Runs every DefenseTables test once for language 0 and once for language 1. The folder name
// becomes part of the test name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Languages, DefenseTables, ::testing::Values(0, 1),
                         [](const auto& p) { return table_files::language_folder(p.param); });

// Uses language 0 alone, because the rules search for Chinese characters that the translated names
// do not have to contain.
TEST(DefenseTablesChinese, NameRulesOfTheSlimeBossAndTheSniper) {
  const auto enemies = defense<enemy_textasset>(0, "enemys_data");
  // The slime boss spawns non-boss slimes whose name has no "小": exactly the big slimes 5 and 7.
  std::vector<int32_t> candidates;
  for (const auto& e : enemies)
    if (e.race == race::slime && e.enemy_type != enemy_type::boss && e.name.find("小") == std::string::npos)
      candidates.push_back(e.id);
  // Rows are visited in table order, so the ids come out in that order and the list can be
  // compared as it stands. Slime 9 is left out by its boss type.
  EXPECT_EQ(candidates, (std::vector<int32_t>{5, 7}));
  // Weapons named "狙击枪" keep full damage through pierced targets.
  EXPECT_NE(defense<arm_textasset>(0, "arms_data").at(2).name.find("狙击枪"), std::string::npos);
}

// ---------------------------------------------------------------- Chinese vs English

// Walks two JSON values; strings may differ, everything else must match.
void expect_same_numbers(const ojson& zh, const ojson& en, const std::string& path) {
  // The kinds must agree before the values are looked at. A fatal check leaves only the current
  // call, so after one mismatch the callers go on with the neighbouring values and one run can
  // report several differences.
  ASSERT_EQ(zh.type(), en.type()) << path;
  if (zh.is_string()) return;
  if (zh.is_array()) {
    // Equal lengths are needed before en[i] is read. The growing path names the place of a
    // difference, for example enemys_data[0].max_hp.
    ASSERT_EQ(zh.size(), en.size()) << path;
    for (std::size_t i = 0; i < zh.size(); ++i) expect_same_numbers(zh[i], en[i], path + "[" + std::to_string(i) + "]");
  } else if (zh.is_object()) {
    // Equal sizes, together with every Chinese key being found in the English object, mean that
    // the two key sets are the same.
    ASSERT_EQ(zh.size(), en.size()) << path;
    for (auto it = zh.begin(); it != zh.end(); ++it) {
      // The key has to be confirmed first, because reading a missing key from a const JSON object
      // is undefined.
      ASSERT_TRUE(en.contains(it.key())) << path << "." << it.key();
      expect_same_numbers(it.value(), en[it.key()], path + "." + it.key());
    }
  } else {
    // Numbers, booleans and nulls end up here and are compared exactly, with no tolerance for
    // floating point values.
    EXPECT_EQ(zh, en) << path;
  }
}

// Parses both versions and turns the records back into JSON, so the comparison works on what the
// records hold. Spacing and layout of the table texts play no part.
template <class T>
void expect_languages_match(const std::string& name) {
  const ojson zh = defense<T>(0, name);
  const ojson en = defense<T>(1, name);
  expect_same_numbers(zh, en, name);
}

// Covers the same seven tables that the fixture loads. A new defense table has to be added in both
// places.
TEST(DefenseTablesLanguages, OnlyTextsDiffer) {
  expect_languages_match<hero_textasset>("hero");
  expect_languages_match<enemy_textasset>("enemys_data");
  expect_languages_match<arm_textasset>("arms_data");
  expect_languages_match<solider_textasset>("soldiers_data");
  expect_languages_match<summon_textasset>("summon");
  expect_languages_match<building_textasset>("building");
  expect_languages_match<soldiers_deskill>("soldiers_deskill");
}

TEST(DefenseTablesLanguages, EnglishTextsAreTranslated) {
  const auto zh = defense<enemy_textasset>(0, "enemys_data");
  const auto en = defense<enemy_textasset>(1, "enemys_data");
  ASSERT_EQ(zh.size(), en.size());
  // A name that is the same in both languages counts as not translated. Only enemy names are
  // checked this way.
  for (std::size_t i = 0; i < zh.size(); ++i) EXPECT_NE(zh[i].name, en[i].name) << i;
}

// ---------------------------------------------------------------- UI text tables

std::vector<std::string> split_lines(const std::string& text) {
  // A text with n line breaks gives n + 1 lines: "a\nb\n" gives "a", "b" and an empty line, and an
  // empty text gives one empty line.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  lines.push_back(text.substr(start));
  return lines;
}

TEST(UiTextTables, SameLinesInBothLanguagesWithTheCodesPlaceholders) {
  const auto zh = split_lines(table_files::ui_text(0));
  const auto en = split_lines(table_files::ui_text(1));
  ASSERT_EQ(zh.size(), en.size());
  ASSERT_GE(zh.size(), 19u);  // the code reads lines 9 to 16 and 18
  for (const auto* lines : {&zh, &en}) {
    for (std::size_t i = 0; i < lines->size(); ++i) {
      // A line break at the end of the file would add an empty last line and fail here.
      EXPECT_FALSE((*lines)[i].empty()) << "line " << i;
      // Lines are split at "\n" only, so a file saved with Windows line endings would keep a "\r"
      // at the end of its lines.
      EXPECT_EQ((*lines)[i].find('\r'), std::string::npos) << "line " << i;
    }
    // These markers must survive translation unchanged, so they are looked for in both languages.
    EXPECT_NE((*lines)[9].find("#all_pain#"), std::string::npos);
    EXPECT_NE((*lines)[10].find("#dps#"), std::string::npos);
  }
}

TEST(UiTextTables, ReadmeListsEveryLine) {
  const auto lines = split_lines(table_files::ui_text(0));
  const std::string readme = table_files::read("text/README.md");
  // Each line needs a table row with its number and exact text. Starting the search with a line
  // break ties it to the beginning of a row, so number 1 cannot match inside row 11.
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_NE(readme.find("\n| " + std::to_string(i) + " | " + lines[i] + " |"), std::string::npos) << "line " << i;
  // Rejects a leftover row after the last line: with 19 lines, the readme must not have a row
  // numbered 19.
  EXPECT_EQ(readme.find("\n| " + std::to_string(lines.size()) + " |"), std::string::npos);
}

TEST(TableFiles, UnknownLanguageAndMissingFileAreErrors) {
  // Only languages 0 and 1 exist, so one value is tried on each side of that range.
  EXPECT_THROW(table_files::defense_table(2, "hero"), std::out_of_range);
  EXPECT_THROW(table_files::ui_text(-1), std::out_of_range);
  // Written as try and catch because the message has to be examined too: it must contain the file
  // name, with the extension added to the table name.
  try {
    table_files::survivor_table("no_such_table");
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no_such_table.json"), std::string::npos) << e.what();
  }
}

}  // namespace
