/*
 * Turns marked-up UTF-8 into a flat list of characters, each carrying its own colour and size.
 * parse walks the bytes once with a stack of colours and a stack of sizes: an opening tag pushes,
 * its end tag pops, and the two tops style the next decoded character. Whatever does not read as a
 * known tag falls through to next_code_point and comes out as text.
 */
#include "platform/sdl/rich_text.hpp"

#include <charconv>

namespace platform::sdl {
namespace {
struct named_color {
  const char* name;
  color c;
};
constexpr named_color named[] = {{"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},
                                 {"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},
                                 {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
                                 {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A tag at s[i] ('<'): its name and value ("color", "#ff0000"); false if it is no tag.
bool read_tag(std::string_view s, size_t i, std::string_view& name, std::string_view& value, size_t& end) {
  // The '>' may stand at most 40 bytes after the '<', so a lone '<' in ordinary text does not
  // swallow a long stretch of it.
  size_t close = s.find('>', i);
  if (close == std::string_view::npos || close - i > 40) return false;
  std::string_view body = s.substr(i + 1, close - i - 1);
  // Without '=' the position is npos, so the name becomes the whole body, as in "/color".
  size_t eq = body.find('=');
  name = body.substr(0, eq);
  value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  end = close + 1;
  return true;
}
}  // namespace

char32_t rich_text::next_code_point(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return ++i, b;
  // The lead byte's top bits tell how many bytes follow: 0xE2 >> 4 is 14, so two. A stray
  // continuation byte gives -1.
  int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return ++i, 0xFFFD;
  // The mask keeps 5, 4 or 3 payload bits. E2 82 AC starts as 2, grows to 0x82 and ends as 0x20AC.
  char32_t cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    // Stops on the offending byte without consuming it, so it is decoded afresh next time.
    if ((c >> 6) != 2) return i += static_cast<size_t>(k), 0xFFFD;
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

bool rich_text::parse_color(std::string_view v, color& out) {
  for (auto& n : named)
    if (v == n.name) return out = n.c, true;
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
  float ch[4] = {0, 0, 0, 1};
  // k steps over digit pairs behind the '#': in "#ff8000", k = 2 reads "80" into ch[1] as 128 /
  // 255.
  for (size_t k = 0; k + 1 < v.size(); k += 2) {
    int hi = hex_digit(v[k + 1]), lo = hex_digit(v[k + 2]);
    if (hi < 0 || lo < 0) return false;
    ch[k / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

std::vector<styled_char> rich_text::parse(std::string_view s, color base, float base_size) {
  std::vector<styled_char> out;
  std::vector<color> colors{base};
  std::vector<float> sizes{base_size};
  size_t i = 0;
  while (i < s.size()) {
    std::string_view name, value;
    size_t end = 0;
    if (s[i] == '<' && read_tag(s, i, name, value, end)) {
      color c;
      float n = 0;
      bool known = true;
      if (name == "color" && parse_color(value, c)) colors.push_back({c.r, c.g, c.b, c.a * base.a});
      else if (name == "/color") {
        // The base entry stays on the stack, since back() below needs one; a surplus end tag is
        // swallowed.
        if (colors.size() > 1) colors.pop_back();
      } else if (name == "size" && std::from_chars(value.data(), value.data() + value.size(), n).ec == std::errc{} &&
                 n > 0)
        sizes.push_back(n);
      else if (name == "/size") {
        if (sizes.size() > 1) sizes.pop_back();
      } else if (name != "b" && name != "/b" && name != "i" && name != "/i") known = false;
      if (known) {
        i = end;
        continue;
      }
    }
    char32_t cp = next_code_point(s, i);
    // Dropping '\r' makes a CRLF line end count as one break.
    if (cp == '\r') continue;
    out.push_back({cp, colors.back(), sizes.back()});
  }
  return out;
}

}  // namespace platform::sdl
