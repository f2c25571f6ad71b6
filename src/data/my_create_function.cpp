#include "data/my_create_function.hpp"

#include <cmath>
#include <vector>

namespace game_library {
namespace {

// Byte offsets where each code point of a UTF-8 text starts; a stray continuation byte counts as
// a character of its own, so malformed text is never split inside a sequence it started.
std::vector<std::size_t> code_point_starts(const std::string& s) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80 || starts.empty() || i - starts.back() >= 4) starts.push_back(i);
  }
  return starts;
}

// The space nearest the middle of `s` (by characters) becomes a line break; without a space, or
// with a break already in it, `s` is returned as it is.
std::string break_at_middle_space(const std::string& s) {
  if (s.find('\n') != std::string::npos) return s;
  const auto starts = code_point_starts(s);
  const double middle = static_cast<double>(starts.size()) / 2;
  std::size_t best = std::string::npos;
  double best_distance = 0;
  for (std::size_t k = 1; k + 1 < starts.size(); ++k) {
    if (s[starts[k]] != ' ') continue;
    // The space's distance to the middle of the text, counted in characters; of two as near, the
    // later one, so the first line is the longer (as 5 Chinese characters break 3 + 2).
    const double distance = std::fabs(static_cast<double>(k) + 0.5 - middle);
    if (best == std::string::npos || distance <= best_distance) best = starts[k], best_distance = distance;
  }
  if (best == std::string::npos) return s;
  return s.substr(0, best) + "\n" + s.substr(best + 1);
}

}  // namespace

platform::vec2 my_create_function::vector_rotate(platform::vec2 origin, float angle) {
  const float r = angle * 3.1415927f / 180.0f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {origin.x * c - origin.y * s, origin.x * s + origin.y * c};
}

std::string my_create_function::process_small_button_string(const std::string& s, bool english) {
  if (english) return break_at_middle_space(s);
  const auto starts = code_point_starts(s);
  std::size_t first_line = 0;
  switch (starts.size()) {
    case 6: first_line = 3; break;
    case 5: first_line = 3; break;
    case 4: first_line = 2; break;
    default: return s;
  }
  const std::size_t cut = starts[first_line];
  return s.substr(0, cut) + "\n" + s.substr(cut);
}

}  // namespace game_library
