/*
 * Tests a name in up to three ways: a single character by its range, then the fixed list, then a
 * prefix followed by a number. Matching is exact, so "Space" is unknown.
 */
#include "platform/key_names.hpp"

#include <array>
#include <charconv>

namespace platform {

namespace {

// The size must match the entries: a larger one would pad the list with empty views, and an empty
// name would then be known.
constexpr std::array<std::string_view, 53> named_keys{
    "space",        "backspace",  "tab",          "return",    "escape",    "delete",      "insert",     "home",
    "end",          "pageup",     "pagedown",     "up",        "down",      "left",        "right",      "capslock",
    "numlock",      "scrolllock", "printscreen",  "pause",     "menu",      "application", "left shift", "right shift",
    "left ctrl",    "right ctrl", "left alt",     "right alt", "left gui",  "right gui",   "keypad /",   "keypad *",
    "keypad -",     "keypad +",   "keypad enter", "keypad .",  "keypad =",  "keypad ,",    "mouse left", "mouse right",
    "mouse middle", "help",       "select",       "stop",      "again",     "undo",        "cut",        "copy",
    "paste",        "find",       "mute",         "volumeup",  "volumedown"};

// "f1" to "f24", "keypad 0" to "keypad 9".
bool numbered(std::string_view name, std::string_view head, int lowest, int highest) {
  // The name must be longer than the head, so digits[0] below exists.
  if (name.size() <= head.size() || name.substr(0, head.size()) != head) return false;
  const std::string_view digits = name.substr(head.size());
  // Each number has one spelling: "f05" is refused, "keypad 0" passes.
  if (digits.size() > 2 || (digits[0] == '0' && digits.size() > 1)) return false;
  int n = -1;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Parsing must reach the last character, or "f1x" would pass as 1; "f25" parses fully but
  // exceeds highest.
  return ec == std::errc{} && end == digits.data() + digits.size() && n >= lowest && n <= highest;
}

}  // namespace

bool key_names::known(std::string_view name) {
  // One-character names are settled here; an empty name goes on and matches nothing.
  if (name.size() == 1) {
    const char c = name[0];
    // Letters, digits and the punctuation of a US keyboard, as the key's own character.
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("`-=[]\\;',./").find(c) != std::string_view::npos;
  }
  for (std::string_view k : named_keys)
    if (k == name) return true;
  return numbered(name, "f", 1, 24) || numbered(name, "keypad ", 0, 9);
}

}  // namespace platform
