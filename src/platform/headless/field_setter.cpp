#include "platform/headless/field_setter.hpp"

#include <charconv>
#include <cstdlib>

namespace platform {

bool field_setter::mine(const char* n) {
  if (found || name_ != n) return false;
  found = true;
  return true;
}

namespace {
template <class T>
bool parse_number(const std::string& s, T& out) {
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size()) return false;
  out = static_cast<T>(d);
  return true;
}
}  // namespace

void field_setter::field(const char* n, float& v) {
  if (mine(n) && !parse_number(value_, v)) error = "'" + value_ + "' is not a number";
}
void field_setter::field(const char* n, double& v) {
  if (mine(n) && !parse_number(value_, v)) error = "'" + value_ + "' is not a number";
}
void field_setter::field(const char* n, int32_t& v) {
  if (!mine(n)) return;
  int32_t x = 0;
  auto [p, ec] = std::from_chars(value_.data(), value_.data() + value_.size(), x);
  if (ec != std::errc() || p != value_.data() + value_.size()) error = "'" + value_ + "' is not a whole number";
  else v = x;
}
void field_setter::field(const char* n, bool& v) {
  if (!mine(n)) return;
  if (value_ == "true" || value_ == "1") v = true;
  else if (value_ == "false" || value_ == "0") v = false;
  else error = "'" + value_ + "' is not true or false";
}
void field_setter::field(const char* n, std::string& v) {
  if (mine(n)) v = value_;
}
void field_setter::field(const char* n, vec2&) {
  if (mine(n)) error = "vector fields cannot be set";
}
void field_setter::field(const char* n, vec3&) {
  if (mine(n)) error = "vector fields cannot be set";
}
void field_setter::object_field(const char* n, const game_object*) {
  if (mine(n)) error = "object references cannot be set";
}
void field_setter::json_field(const char* n, const std::string&) {
  if (mine(n)) error = "records cannot be set";
}

}  // namespace platform
