/*
 * Checks the conversion between date_time and ISO 8601 text in both directions. Tables of accepted
 * and rejected strings fix what the parser takes, and a round trip ties it to the writer. A
 * date_time holds whole seconds and no time zone, so the accepted forms also show what is dropped
 * on reading.
 */
#include "save/date_time.hpp"

#include <gtest/gtest.h>

namespace {

TEST(date_time, default_is_the_minimum_date_time) {
  // A value without arguments is year 1, not year 0, which the parser rejects below.
  EXPECT_EQ(date_time{}.to_iso(), "0001-01-01T00:00:00");
  EXPECT_EQ((date_time{2026, 12, 23, 9, 5, 7}).to_iso(), "2026-12-23T09:05:07");
}

TEST(date_time, reads_iso_8601_forms) {
  struct parse_case {
    const char* text;
    date_time expected;
  };
  // Missing time parts become 0. Fractions are cut off, not rounded: 12.999 stays 12 seconds. An
  // offset is accepted but not applied, so 10:11:12+08:00 remains 10:11:12.
  const parse_case cases[] = {
      {"2026-12-23", {2026, 12, 23, 0, 0, 0}},
      {"2026-12-23T10:00", {2026, 12, 23, 10, 0, 0}},
      {"2026-12-23T10:00:00", {2026, 12, 23, 10, 0, 0}},
      {"2026-12-23T10:11:12.1234567", {2026, 12, 23, 10, 11, 12}},
      {"2026-12-23T10:11:12.999Z", {2026, 12, 23, 10, 11, 12}},
      {"2026-12-23T23:59:59Z", {2026, 12, 23, 23, 59, 59}},
      {"2026-12-23T10:11:12+08:00", {2026, 12, 23, 10, 11, 12}},
      {"2026-12-23T10:11:12-0530", {2026, 12, 23, 10, 11, 12}},
      {"2026-12-23T10:11:12+08", {2026, 12, 23, 10, 11, 12}},
      {"2024-02-29T00:00:00", {2024, 2, 29, 0, 0, 0}},
      {"0001-01-01T00:00:00", {1, 1, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const auto t = date_time::parse_iso(c.text);
    // Must stop the test on failure, since the optional is dereferenced next.
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(*t, c.expected) << c.text;
  }
}

TEST(date_time, rejects_what_is_not_a_date_time) {
  // Besides wrong shapes this covers days that do not exist, such as 29 February in the non-leap
  // year 2025 and 31 April. An offset is checked for range even though its value is not used, and
  // the whole string must be consumed, so one trailing space is enough to fail.
  const char* cases[] = {"",
                         "yesterday",
                         "2026-1-23",
                         "2026/12/23",
                         "2026-13-01",
                         "2026-00-10",
                         "2025-02-29",
                         "2026-04-31",
                         "0000-01-01",
                         "2026-12-23T24:00:00",
                         "2026-12-23T10:60",
                         "2026-12-23T10:00:61",
                         "2026-12-23T10",
                         "2026-12-23T10:00:00.",
                         "2026-12-23T10:00:00+25:00",
                         "2026-12-23T10:00:00 ",
                         "2026-12-23 extra"};
  for (const char* c : cases) EXPECT_EQ(date_time::parse_iso(c), std::nullopt) << c;
}

TEST(date_time, writing_and_reading_back_gives_the_same_value) {
  // Covers both ends of the range, the default and the year 9999, and a leap day in 2000, a
  // century year that is divisible by 400.
  const date_time values[] = {{}, {2026, 12, 23, 10, 11, 12}, {9999, 12, 31, 23, 59, 59}, {2000, 2, 29, 1, 2, 3}};
  for (const auto& v : values) EXPECT_EQ(date_time::parse_iso(v.to_iso()), v) << v.to_iso();
}

}  // namespace
