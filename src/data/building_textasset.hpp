#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace game_library {

// A building for a build spot; row N of the building table is building N.
struct building_textasset {
  int32_t id = 0;     // building id = position
  std::string name;   // label on the build button
  int32_t price = 0;  // gold cost

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("name", s.name);
    f("price", s.price);
  }

  bool operator==(const building_textasset&) const = default;
};

void from_json(const nlohmann::json& j, building_textasset& r);
void from_json(const nlohmann::ordered_json& j, building_textasset& r);
void to_json(nlohmann::json& j, const building_textasset& r);
void to_json(nlohmann::ordered_json& j, const building_textasset& r);

}  // namespace game_library
