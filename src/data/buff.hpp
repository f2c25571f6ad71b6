#pragma once
#include <cstdint>
#include <string>

namespace game_library {

// A timed effect on a defense-mode creature. Id 1 is the explosive-bullets buff (250 counts);
// every other id is the berserk-bullets buff (150 counts).
struct buff {
  int32_t id = 0;               // which buff
  std::string name;             // display name
  float max_during_time = 0;    // the buff ends once now_during_time exceeds this
  int32_t now_during_time = 0;  // one count per buff update of its creature

  explicit buff(int32_t buff_id);
  buff() : buff(0) {}

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("name", s.name);
    f("max_during_time", s.max_during_time);
    f("now_during_time", s.now_during_time);
  }

  bool operator==(const buff&) const = default;
};

}  // namespace game_library
