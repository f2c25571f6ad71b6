#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.hpp"

namespace platform {

// Animation controller state: boolean flags ("move", "attack", "dao", "enter", "up") and a speed.
// The renderer reads them for simple procedural motion (bob while moving, squash on attack).
class animator : public component {
 public:
  float speed = 1.0f;
  // Room for the handful of flags comes with the controller: a monster fresh from its template
  // sets its first flag in play without reaching the heap.
  animator() { flags_.reserve(4); }
  const char* type_name() const override { return "animator"; }
  void reflect(reflector& r) override;
  // A controller holds a handful of flags and sets one every step: a short list beats a map.
  void set_bool(std::string_view flag, bool v) {
    for (auto& [name, value] : flags_)
      if (name == flag) {
        value = v;
        return;
      }
    flags_.emplace_back(std::string(flag), v);
  }
  bool get_bool(std::string_view flag) const {
    for (auto& [name, value] : flags_)
      if (name == flag) return value;
    return false;
  }

 private:
  std::vector<std::pair<std::string, bool>> flags_;
};

}  // namespace platform
