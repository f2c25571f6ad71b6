#pragma once
#include <string_view>

namespace platform {

// The names the frontends give the keys of a keyboard, lower case ("a", "space", "left shift",
// "keypad 4", "f5") and the three mouse buttons ("mouse left"); a name outside these is no key
// anybody can press.
class key_names {
 public:
  static bool known(std::string_view name);
};

}  // namespace platform
