#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace game_library {

// A hero skill, nested in the hero table; its `id` is the skill's number within its hero.
struct skill {
  int32_t id = 0;             // number within the hero; selects the skill's action
  std::string name;           // title on the skill slot
  std::string info;           // description on the skill slot
  float cd = 0;               // cool-down, seconds
  float now_cd = 0;           // seconds since the last use; the skill is usable above `cd`
  float during_time = 0;      // effect length, seconds
  float now_during_time = 0;  // seconds the effect has run

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("name", s.name);
    f("info", s.info);
    f("cd", s.cd);
    f("now_cd", s.now_cd);
    f("during_time", s.during_time);
    f("now_during_time", s.now_during_time);
  }

  bool operator==(const skill&) const = default;
};

void from_json(const nlohmann::json& j, skill& r);
void from_json(const nlohmann::ordered_json& j, skill& r);
void to_json(nlohmann::json& j, const skill& r);
void to_json(nlohmann::ordered_json& j, const skill& r);

}  // namespace game_library
