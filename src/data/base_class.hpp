#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace game_library {

// A general base record (id and name); no table uses it.
struct base_class {
  int32_t id = 0;    // record id
  std::string name;  // display name

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("name", s.name);
  }

  bool operator==(const base_class&) const = default;
};

void from_json(const nlohmann::json& j, base_class& r);
void from_json(const nlohmann::ordered_json& j, base_class& r);
void to_json(nlohmann::json& j, const base_class& r);
void to_json(nlohmann::ordered_json& j, const base_class& r);

}  // namespace game_library
