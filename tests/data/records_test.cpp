// The records' JSON reading and writing, their defaults, buffs and the small helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "data/arm_textasset.hpp"
#include "data/base_class.hpp"
#include "data/buff.hpp"
#include "data/building_textasset.hpp"
#include "data/enemy_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/my_create_function.hpp"
#include "data/soldiers_deskill.hpp"
#include "data/solider_textasset.hpp"
#include "data/summon_textasset.hpp"
#include "data/survivor_arm_data_textasset.hpp"
#include "data/survivor_deskill.hpp"
#include "data/survivor_enemy_data_textasset.hpp"
#include "data/survivor_enemy_zengyi.hpp"
#include "data/survivor_player_data_textasset.hpp"
#include "data/survivor_summon_data_textasset.hpp"
#include "data/survivor_summon_zengyi.hpp"
#include "data/table_files.hpp"
#include "data/table_lookup.hpp"
#include "data/zengyi.hpp"

namespace {

using namespace game_library;
using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// Parses with ordered_json so that the keys keep the order of the text, which the soldier map test
// relies on. The record is converted without the table lookup, so a bad value arrives as the bare
// field message.
template <class T>
T read(const std::string& text) {
  return ojson::parse(text).get<T>();
}

// Gives back the text of the exception f throws, or an empty string when it throws nothing. A bad
// value that is accepted by mistake therefore fails the comparison with its expected message.
std::string message_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) { return e.what(); }
  return "";
}

TEST(ArmTextasset, MissingTimerAndCritTakeTheirDefaults) {
  const arm_textasset fresh;
  EXPECT_EQ(fresh.arm_timer, 999.0f);
  EXPECT_EQ(fresh.crit, 1.5f);
  // The row sets some fields and leaves out arm_timer and crit, so this shows that reading the
  // other keys does not reset those two to zero.
  const auto row = read<arm_textasset>(R"({"id": 3, "name": "x", "attack": 12, "crit_pro": 0.2})");
  EXPECT_EQ(row.arm_timer, 999.0f);
  EXPECT_EQ(row.crit, 1.5f);
  EXPECT_EQ(row.attack, 12.0f);
  EXPECT_EQ(row.crit_pro, 0.2f);
  EXPECT_EQ(row.id, 3);
  // A timer of 0 that is present in the row is kept: the default depends on the key being absent,
  // not on the value being zero.
  const auto given = read<arm_textasset>(R"({"arm_timer": 0, "crit": 2.5})");
  EXPECT_EQ(given.arm_timer, 0.0f);
  EXPECT_EQ(given.crit, 2.5f);
}

TEST(ArmTextasset, TableRowWithoutTimerOrCritGets999And15) {
  const std::string table = R"([{"id": 0, "name": "a"}, {"id": 1, "name": "b", "crit": 3}])";
  // The same defaults must hold when a row is fetched through the table lookup, and a crit given
  // in one row must not leak into the other.
  const auto a = table_record<arm_textasset>(table, 0, "arms_data");
  const auto b = table_record<arm_textasset>(table, 1, "arms_data");
  EXPECT_EQ(a.arm_timer, 999.0f);
  EXPECT_EQ(a.crit, 1.5f);
  EXPECT_EQ(b.arm_timer, 999.0f);
  EXPECT_EQ(b.crit, 3.0f);
}

// Every record read from an empty object (or with every key null) equals a default-constructed one,
// and every record read back from its own JSON equals itself.
template <class T>
class RecordJson : public ::testing::Test {};

using record_types =
    ::testing::Types<base_class, skill, hero_textasset, enemy_textasset, solider_textasset, summon_textasset,
                     building_textasset, arm_textasset, soldiers_deskill, survivor_deskill,
                     survivor_player_data_textasset, survivor_enemy_data_textasset, survivor_arm_data_textasset,
                     survivor_summon_data_textasset, zengyi, survivor_enemy_zengyi, survivor_summon_zengyi>;
// Runs the typed tests below once for each record in record_types, so a new record is covered by
// adding it to that list.
TYPED_TEST_SUITE(RecordJson, record_types);

