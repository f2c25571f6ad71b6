#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace game_library {

// A level-up talent of the survivor mode; row N of the talent table is talent N.
struct survivor_deskill {
  int32_t id = 0;    // talent number 0 to 48
  std::string name;  // card title
  std::string info;  // card description

  // Parses a survivor talent table text (the run manager's talent table).
  static std::vector<survivor_deskill> get_deskill_list(const std::string& text);

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("name", s.name);
    f("info", s.info);
  }

  bool operator==(const survivor_deskill&) const = default;
};

void from_json(const nlohmann::json& j, survivor_deskill& r);
void from_json(const nlohmann::ordered_json& j, survivor_deskill& r);
void to_json(nlohmann::json& j, const survivor_deskill& r);
void to_json(nlohmann::ordered_json& j, const survivor_deskill& r);

}  // namespace game_library
