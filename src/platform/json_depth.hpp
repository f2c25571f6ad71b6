#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A JSON text nested deeper than the game can take: copying or converting such a value recurses
// once per level, so a file of a hundred thousand brackets would end the program.
class json_too_deep : public std::runtime_error {
 public:
  explicit json_too_deep(std::size_t limit)
      : std::runtime_error("nested deeper than " + std::to_string(limit) + " levels") {}
};

// The nesting of arrays and objects in a JSON text, told before it is parsed. The game's own files
// nest a few levels; every text from outside (tables, saves, settings, history) is checked first.
class json_depth {
 public:
  static constexpr std::size_t max_depth = 64;

  // The deepest nesting of `text` (brackets inside strings do not count), up to `limit` + 1.
  static std::size_t of(std::string_view text, std::size_t limit = max_depth);
  // Throws json_too_deep when `text` nests deeper than `limit`.
  static void check(std::string_view text, std::size_t limit = max_depth);
};

}  // namespace platform