TYPED_TEST(RecordJson, AbsentOrNullKeysKeepDefaults) {
  EXPECT_EQ(read<TypeParam>("{}"), TypeParam{});
  // Writing a default record gives the names of its fields, so the null test follows the record
  // when a field is added and needs no list of its own.
  const ojson defaults = TypeParam{};
  ojson all_null = ojson::object();
  for (const auto& [key, value] : defaults.items()) all_null[key] = nullptr;
  // A record that wrote no keys would turn the null check into a second test of the empty object.
  ASSERT_FALSE(all_null.empty());
  EXPECT_EQ(all_null.get<TypeParam>(), TypeParam{});
  // Unknown keys are ignored.
  EXPECT_EQ(read<TypeParam>(R"({"not_a_field": 7})"), TypeParam{});
}

// An array or a bare number must be refused; reading it as a record full of defaults would hide a
// broken table.
TYPED_TEST(RecordJson, NotAnObjectIsAnError) {
  EXPECT_THROW(read<TypeParam>("[1, 2]"), std::invalid_argument);
  EXPECT_THROW(read<TypeParam>("5"), std::invalid_argument);
}

// Records with every field changed from its default survive a write and a read, in both JSON types.
template <class T>
T changed_record() {
  // Starts from the defaults and overwrites the fields one by one. A nested record is filled by a
  // call of this same function, with a count of its own that starts at 1 again.
  T r{};
  int n = 1;
  // visit hands over each field by reference along with its key, and the type of the field picks
  // the value. The third field becomes 21 as an integer, 0.3 as a float and 字段3 as a string; an
  // enum takes its last value.
  T::visit(r, [&n](const char*, auto& field) {
    using F = std::decay_t<decltype(field)>;
    // if constexpr is needed here: the lambda is compiled once for each field type, and with a
    // plain if the assignments meant for other types would not compile.
    if constexpr (std::is_same_v<F, int32_t>) field = n * 7;
    else if constexpr (std::is_same_v<F, float>) field = static_cast<float>(n) * 0.1f;
    else if constexpr (std::is_same_v<F, bool>) field = true;
    else if constexpr (std::is_same_v<F, std::string>) field = "字段" + std::to_string(n);
    else if constexpr (std::is_enum_v<F>) field = static_cast<F>(enum_info<F>::count - 1);
    else if constexpr (std::is_same_v<F, std::vector<int32_t>>) field = {n, -n, 0};
    else if constexpr (std::is_same_v<F, std::vector<std::string>>) field = {"a", "", "c"};
    else if constexpr (std::is_same_v<F, ordered_int_map>) field = ordered_int_map{{20, n}, {3, 1}};
    else field = changed_record<F>();
    // Counting up gives numbers and strings a different value in each field, so two such fields
    // swapped between writing and reading show up as a difference.
    ++n;
  });
  return r;
}

TYPED_TEST(RecordJson, RoundTripKeepsEveryField) {
  const TypeParam r = changed_record<TypeParam>();
  // If nothing had been changed, the round trip would pass even when the fields were never
  // written, because absent keys read as defaults.
  ASSERT_NE(r, TypeParam{});
  // First straight through ordered_json, then through text and plain json, which sorts its keys.
  // The map with the keys 20 and 3 keeps its order there too, since "20" comes before "3" as text.
  EXPECT_EQ(ojson(r).template get<TypeParam>(), r);
  EXPECT_EQ(json::parse(json(r).dump()).template get<TypeParam>(), r);
}

