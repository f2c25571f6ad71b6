#pragma once
#include <string>

namespace platform::sdl {

// A font file able to show Chinese, found the system way (fontconfig), or the one the build ships.
struct font_file {
  std::string path;
  int index = 0;  // face inside a collection (.ttc)
};

class font_locator {
 public:
  // 'WenQuanYi Micro Hei' first, then any font for Chinese; the match must hold CJK glyphs.
  // False with a message naming the package to install when there is none.
  static bool find_cjk(font_file& out, std::string& error);
};

}  // namespace platform::sdl
