/*
 * Checks UI text in one pass: check cuts it at line feeds, runs valid_utf8 over the line through
 * sequence_length, then looks for control bytes and counts the lines. check_same_lines compares
 * two files by their number of line feeds alone. A failed check throws table_error at once, so the
 * first problem found is the one reported.
 */
#include "data/ui_text_check.hpp"

#include <algorithm>

#include "data/table_error.hpp"

namespace game_library {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a well-formed one.
std::size_t sequence_length(const std::string& s, std::size_t i) {
  // char may be signed, and the range tests below need values from 0 to 255.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t n;
  unsigned char lo = 0x80, hi = 0xbf;  // the allowed range of the second byte
  // Lead bytes 0xc0 and 0xc1 could only start overlong forms, so they end in the 0 branch, as do
  // stray continuation bytes.
  if (c >= 0xc2 && c <= 0xdf) n = 2;
  else if (c >= 0xe0 && c <= 0xef) n = 3, lo = c == 0xe0 ? 0xa0 : 0x80, hi = c == 0xed ? 0x9f : 0xbf;
  else if (c >= 0xf0 && c <= 0xf4) n = 4, lo = c == 0xf0 ? 0x90 : 0x80, hi = c == 0xf4 ? 0x8f : 0xbf;
  else return 0;
  // A sequence cut off by the end of the text stops here, before a byte past the end is read.
  if (i + n > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
  return n;
}

}  // namespace

bool ui_text_check::valid_utf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = sequence_length(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::size_t ui_text_check::entry_count(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

void ui_text_check::check(const std::string& file_name, const std::string& text) {
  std::size_t line = 0, start = 0;
  // The <= matters: for "a\n" the second turn starts at the end of the text and counts the empty
  // last entry, giving 2 as entry_count does.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    if (!valid_utf8(entry)) throw table_error(file_name, "line " + std::to_string(line) + ": not valid UTF-8");
    for (char ch : entry) {
      const auto c = static_cast<unsigned char>(ch);
      if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f)
        throw table_error(file_name, "line " + std::to_string(line) + ": control byte " + std::to_string(c));
    }
    ++line;
    start = end + 1;
  }
  if (line < lines_the_code_reads)
    throw table_error(file_name, std::to_string(line) + " lines; the game reads lines 0 to " +
                                     std::to_string(lines_the_code_reads - 1));
}

void ui_text_check::check_same_lines(const std::string& file_a, const std::string& text_a, const std::string& file_b,
                                     const std::string& text_b) {
  const std::size_t a = entry_count(text_a), b = entry_count(text_b);
  if (a == b) return;
  // The shorter file is the one blamed: with 40 and 38 lines the error names the second file.
  const bool a_short = a < b;
  throw table_error(a_short ? file_a : file_b,
                    std::to_string(a_short ? a : b) + " lines, " + (a_short ? file_b : file_a) + " has " +
                        std::to_string(a_short ? b : a) + ": both languages hold the same lines");
}

}  // namespace game_library
