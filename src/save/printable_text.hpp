#pragma once
#include <string>

// Text from a file made safe to print on a terminal or in a log: control characters (C0, DEL and the
// C1 range) become escapes such as \x1b or \u009b, so a crafted save cannot move the cursor, ring the
// bell or change the terminal's colours. A backslash stays as it is; other text is unchanged.
class printable_text {
 public:
  static std::string escape(const std::string& text);
};
