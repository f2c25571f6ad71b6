// Lookups by position, their errors, and the parsed-table cache.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/arm_textasset.hpp"
#include "data/enemy_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/solider_textasset.hpp"
#include "data/summon_textasset.hpp"
#include "data/survivor_arm_data_textasset.hpp"
#include "data/survivor_enemy_data_textasset.hpp"
#include "data/survivor_player_data_textasset.hpp"
#include "data/survivor_summon_data_textasset.hpp"
#include "data/table_cache.hpp"
#include "data/table_files.hpp"
#include "data/table_lookup.hpp"

namespace {

using namespace game_library;

// Builds a table in which row i has the name "m" plus i and the health 10 * (i + 1), so row 0 is
// m0 with 10 and row 6 is m6 with 70. A test can tell from either value which row it got.
std::string seven_monsters() {
  std::string t = "[";
  for (int i = 0; i < 7; ++i) {
    // The comma goes before every record but the first, since JSON does not allow one after the
    // last.
    if (i > 0) t += ",";
    t += R"({"name": "m)";
    t += std::to_string(i);
    t += R"(", "max_hp": )";
    t += std::to_string(10 * (i + 1));
    t += "}";
  }
  t += "]";
  return t;
}

// Runs f and returns the text of its table_error. If nothing is thrown, the fixed text below makes
// a comparison fail readably. Exceptions of other types pass through and fail the test.
std::string table_error_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const table_error& e) { return e.what(); }
  return "no table_error";
}

// The parsed-table cache is shared by the whole process. Clearing it before each test lets entry
// counts start at 0, and clearing it afterwards leaves nothing behind for other tests.
class TableLookup : public ::testing::Test {
 protected:
  void SetUp() override { table_cache::clear(); }
  void TearDown() override { table_cache::clear(); }
};

TEST_F(TableLookup, RecordsAreFoundByPosition) {
  const std::string t = seven_monsters();
  EXPECT_EQ(table_record<survivor_enemy_data_textasset>(t, 0, "enemy_data").name, "m0");
  EXPECT_EQ(table_record<survivor_enemy_data_textasset>(t, 6, "enemy_data").max_hp, 70);
  // The uncached lookup must find the same row as the cached one.
  EXPECT_EQ(table_record_uncached<survivor_enemy_data_textasset>(t, 3, "enemy_data").name, "m3");
  EXPECT_EQ(parse_table<survivor_enemy_data_textasset>(t, "enemy_data").size(), 7u);
  // An empty array is a valid table with no rows. Only asking it for a row is an error.
  EXPECT_TRUE(parse_table<survivor_enemy_data_textasset>("[]", "enemy_data").empty());
}

TEST_F(TableLookup, MissingRowsNameTheTableAndTheRow) {
  const std::string t = seven_monsters();
  struct missing_case {
    int32_t row;
    const char* message;
  };
  const missing_case cases[] = {
      {7, "table enemy_data: row 7 does not exist (7 rows)"},
      {12, "table enemy_data: row 12 does not exist (7 rows)"},
      {-1, "table enemy_data: row -1 does not exist (7 rows)"},
  };
  // Covers the first position past the end, one further out and a negative one. Cached and
  // uncached lookups must word the error alike.
  for (const auto& c : cases) {
    EXPECT_EQ(table_error_of([&] { table_record<survivor_enemy_data_textasset>(t, c.row, "enemy_data"); }), c.message);
    EXPECT_EQ(table_error_of([&] { table_record_uncached<survivor_enemy_data_textasset>(t, c.row, "enemy_data"); }),
              c.message);
  }
  // With no rows even position 0 is missing, and the message reports a count of 0.
  EXPECT_EQ(table_error_of([] { table_record<enemy_textasset>("[]", 0, "enemys_data"); }),
            "table enemys_data: row 0 does not exist (0 rows)");
}

