#pragma once
#include <cstddef>
#include <string>

namespace game_library {

// Checks a UI text table (text/zh.txt, text/en.txt): valid UTF-8 on every line, no control bytes
// other than a tab or a carriage return, and at least the lines the game code reads itself. Throws
// table_error naming the file and the line ("table text/en.txt: line 12: not valid UTF-8").
class ui_text_check {
 public:
  // Lines 0 to 18 are read by the game code itself.
  static constexpr std::size_t lines_the_code_reads = 19;

  static void check(const std::string& file_name, const std::string& text);
  // Both languages hold the same entries: a different count means one file was cut short.
  static void check_same_lines(const std::string& file_a, const std::string& text_a, const std::string& file_b,
                               const std::string& text_b);
  // Entries of a table (one more than its line feeds).
  static std::size_t entry_count(const std::string& text);
  // Whether `s` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
  static bool valid_utf8(const std::string& s);
};

}  // namespace game_library
