/*
 * Walks the text once with a counter instead of recursion, so measuring deep nesting costs no
 * stack; check turns the result into an exception.
 */
#include "platform/json_depth.hpp"

namespace platform {

std::size_t json_depth::of(std::string_view text, std::size_t limit) {
  std::size_t depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (const char c : text) {
    if (in_string) {
      // An escaped quote does not close the string, so the bracket in "a\"[" stays uncounted.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > limit) return deepest;  // no need to read on
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closer at depth 0 is skipped, as the unsigned counter would wrap.
      --depth;
    }
  }
  return deepest;
}

void json_depth::check(std::string_view text, std::size_t limit) {
  if (of(text, limit) > limit) throw json_too_deep(limit);
}

}  // namespace platform