TEST(RecordJson, ZengyiFieldsInTheirOrder) {
  // ordered_json lists keys in the order they were written, so this fixes the order of the fields
  // themselves. Plain json would list them alphabetically and hide a change.
  const ojson z = zengyi{};
  std::vector<std::string> keys;
  for (const auto& [key, value] : z.items()) keys.push_back(key);
  const std::vector<std::string> expected{"attack",
                                          "attack_value",
                                          "attack_speed",
                                          "hp",
                                          "hp_value",
                                          "move_speed",
                                          "crit",
                                          "crit_pro",
                                          "through_num",
                                          "heavy_weapons_bullet_add_value",
                                          "special_weapons_bullet_add_value",
                                          "light_weapons_bullet_add_value",
                                          "heavy_weapons_bullet_add",
                                          "special_weapons_bullet_add",
                                          "light_weapons_bullet_add",
                                          "bullet_move_speed",
                                          "change_bullet_speed",
                                          "change_bullet_speed_value",
                                          "stability",
                                          "get_blood",
                                          "fire_num",
                                          "recovery",
                                          "recovery_value",
                                          "bullet_size"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(ojson(survivor_enemy_zengyi{}).dump(), R"({"attack":0.0,"hp":0.0})");
  // attack_speed stands before attack here, so the expected text is the order of the fields and
  // not the alphabet.
  EXPECT_EQ(ojson(survivor_summon_zengyi{}).dump(), R"({"attack_speed":0.0,"attack":0.0,"during":0.0})");
}

// A float widened to double would print 0.1f as 0.10000000149011612, so the writer has to look for
// the shortest decimal that still names the same float.
TEST(RecordJson, FloatsAreWrittenAsTheirShortestDecimal) {
  survivor_summon_data_textasset s;
  s.attack = 0.1f;
  s.during = 720;
  // The keys come out alphabetically because this one goes through plain json, unlike the tests of
  // field order.
  EXPECT_EQ(json(s).dump(), R"({"attack":0.1,"attack_speed":0.0,"during":720.0,"name":""})");
}

TEST(RecordJson, WrongValuesNameTheField) {
  struct bad_case {
    const char* row;
    const char* message;
  };
  // Covers wrong types, a fraction, a number beyond the int32_t limit of 2147483647, and enum
  // numbers just past the end and just below zero. true is not taken as the integer 1.
  const bad_case cases[] = {
      {R"({"max_hp": "many"})", "field max_hp: expected a number, got string"},
      {R"({"reward_money": 12.5})", "field reward_money: expected an integer, got 12.5"},
      {R"({"reward_money": 3000000000})", "field reward_money: integer out of range"},
      {R"({"enemy_type": 2})", "field enemy_type: 2 is not a value of enemy_type"},
      {R"({"race": -1})", "field race: -1 is not a value of race"},
      {R"({"name": 5})", "field name: expected a string, got number"},
      {R"({"arm_id": true})", "field arm_id: expected an integer, got boolean"},
  };
  for (const auto& c : cases) EXPECT_EQ(message_of([&] { read<enemy_textasset>(c.row); }), c.message) << c.row;
  EXPECT_EQ(message_of([&] { read<arm_textasset>(R"({"max_through": 1})"); }),
            "field max_through: expected true or false, got number");
  EXPECT_EQ(message_of([&] { read<arm_textasset>(R"({"small_arm_type": 4})"); }),
            "field small_arm_type: 4 is not a value of small_arm_type");
  // An error inside a list carries its position counted from 0, so the second element is
  // use_arm[1].
  EXPECT_EQ(message_of([&] { read<solider_textasset>(R"({"use_arm": [1, "x"]})"); }),
            "field use_arm[1]: expected an integer, got string");
  // An error inside a nested record is reported with both names joined by a dot, which tells
  // skill_2's cd from the cd of another skill.
  EXPECT_EQ(message_of([&] { read<hero_textasset>(R"({"skill_2": {"cd": "soon"}})"); }),
            "field skill_2.cd: expected a number, got string");
  EXPECT_EQ(message_of([&] { read<hero_textasset>(R"({"skill_1": [1]})"); }),
            "field skill_1: expected an object, got array");
  EXPECT_EQ(message_of([&] { read<hero_textasset>(R"({"add_solider": {"x1": 2}})"); }),
            "field add_solider: key \"x1\" is not a decimal integer");
  // "01" would convert to 1 but is refused all the same: otherwise "1" and "01" could stand in one
  // object as two keys for the same integer.
  EXPECT_EQ(message_of([&] { read<hero_textasset>(R"({"add_solider": {"01": 2}})"); }),
            "field add_solider: key \"01\" is not a decimal integer");
  EXPECT_EQ(message_of([&] { read<hero_textasset>(R"({"add_solider": [1, 2]})"); }),
            "field add_solider: expected an object of integer keys, got array");
}

TEST(RecordJson, IntegralFloatsAreAcceptedForIntegers) {
  // 100.0 has no fraction and fits, so it counts as an integer, while 12.5 is refused in the test
  // above. The other way round, a whole number is fine for a float field.
  EXPECT_EQ(read<enemy_textasset>(R"({"reward_money": 100.0})").reward_money, 100);
  EXPECT_EQ(read<enemy_textasset>(R"({"max_hp": 100})").max_hp, 100.0f);
}

TEST(RecordJson, SoldierMapKeepsTheTablesOrder) {
  // A map sorted by number would give 2, 7, 16; the expected pairs keep 16 in front, as in the
  // text.
  const auto h = read<hero_textasset>(R"({"add_solider": {"16": 10, "2": 2, "7": 4}})");
  std::vector<std::pair<int32_t, int32_t>> pairs(h.add_solider.begin(), h.add_solider.end());
  EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{16, 10}, {2, 2}, {7, 4}}));
  EXPECT_EQ(h.add_solider.at(7), 4);
  EXPECT_TRUE(h.add_solider.contains(2));
  EXPECT_FALSE(h.add_solider.contains(3));
  // Looking up a missing key throws and does not insert it with a zero.
  EXPECT_THROW(h.add_solider.at(3), std::out_of_range);
  // Written back in the same order.
  EXPECT_EQ(ojson(h)["add_solider"].dump(), R"({"16":10,"2":2,"7":4})");
}

