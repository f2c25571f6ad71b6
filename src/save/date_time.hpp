#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

// A calendar date and wall-clock time as the save files keep it (no time zone, whole seconds).
// The default is the minimum date-time: year 1, January 1, 00:00:00.
struct date_time {
  int32_t year = 1;    // 1..9999
  int32_t month = 1;   // 1..12
  int32_t day = 1;     // 1..days of the month
  int32_t hour = 0;    // 0..23
  int32_t minute = 0;  // 0..59
  int32_t second = 0;  // 0..59

  auto operator<=>(const date_time&) const = default;

  // Whether this is a real calendar date and time of day.
  bool valid() const;

  bool same_day(const date_time& o) const { return year == o.year && month == o.month && day == o.day; }

  // "YYYY-MM-DDTHH:MM:SS", e.g. "0001-01-01T00:00:00".
  std::string to_iso() const;

  // Any ISO 8601 date or date-time: "2026-12-23", "2026-12-23T10:00", "2026-12-23T10:00:00",
  // with fractional seconds (dropped), with "Z" or an offset ("+08:00", "-0530", "+08"). The wall-clock
  // time is kept as written; the offset is checked and dropped. None for anything else or an
  // impossible date (month 13, February 30, hour 24).
  static std::optional<date_time> parse_iso(const std::string& s);

  // The local date and time now.
  static date_time now_local();

  static int32_t days_in_month(int32_t year, int32_t month);
};
