/*
 * Turns a date-time into ISO 8601 text and back, and reads the local clock. Parsing runs through
 * small helpers that share one cursor, `pos`: each moves it past what it accepts, so their order
 * in the conditions is the grammar. The helpers check the shape; valid() checks the ranges of date
 * and time once the whole text is used up.
 */
#include "save/date_time.hpp"

#include <cstdio>
#include <ctime>

namespace {

// Reads exactly `digits` decimal digits at `pos`.
bool take_number(const std::string& s, std::size_t& pos, int digits, int32_t& out) {
  // A field cut short by the end of the text fails before any index is read. `pos` and `out`
  // change only on success.
  if (pos + static_cast<std::size_t>(digits) > s.size()) return false;
  int32_t v = 0;
  for (int i = 0; i < digits; ++i) {
    const char c = s[pos + static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  pos += static_cast<std::size_t>(digits);
  out = v;
  return true;
}

bool take_char(const std::string& s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

bool take_fraction(const std::string& s, std::size_t& pos) {
  // No separator means no fraction, which passes. After a separator at least one digit must
  // follow: "10:00:00.25" passes, "10:00:00." does not.
  if (!take_char(s, pos, '.') && !take_char(s, pos, ',')) return true;
  const std::size_t start = pos;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
  return pos > start;
}

bool take_time(const std::string& s, std::size_t& pos, date_time& t) {
  if (!take_number(s, pos, 2, t.hour) || !take_char(s, pos, ':') || !take_number(s, pos, 2, t.minute)) return false;
  if (take_char(s, pos, ':')) {
    if (!take_number(s, pos, 2, t.second)) return false;
    return take_fraction(s, pos);
  }
  return true;
}

// "Z", "+HH", "+HHMM" or "+HH:MM" (or '-'), or nothing.
bool take_zone(const std::string& s, std::size_t& pos) {
  if (take_char(s, pos, 'Z') || take_char(s, pos, 'z')) return true;
  if (!take_char(s, pos, '+') && !take_char(s, pos, '-')) return true;
  int32_t hh = 0;
  int32_t mm = 0;
  if (!take_number(s, pos, 2, hh)) return false;
  // "+08" ends here with no minutes. Anything left must be minutes, the colon being optional, so
  // "+0530" and "+05:30" pass and "+08:" fails.
  if (pos < s.size()) {
    take_char(s, pos, ':');
    if (!take_number(s, pos, 2, mm)) return false;
  }
  return hh <= 23 && mm <= 59;
}

}  // namespace

bool date_time::valid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month) &&
         hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

int32_t date_time::days_in_month(int32_t year, int32_t month) {
  static constexpr int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // February 1900 has 28 days (divisible by 100, not by 400); February 2000 has 29.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

std::string date_time::to_iso() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(year), static_cast<int>(month),
                static_cast<int>(day), static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second));
  return buf;
}

std::optional<date_time> date_time::parse_iso(const std::string& s) {
  date_time t{};
  std::size_t pos = 0;
  if (!take_number(s, pos, 4, t.year) || !take_char(s, pos, '-') || !take_number(s, pos, 2, t.month) ||
      !take_char(s, pos, '-') || !take_number(s, pos, 2, t.day))
    return std::nullopt;
  if (take_char(s, pos, 'T') || take_char(s, pos, 't')) {
    if (!take_time(s, pos, t) || !take_zone(s, pos)) return std::nullopt;
  }
  // Leftover text fails the parse: "2026-12-23 10:00" stops at the space.
  if (pos != s.size() || !t.valid()) return std::nullopt;
  return t;
}

date_time date_time::now_local() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}