TEST_F(TableLookup, UnreadableTextsAreBadJson) {
  // The array is cut off after a comma, so the text ends where another record should follow.
  const std::string broken = R"([{"name": "a"},)";
  const std::string message = table_error_of([&] { parse_table<survivor_enemy_data_textasset>(broken, "enemy_data"); });
  // rfind with position 0 tests whether the message starts with this prefix. The rest is the
  // parser's own wording, so it is only required to be there, not compared.
  EXPECT_EQ(message.rfind("table enemy_data: bad JSON: ", 0), 0u) << message;
  EXPECT_GT(message.size(), std::string("table enemy_data: bad JSON: ").size());
  EXPECT_EQ(table_error_of([] {
              parse_table<survivor_enemy_data_textasset>("", "enemy_data");
            }).rfind("table enemy_data: bad JSON: ", 0),
            0u);
  // Valid JSON can still be refused: the top level must be an array, and each element of it an
  // object.
  EXPECT_EQ(table_error_of([] { parse_table<survivor_enemy_data_textasset>(R"({"name": "a"})", "enemy_data"); }),
            "table enemy_data: bad JSON: expected an array of records, got object");
  EXPECT_EQ(table_error_of([] { table_record<survivor_enemy_data_textasset>("[1]", 0, "enemy_data"); }),
            "table enemy_data: row 0: expected an object, got number");
}

TEST_F(TableLookup, BadRowsNameTheRowAndTheField) {
  const std::string t = R"([{"name": "a", "max_hp": 5}, {"name": "b", "max_hp": "lots"}])";
  // Row 0 is requested and is fine, yet the error names row 1. The whole table is parsed before a
  // row is picked, so one bad row blocks every lookup in it.
  EXPECT_EQ(table_error_of([&] { table_record<survivor_enemy_data_textasset>(t, 0, "enemy_data"); }),
            "table enemy_data: row 1: field max_hp: expected an integer, got string");
  try {
    parse_table<survivor_enemy_data_textasset>(t, "enemy_data");
    FAIL();
  } catch (const std::runtime_error& e) {  // a table_error is a runtime_error for the engine's log
    // The cast to a reference throws if the exception is of another type, so this line checks the
    // type as well as the stored table name.
    EXPECT_EQ(dynamic_cast<const table_error&>(e).table_name(), "enemy_data");
  }
}

