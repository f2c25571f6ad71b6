#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace platform::sdl {

// One character of a marked-up text with the style in force where it stands.
struct styled_char {
  char32_t code = 0;  // '\n' for a line break
  color tint{};
  float size = 0;  // canvas pixels (or world units on a world-space canvas)
};

// Parses the text markup <color=#rrggbb[aa]>...</color> and <size=N>...</size> (nested; <b>, <i>
// and their ends are accepted and ignored). A tag it does not know stays as plain text.
// The colour of a tag keeps the base alpha, so fading a text fades its coloured parts too.
class rich_text {
 public:
  static std::vector<styled_char> parse(std::string_view utf8, color base, float base_size);
  // Next code point of UTF-8 text; invalid bytes read as U+FFFD.
  static char32_t next_code_point(std::string_view s, size_t& i);

 private:
  static bool parse_color(std::string_view v, color& out);
};

}  // namespace platform::sdl
