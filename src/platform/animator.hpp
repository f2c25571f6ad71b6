#pragma once
#include <array>
#include <cstddef>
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
  const char* type_name() const override { return "animator"; }
  void reflect(reflector& r) override;
  // A controller holds a handful of flags and sets one every step: a short list beats a map. The
  // first few live in the controller itself, so making one (a blast, a creature fresh from its
  // template) and setting its flags reaches the heap only for a flag name past 15 letters.
  void set_bool(std::string_view flag, bool v) {
    if (flag_entry* f = find(flag)) {
      f->second = v;
      return;
    }
    if (count_ < inline_flags) inline_[count_++] = {std::string(flag), v};
    else more_.emplace_back(std::string(flag), v);
  }
  bool get_bool(std::string_view flag) const {
    const flag_entry* f = const_cast<animator*>(this)->find(flag);
    return f && f->second;
  }

 private:
  using flag_entry = std::pair<std::string, bool>;
  static constexpr size_t inline_flags = 6;
  flag_entry* find(std::string_view flag) {
    for (size_t i = 0; i < count_; ++i)
      if (inline_[i].first == flag) return &inline_[i];
    for (auto& f : more_)
      if (f.first == flag) return &f;
    return nullptr;
  }
  std::array<flag_entry, inline_flags> inline_{};
  size_t count_ = 0;              // of inline_ in use
  std::vector<flag_entry> more_;  // past inline_flags, in the order set
};

}  // namespace platform
