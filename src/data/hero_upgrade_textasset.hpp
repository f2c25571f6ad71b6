#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace game_library {

// The coins a hero level costs on the preparation screen; row N is level N (row 0, the start, is
// free). Every hero pays the same for the same level; a hero's top level is its last upgrade text.
struct hero_upgrade_textasset {
  int32_t id = 0;     // the level reached = position
  int32_t price = 0;  // coins the upgrade to this level costs

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("price", s.price);
  }

  // Ranges of the values the screen computes with (a table outside them is refused at start).
  template <class F>
  static void limits(const hero_upgrade_textasset& s, F&& f) {
    f("price", s.price, 0, 1000000);
  }
  bool operator==(const hero_upgrade_textasset&) const = default;

  // The shipped table (tables/defense/hero_upgrade.json), read and checked; throws naming the file.
  static std::vector<hero_upgrade_textasset> load();
  // What reaching `level` costs; a table_error when the table has no such row.
  static int32_t price_of(const std::vector<hero_upgrade_textasset>& table, int32_t level);
};

void from_json(const nlohmann::json& j, hero_upgrade_textasset& r);
void from_json(const nlohmann::ordered_json& j, hero_upgrade_textasset& r);
void to_json(nlohmann::json& j, const hero_upgrade_textasset& r);
void to_json(nlohmann::ordered_json& j, const hero_upgrade_textasset& r);

}  // namespace game_library