TEST(OrderedIntMap, ReplacingAKeyKeepsItsPlace) {
  ordered_int_map m{{5, 1}, {1, 2}};
  // Key 5 is already there, so its value changes from 1 to 9 and it stays first. Key 0 is new and
  // goes to the end, although it is the smallest.
  m.insert_or_assign(5, 9);
  m.insert_or_assign(0, 3);
  std::vector<std::pair<int32_t, int32_t>> pairs(m.begin(), m.end());
  EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{5, 9}, {1, 2}, {0, 3}}));
  EXPECT_EQ(m.size(), 3u);
}

TEST(Buff, IdOneIsExplosiveEveryOtherIdIsBerserk) {
  struct buff_case {
    int32_t id;
    const char* name;
    float max_during_time;
  };
  // Ids on both sides of 1, a negative one and a large one show that the other kind is a fallback
  // and that no id is refused.
  const buff_case cases[] = {
      {0, "狂暴子弹", 150}, {1, "爆烈子弹", 250}, {2, "狂暴子弹", 150}, {-1, "狂暴子弹", 150}, {17, "狂暴子弹", 150}};
  for (const auto& c : cases) {
    const buff b(c.id);
    EXPECT_EQ(b.id, c.id);
    EXPECT_EQ(b.name, c.name) << c.id;
    EXPECT_EQ(b.max_during_time, c.max_during_time) << c.id;
    EXPECT_EQ(b.now_during_time, 0) << c.id;
  }
}

TEST(VectorRotate, TurnsCounterClockwiseByDegrees) {
  struct rotate_case {
    platform::vec2 in;
    float angle;
    platform::vec2 out;
  };
  // The sine and cosine of 45 degrees, so turning (1, 0) by 45 gives (h, h).
  const float h = std::sqrt(0.5f);
  // Positive angles turn from the x axis towards the y axis. By -90 a vector (x, y) becomes (y,
  // -x), which takes (3, 4) to (4, -3); by 30, (0, -2) becomes (2 x sin 30, -2 x cos 30), that is
  // (1, -1.732).
  const rotate_case cases[] = {
      {{1, 0}, 90, {0, 1}},   {{1, 0}, -90, {0, -1}},    {{0, 1}, 90, {-1, 0}},
      {{1, 0}, 180, {-1, 0}}, {{1, 0}, 360, {1, 0}},     {{2, 3}, 0, {2, 3}},
      {{1, 0}, 45, {h, h}},   {{1, 1}, -45, {2 * h, 0}}, {{0, -2}, 30, {1, -std::sqrt(3.0f)}},
      {{3, 4}, -90, {4, -3}}, {{0, 0}, 73, {0, 0}},
  };
  for (const auto& c : cases) {
    const auto r = my_create_function::vector_rotate(c.in, c.angle);
    // Compared with a tolerance because a right angle in radians is not exact in a float, so a
    // component that should be 0 may come out as a tiny number.
    EXPECT_NEAR(r.x, c.out.x, 1e-5f) << c.in.x << "," << c.in.y << " by " << c.angle;
    EXPECT_NEAR(r.y, c.out.y, 1e-5f) << c.in.x << "," << c.in.y << " by " << c.angle;
  }
}

TEST(VectorRotate, KeepsTheLength) {
  // Covers up to two full turns both ways. The step of 37.5 is exact in binary, so the angles
  // gather no error as they add up; the last one tested is 705.
  for (float angle = -720; angle <= 720; angle += 37.5f) {
    const auto r = my_create_function::vector_rotate({3, -4}, angle);
    EXPECT_NEAR(r.magnitude(), 5.0f, 1e-4f) << angle;
  }
}

