/*
 * Holds the non-template half of json_fields: number conversions, and the throwers that put a
 * field's path into the error message.
 */
#include "data/json_fields.hpp"

#include <charconv>
#include <cstdlib>

namespace game_library {

// Widening 0.1f directly gives about 0.10000000149; printing the shortest float text and parsing
// that as a double gives 0.1.
double json_fields::float_for_json(float f) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc{}) return static_cast<double>(f);
  *end = '\0';
  return std::strtod(buf, nullptr);
}

void json_fields::fail(const std::string& path, const std::string& expected, const char* got) {
  throw std::invalid_argument("field " + path + ": expected " + expected + ", got " + got);
}

void json_fields::fail_value(const std::string& path, const std::string& what) {
  throw std::invalid_argument("field " + path + ": " + what);
}

int32_t json_fields::parse_map_key(const std::string& text, const std::string& path) {
  int32_t v = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [p, ec] = std::from_chars(first, last, v);
  // The to_string round trip refuses "007" and "-0", which from_chars accepts, so two spellings
  // cannot land on one key.
  if (text.empty() || ec != std::errc{} || p != last || std::to_string(v) != text)
    fail_value(path, "key \"" + text + "\" is not a decimal integer");
  return v;
}

}  // namespace game_library
