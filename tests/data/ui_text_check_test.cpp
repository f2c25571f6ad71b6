// The check of the UI text tables: bytes, lines, and both languages alike.
#include <gtest/gtest.h>

#include <string>

#include "data/table_error.hpp"
#include "data/table_files.hpp"
#include "data/ui_text_check.hpp"

namespace {

using game_library::table_error;
using game_library::ui_text_check;

// Joins n copies of each with newlines between them and none at the end, so n is exactly the
// number of lines the table should report. With an empty entry, lines(19, "") is 18 newlines,
// which still stand for 19 entries.
std::string lines(int n, const std::string& each = "开始游戏") {
  std::string t;
  for (int i = 0; i < n; ++i) t += (i ? "\n" : "") + each;
  return t;
}

// Turns the outcome of a check into a string: the message of the table_error, or an empty string
// when nothing was thrown. Any other exception passes through and fails the test.
std::string error_of(const std::string& text) {
  try {
    ui_text_check::check("text/zh.txt", text);
  } catch (const table_error& e) { return e.what(); }
  return "";
}

TEST(ui_text_check, utf8_sequences) {
  struct row {
    std::string bytes;
    bool valid;
  };
  const row rows[] = {
      {"Survival", true},
      {"生存模式", true},
      {"\xf0\x9f\x8e\xae", true},  // a four-byte emoji
      {"\xff", false},
      {"\xc3", false},
      {"\xc0\xaf", false},  // cut short, overlong
      {"\xe0\x80\xaf", false},
      {"\xed\xa0\x80", false},  // overlong, a surrogate
      {"\xf4\x90\x80\x80", false},
      {"\xe7\x94", false},
      {"a\x80", false},  // past U+10FFFF, cut, stray
  };
  for (const auto& r : rows) EXPECT_EQ(ui_text_check::valid_utf8(r.bytes), r.valid) << r.bytes;
}

TEST(ui_text_check, a_damaged_table_is_reported_with_its_file_and_line) {
  EXPECT_EQ(error_of(lines(63)), "");
  EXPECT_EQ(error_of(lines(19, "")), "") << "empty entries are entries";
  EXPECT_EQ(error_of(lines(5)), "table text/zh.txt: 5 lines; the game reads lines 0 to 18");
  EXPECT_EQ(error_of(lines(30) + "\n\xe7\x94\n" + lines(30)), "table text/zh.txt: line 30: not valid UTF-8");
  // The "c" stands in its own literal because a hex escape takes every hex digit after it: "\x07c"
  // would be the single byte 0x7c, not a control byte followed by a letter.
  EXPECT_EQ(error_of(lines(20) + "\nab\x07" + "c"), "table text/zh.txt: line 20: control byte 7");
  EXPECT_EQ(error_of(lines(20, "a\tb\r")), "") << "tabs and carriage returns are text";
  try {
    ui_text_check::check_same_lines("text/zh.txt", lines(63), "text/en.txt", lines(40));
    FAIL() << "a short English table passed";
  } catch (const table_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "table text/en.txt: 40 lines, text/zh.txt has 63: both languages hold the same lines");
  }
}

TEST(ui_text_check, the_shipped_tables_pass) {
  using game_library::table_files;
  EXPECT_NO_THROW(ui_text_check::check("text/zh.txt", table_files::ui_text(0)));
  EXPECT_NO_THROW(ui_text_check::check("text/en.txt", table_files::ui_text(1)));
  EXPECT_NO_THROW(
      ui_text_check::check_same_lines("text/zh.txt", table_files::ui_text(0), "text/en.txt", table_files::ui_text(1)));
}

}  // namespace