// Values that feed arithmetic (a magazine multiplied by a talent, a shot interval divided into time,
// a speed into a velocity) are refused with the table, the row and the field.
TEST_F(TableLookup, ValuesOutsideTheirRangeNameTheTableRowAndField) {
  // One bad table: which record type to parse it as, its text, and how the error must begin after
  // the table name.
  struct row {
    const char* table;
    std::string rows;
    const char* error;
  };
  // A valid first row. Placed before a bad one, it shows that the reported row number is that of
  // the bad row and not simply 0.
  const std::string pistol = R"({"attack": 20, "attack_speed": 0.3, "speed": 16, "max_bullet_num": 15})";
  const row rows[] = {
      {"arm_data", "[" + pistol + R"(, {"max_bullet_num": 2147483647}])",
       "row 1: field max_bullet_num: 2147483647 is out of range (1 to 10000)"},
      {"arm_data", "[" + pistol + R"(, {"max_bullet_num": 0}])", "row 1: field max_bullet_num: 0 is out of range"},
      {"arm_data", R"([{"max_bullet_num": -5}])", "row 0: field max_bullet_num: -5 is out of range"},
      {"arm_data", R"([{"attack_speed": 0}])", "row 0: field attack_speed: 0 is out of range (0.01 to 60)"},
      {"arm_data", R"([{"attack_speed": -0.3}])", "row 0: field attack_speed: -0.3 is out of range"},
      {"arm_data", R"([{"speed": 0}])", "row 0: field speed: 0 is out of range"},
      {"arm_data", R"([{"attack": -20}])", "row 0: field attack: -20 is out of range"},
      {"arm_data", R"([{"crit_pro": 1.5}])", "row 0: field crit_pro: 1.5 is out of range (0 to 1)"},
      {"arm_data", R"([{"through_num": -1}])", "row 0: field through_num: -1 is out of range"},
      {"arm_data", R"([{"during_time": 1e30}])", "row 0: field during_time: 1e+30 is out of range"},
      {"enemy_data", R"([{"max_hp": 0}])", "row 0: field max_hp: 0 is out of range"},
      {"enemy_data", R"([{"max_hp": 10}, {"movespeed": -3}])", "row 1: field movespeed: -3 is out of range"},
      {"enemy_data", R"([{"attack_speed": 0}])", "row 0: field attack_speed: 0 is out of range"},
      {"player_data", R"([{"max_hp": -100}])", "row 0: field max_hp: -100 is out of range"},
      {"summon_data", R"([{"attack_speed": 0}])", "row 0: field attack_speed: 0 is out of range"},
      {"summon_data", R"([{"during": -1}])", "row 0: field during: -1 is out of range"},
      // The battle's tables.
      {"arms_data", R"([{"max_bullet_num": 2147483647}])", "row 0: field max_bullet_num: 2147483647 is out of range"},
      {"arms_data", R"([{"attack_speed": 0}])", "row 0: field attack_speed: 0 is out of range"},
      {"arms_data", R"([{"fire_num": -2}])", "row 0: field fire_num: -2 is out of range"},
      {"enemys_data", R"([{"quanzhi": 0}])", "row 0: field quanzhi: 0 is out of range"},
      {"enemys_data", R"([{"max_hp": -1}])", "row 0: field max_hp: -1 is out of range"},
      {"soldiers_data", R"([{"move_speed": 1e9}])", "row 0: field move_speed: 1e+09 is out of range"},
      {"hero", R"([{"remove_legend_fragment": -30}])", "row 0: field remove_legend_fragment: -30 is out of range"},
      {"summon", R"([{"max_hp": 0}])", "row 0: field max_hp: 0 is out of range"},
  };
  for (const auto& r : rows) {
    // Adds the table text to any failure in this pass, since all cases share the same check.
    SCOPED_TRACE(r.rows);
    const std::string table = r.table;
    std::string error;
    // The record type is a template argument and cannot be chosen by a string at run time, hence
    // one branch per table. A case with a name that no branch handles leaves error empty and fails
    // the check at the end of the loop.
    if (table == "arm_data") error = table_error_of([&] { parse_table<survivor_arm_data_textasset>(r.rows, table); });
    if (table == "enemy_data")
      error = table_error_of([&] { parse_table<survivor_enemy_data_textasset>(r.rows, table); });
    if (table == "player_data")
      error = table_error_of([&] { parse_table<survivor_player_data_textasset>(r.rows, table); });
    if (table == "summon_data")
      error = table_error_of([&] { parse_table<survivor_summon_data_textasset>(r.rows, table); });
    if (table == "arms_data") error = table_error_of([&] { parse_table<arm_textasset>(r.rows, table); });
    if (table == "enemys_data") error = table_error_of([&] { parse_table<enemy_textasset>(r.rows, table); });
    if (table == "soldiers_data") error = table_error_of([&] { parse_table<solider_textasset>(r.rows, table); });
    if (table == "hero") error = table_error_of([&] { parse_table<hero_textasset>(r.rows, table); });
    if (table == "summon") error = table_error_of([&] { parse_table<summon_textasset>(r.rows, table); });
    // Only the beginning is compared, so most cases can leave out the allowed range that follows,
    // such as "(1 to 10000)".
    EXPECT_EQ(error.rfind("table " + table + ": " + r.error, 0), 0u) << error;
  }
  // The bounds themselves are fine.
  EXPECT_NO_THROW(
      parse_table<survivor_arm_data_textasset>(R"([{"max_bullet_num": 10000, "crit_pro": 1}])", "arm_data"));
  // Together with the call above, this shows that both ends are allowed: 1 and 10000 for the
  // magazine, 0 and 1 for crit_pro.
  EXPECT_NO_THROW(parse_table<survivor_arm_data_textasset>(R"([{"max_bullet_num": 1, "crit_pro": 0}])", "arm_data"));
}