TEST(SmallButtonString, SplitsFourToSixCharacters) {
  struct split_case {
    const char* in;
    const char* out;
  };
  // Four to six characters are cut in two with the longer half first: five become 3 + 2. Shorter
  // and longer labels stay whole. Characters are counted, not bytes: ab盾cd has five characters but
  // seven bytes in UTF-8, and it breaks after the third character.
  const split_case cases[] = {
      {"一二三四五六", "一二三\n四五六"},
      {"一二三四五", "一二三\n四五"},
      {"一二三四", "一二\n三四"},
      {"一二三", "一二三"},
      {"一二三四五六七", "一二三四五六七"},
      {"abcdef", "abc\ndef"},
      {"ab盾cd", "ab盾\ncd"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(my_create_function::process_small_button_string(c.in), c.out) << c.in;
}

TEST(SmallButtonString, EnglishBreaksOnlyAtTheSpaceNearestTheMiddle) {
  struct split_case {
    const char* in;
    const char* out;
  };
  // Hold the Line has 13 characters with spaces at 4 and 8; its middle lies at 6.5, so the space
  // at 8 is the nearer one and becomes the break.
  const split_case cases[] = {
      {"Thrift", "Thrift"},      // one word stays whole (the text shrinks instead)
      {"Barracks", "Barracks"},  // eight letters: the Chinese rule would not cut it, nor does this one
      {"Shield Wall", "Shield\nWall"},
      {"Hold the Line", "Hold the\nLine"},  // the space nearest the middle
      {"Harold's Projection", "Harold's\nProjection"},
      {"Ammo Belt", "Ammo\nBelt"},
      {" Lead", " Lead"},            // a space at an end is no place to break
      {"Two\nLines", "Two\nLines"},  // a label broken already is left as it is
      {"一二三四", "一二三四"},      // in English a Chinese label is not cut either
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(my_create_function::process_small_button_string(c.in, true), c.out) << c.in;
}

// Every label of the English tables that the small buttons show: a line break only where a space was.
TEST(SmallButtonString, NoEnglishLabelIsBrokenInsideAWord) {
  std::vector<std::string> labels;
  for (const auto& h : hero_textasset::get_hero_list(table_files::defense_table(1, "hero"))) {
    // The list holds pointers so that the three names are copied once, into labels, and not a
    // first time into the list.
    for (const std::string* n : {&h.skill1_name, &h.skill2_name, &h.skill3_name}) labels.push_back(*n);
    for (const auto& n : h.update_item_name) labels.push_back(n);
  }
  for (const auto& b : parse_table<building_textasset>(table_files::defense_table(1, "building"), "building"))
    labels.push_back(b.name);
  for (const auto& k : parse_table<solider_textasset>(table_files::defense_table(1, "soldiers_data"), "soldiers_data"))
    labels.push_back(k.name);
  // Guards against tables that yield few or no labels, with which the loop below would prove next
  // to nothing.
  ASSERT_GT(labels.size(), 40u);
  for (const std::string& label : labels) {
    const std::string shown = my_create_function::process_small_button_string(label, true);
    // A break replaces a space, one byte for one byte, so the length must not change. It also has
    // to stop here on a difference, since the loop below reads both strings with the same index.
    ASSERT_EQ(shown.size(), label.size()) << label;
    for (size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == label[i]) continue;
      EXPECT_TRUE(shown[i] == '\n' && label[i] == ' ') << "'" << label << "' became '" << shown << "'";
    }
  }
}

TEST(RecordLists, TalentListsParseTheirTables) {
  const auto survivor_talents = survivor_deskill::get_deskill_list(table_files::survivor_table("deskill"));
  // The exact count is asserted first because the last row is indexed right after it.
  ASSERT_EQ(survivor_talents.size(), 49u);
  EXPECT_EQ(survivor_talents[48].id, 48);
  const auto soldier_talents =
      soldiers_deskill::get_soldiers_deskill_list(table_files::defense_table(1, "soldiers_deskill"));
  ASSERT_EQ(soldier_talents.size(), 24u);
  const auto heroes = hero_textasset::get_hero_list(table_files::defense_table(0, "hero"));
  ASSERT_GE(heroes.size(), 4u);
  EXPECT_EQ(heroes[3].id, 3);
  // Text that is not valid JSON reaches the caller of a list function as table_error and not as
  // the JSON library's own exception.
  EXPECT_THROW(hero_textasset::get_hero_list("{"), table_error);
}

}  // namespace
