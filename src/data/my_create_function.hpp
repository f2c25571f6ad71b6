#pragma once
#include <string>

#include "platform/math.hpp"

namespace game_library {

// Small helpers shared by both modes.
class my_create_function {
 public:
  // `origin` turned counter-clockwise by `angle` degrees (negative turns clockwise).
  static platform::vec2 vector_rotate(platform::vec2 origin, float angle);

  // Breaks a short label over two lines for the small buttons: 6 characters become 3 + 3,
  // 5 become 3 + 2, 4 become 2 + 2; any other length is returned unchanged. Characters are
  // counted as code points of the UTF-8 text, so a Chinese character counts once.
  //
  // In English (`english`) a word is never cut: a label of two words or more breaks at the space
  // nearest its middle, a single word stays whole (its text shrinks to fit the button instead).
  static std::string process_small_button_string(const std::string& s, bool english = false);
};

}  // namespace game_library
