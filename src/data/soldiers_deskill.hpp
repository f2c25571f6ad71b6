#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace game_library {

// A soldier talent of the defense mode; row N of the soldier-talent table is talent N.
struct soldiers_deskill {
  int32_t id = 0;    // talent number the talent logic switches on
  int32_t rare = 0;  // 1 offered after boss waves, 0 after other waves
  std::string name;  // card title
  std::string info;  // card description

  // Parses a soldier-talent table text (the current language's table).
  static std::vector<soldiers_deskill> get_soldiers_deskill_list(const std::string& text);

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("rare", s.rare);
    f("name", s.name);
    f("info", s.info);
  }

  bool operator==(const soldiers_deskill&) const = default;
};

void from_json(const nlohmann::json& j, soldiers_deskill& r);
void from_json(const nlohmann::ordered_json& j, soldiers_deskill& r);
void to_json(nlohmann::json& j, const soldiers_deskill& r);
void to_json(nlohmann::ordered_json& j, const soldiers_deskill& r);

}  // namespace game_library
