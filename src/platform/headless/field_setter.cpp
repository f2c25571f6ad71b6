/*
 * Writes one text value into one field, found while an object reflects its members. The path is
 * split on construction; enter() goes down through records and lists whose names match, and mine()
 * picks the field once the last segment is reached. The first match sets found, and later fields
 * are then passed over. A rejected value leaves its field unchanged and a message in error, so a
 * caller looks at found first and then at error; a malformed path throws from the constructor.
 */
#include "platform/headless/field_setter.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace platform {

// "slots[3].name" becomes slots, 3, name, and "grid[1][2]" becomes grid, 1, 2. An index stays text
// and is later compared with reflected names like any other segment.
std::vector<std::string> field_setter::split_path(const std::string& path) {
  std::vector<std::string> s;
  std::string cur;
  auto bad = [&] { throw std::invalid_argument("'" + path + "' is not a field path (name, name.field, name[3])"); };
  for (size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == '.') {
      // A dot must follow a name or a closing bracket, so ".a" and "a..b" are refused. The
      // s.empty() test comes first and keeps path[i - 1] from being read at i = 0.
      if (cur.empty() && (s.empty() || path[i - 1] != ']')) bad();
      if (!cur.empty()) s.push_back(cur);
      cur.clear();
    } else if (c == '[') {
      if (!cur.empty()) s.push_back(cur);
      else if (s.empty() || path[i - 1] != ']') bad();
      cur.clear();
      size_t close = path.find(']', i);
      if (close == std::string::npos || close == i + 1) bad();
      std::string index = path.substr(i + 1, close - i - 1);
      for (char d : index)
        if (d < '0' || d > '9') bad();
      s.push_back(index);
      // Jumps to the closing bracket, so a ']' met by the loop itself has no opening one.
      i = close;
    } else if (c == ']') {
      bad();
    } else {
      cur += c;
    }
  }
  // Stores the last name. With none pending, an empty path or a trailing dot is an error, while a
  // closing bracket is a valid end.
  if (!cur.empty()) s.push_back(cur);
  else if (s.empty() || path.back() == '.') bad();
  return s;
}

field_setter::field_setter(const std::string& path, std::string value)
    : segments_(split_path(path)), path_(path), value_(std::move(value)) {}

bool field_setter::mine(const char* n) {
  if (found || depth_ + 1 != segments_.size() || segments_[depth_] != n) return false;
  // Set even when the field is read-only, so the caller reports that reason and not an unknown
  // field.
  found = true;
  if (read_only()) {
    error = "'" + path_ + "' is shown only and cannot be set";
    return false;
  }
  return true;
}

// True means the name matched and depth_ now points at the next segment. A path that ends on the
// record or list itself counts as found but is an error, since only its parts take a value.
bool field_setter::enter(const char* n, kind k) {
  if (found || depth_ >= segments_.size() || segments_[depth_] != n) return false;
  if (depth_ + 1 == segments_.size()) {
    found = true;
    error = "'" + path_ + "' is a " +
            (k == kind::record ? "record: set one of its fields (" + path_ + ".FIELD)"
                               : "list: set one of its elements (" + path_ + "[N])");
    return false;
  }
  ++depth_;
  return true;
}

namespace {

std::string range_text(const field_range& r) {
  std::ostringstream s;
  s << r.min << " to " << r.max;
  return s.str();
}

template <class T>
const char* type_text() {
  if constexpr (std::is_same_v<T, float>) return "a 32-bit float";
  else if constexpr (std::is_same_v<T, double>) return "a 64-bit float";
  else if constexpr (std::is_same_v<T, int32_t>) return "a 32-bit whole number";
  else return "an unsigned 32-bit whole number";
}

}  // namespace

// Parses into x and assigns v only after the last check, so a refused value never reaches the
// field.
template <class T>
void field_setter::number(const char* n, T& v, const field_range* r) {
  if (!mine(n)) return;
  const char* first = value_.data();
  const char* last = first + value_.size();
  T x{};
  std::from_chars_result res;
  if constexpr (std::is_floating_point_v<T>) {
    // Read as a double even for a float, so 1e39 is reported as outside a 32-bit float before the
    // narrowing cast.
    double d = 0;
    res = std::from_chars(first, last, d);
    // from_chars accepts "inf" and "nan" as valid input, so they need their own refusal.
    if (res.ptr == last && res.ec == std::errc() && !std::isfinite(d)) {
      error = "'" + value_ + "' is not a finite number (" + path_ + ")";
      return;
    }
    if (res.ptr == last && (res.ec == std::errc::result_out_of_range ||
                            (res.ec == std::errc() && std::fabs(d) > double(std::numeric_limits<T>::max())))) {
      error = "'" + value_ + "' is outside the values of " + type_text<T>() + " (" + path_ + ")";
      return;
    }
    x = static_cast<T>(d);
  } else {
    res = std::from_chars(first, last, x);
    if (res.ec == std::errc::result_out_of_range && res.ptr == last) {
      error = "'" + value_ + "' is outside the values of " + type_text<T>() + " (" + path_ + ")";
      return;
    }
  }
  // Leftover characters fail here: "12abc" stops before last. So does a minus sign for an unsigned
  // field, which from_chars does not accept.
  if (res.ec != std::errc() || res.ptr != last || value_.empty()) {
    error = "'" + value_ + "' is not " + (std::is_floating_point_v<T> ? "a number" : "a whole number") + " (" + path_ +
            " is " + type_text<T>() + ")";
    return;
  }
  // Both bounds are allowed values.
  if (r && (static_cast<double>(x) < r->min || static_cast<double>(x) > r->max)) {
    error = "'" + value_ + "' is outside " + range_text(*r) + ", the values " + path_ + " can hold";
    return;
  }
  v = x;
}

void field_setter::value(const char* n, int32_t& v, const field_range* r) { number(n, v, r); }
void field_setter::value(const char* n, uint32_t& v, const field_range* r) { number(n, v, r); }
void field_setter::value(const char* n, float& v, const field_range* r) { number(n, v, r); }
void field_setter::value(const char* n, double& v, const field_range* r) { number(n, v, r); }

void field_setter::value(const char* n, bool& v) {
  if (!mine(n)) return;
  if (value_ == "true" || value_ == "1") v = true;
  else if (value_ == "false" || value_ == "0") v = false;
  else error = "'" + value_ + "' is not true or false (" + path_ + ")";
}

void field_setter::value(const char* n, std::string& v) {
  if (mine(n)) v = value_;
}

void field_setter::reference(const char* n, const game_object*) {
  // mine() still runs first, so the error appears only when the path names this very field.
  if (mine(n)) error = "'" + path_ + "' is an object reference and cannot be set";
}

void field_setter::label(const char* n, const std::string*) {
  if (mine(n)) error = "'" + path_ + "' cannot be set";
}

}  // namespace platform
