#pragma once
#include <map>
#include <string>

#include "platform/component.hpp"

namespace platform {

// Animation controller state: boolean flags ("move", "attack", "dao", "enter", "up") and a speed.
// The renderer reads them for simple procedural motion (bob while moving, squash on attack).
class animator : public component {
 public:
  float speed = 1.0f;
  const char* type_name() const override { return "animator"; }
  void set_bool(const std::string& flag, bool v) { flags_[flag] = v; }
  bool get_bool(const std::string& flag) const {
    auto it = flags_.find(flag);
    return it != flags_.end() && it->second;
  }

 private:
  std::map<std::string, bool> flags_;
};

}  // namespace platform