TEST_F(TableLookup, CacheParsesEachTextOncePerRecordType) {
  const std::string a = seven_monsters();
  const std::string b = R"([{"name": "other"}])";
  // Parsing the whole table and then looking up one row of the same text share one cache entry, so
  // the count stays at 1.
  parse_table<survivor_enemy_data_textasset>(a, "enemy_data");
  table_record<survivor_enemy_data_textasset>(a, 2, "enemy_data");
  EXPECT_EQ(table_cache::entry_count(), 1u);
  EXPECT_EQ(table_record<survivor_enemy_data_textasset>(b, 0, "enemy_data").name, "other");
  // The count goes from 1 to 2 for a second text, and then to 3 when the first text is read as
  // another record type.
  EXPECT_EQ(table_cache::entry_count(), 2u);
  // The same text read as another record type is parsed for that type.
  EXPECT_EQ(table_record<enemy_textasset>(a, 1, "enemys_data").max_hp, 20.0f);
  EXPECT_EQ(table_cache::entry_count(), 3u);
  // Texts are told apart by their whole content, not by their length or where they live.
  std::string a_changed = a;
  // Replaces the "m" of "m4", so the name becomes "x4" and the length stays the same. A cache that
  // compared only lengths would return the old row.
  a_changed[a_changed.find("m4")] = 'x';
  ASSERT_EQ(a_changed.size(), a.size());
  EXPECT_EQ(table_record<survivor_enemy_data_textasset>(a_changed, 4, "enemy_data").name, "x4");
  EXPECT_EQ(table_record<survivor_enemy_data_textasset>(std::string(a), 4, "enemy_data").name, "m4");
}

// The second attempt must throw just like the first, and neither may leave an entry behind.
TEST_F(TableLookup, FailedParsesAreNotCached) {
  EXPECT_THROW(parse_table<survivor_enemy_data_textasset>("[", "enemy_data"), table_error);
  EXPECT_THROW(parse_table<survivor_enemy_data_textasset>("[", "enemy_data"), table_error);
  EXPECT_EQ(table_cache::entry_count(), 0u);
}

TEST_F(TableLookup, CopiesDoNotChangeTheCachedRows) {
  const std::string t = seven_monsters();
  // auto without a reference makes a copy here and for the single record below, so the changes
  // touch only local values. The later lookups must still return m0 and 20.
  auto rows = parse_table<survivor_enemy_data_textasset>(t, "enemy_data");
  rows[0].name = "changed";
  auto record = table_record<survivor_enemy_data_textasset>(t, 1, "enemy_data");
  record.max_hp = -5;
  EXPECT_EQ(table_record<survivor_enemy_data_textasset>(t, 0, "enemy_data").name, "m0");
  EXPECT_EQ(table_record<survivor_enemy_data_textasset>(t, 1, "enemy_data").max_hp, 20);
}

TEST_F(TableLookup, CacheStaysBounded) {
  // Stores more than twice as many different texts as the cache may hold, so the limit is passed
  // repeatedly and not just reached once.
  for (std::size_t i = 0; i < table_cache::max_entries * 2 + 3; ++i) {
    std::string name = "n";
    name += std::to_string(i);
    std::string t = R"([{"name": ")";
    t += name;
    t += R"("}])";
    // The lookup must return the right row even when the cache has to make room, and the limit
    // must hold after every step.
    EXPECT_EQ(table_record<survivor_enemy_data_textasset>(t, 0, "enemy_data").name, name);
    EXPECT_LE(table_cache::entry_count(), table_cache::max_entries);
  }
}

// Both languages use the same table name, so only the text can tell them apart in the cache.
TEST_F(TableLookup, SwitchingLanguageSeesTheOtherTable) {
  const std::string zh = table_files::defense_table(0, "enemys_data");
  const std::string en = table_files::defense_table(1, "enemys_data");
  const auto zh_zombie = table_record<enemy_textasset>(zh, 0, "enemys_data");
  const auto en_zombie = table_record<enemy_textasset>(en, 0, "enemys_data");
  EXPECT_NE(zh_zombie.name, en_zombie.name);
  EXPECT_EQ(zh_zombie.max_hp, en_zombie.max_hp);
  // Asks for the Chinese row again after the English table was loaded, to show that the second
  // table did not replace the first.
  EXPECT_EQ(table_record<enemy_textasset>(zh, 0, "enemys_data").name, zh_zombie.name);
  // The whole record is compared, so the cached and uncached paths must agree in more than the
  // name.
  EXPECT_EQ(table_record_uncached<enemy_textasset>(en, 9, "enemys_data"),
            table_record<enemy_textasset>(en, 9, "enemys_data"));
}

}  // namespace
