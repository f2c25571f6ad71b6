#include "platform/animator.hpp"

#include "platform/reflector.hpp"

namespace platform {

// The flags are worked out (set_bool makes them); a set changes one the controller has.
void animator::reflect(reflector& r) {
  r.shown("enabled", enabled(), [this](bool e) { set_enabled(e); });
  r.field("speed", speed);
  r.shown_record("flags", [&] {
    auto show = [&](const flag_entry& flag) {
      r.shown(flag.first.c_str(), flag.second, [&](bool v) { set_bool(flag.first, v); });
    };
    for (size_t i = 0; i < count_; ++i) show(inline_[i]);
    for (const auto& flag : more_) show(flag);
  });
}

}  // namespace platform
