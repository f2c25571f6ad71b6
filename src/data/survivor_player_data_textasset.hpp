#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace game_library {

// A selectable survivor character; row N of the character table is character N.
struct survivor_player_data_textasset {
  std::string name;      // display name
  int32_t max_hp = 0;    // base maximum health
  std::string ability1;  // first ability text on the selection screen
  std::string ability2;  // second ability text

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("name", s.name);
    f("max_hp", s.max_hp);
    f("ability1", s.ability1);
    f("ability2", s.ability2);
  }

  // Ranges of the fields that feed the character's arithmetic: f(key, value, lowest, highest).
  template <class F>
  static void limits(const survivor_player_data_textasset& s, F&& f) {
    f("max_hp", s.max_hp, 1, 1e8);
  }
  bool operator==(const survivor_player_data_textasset&) const = default;
};

void from_json(const nlohmann::json& j, survivor_player_data_textasset& r);
void from_json(const nlohmann::ordered_json& j, survivor_player_data_textasset& r);
void to_json(nlohmann::json& j, const survivor_player_data_textasset& r);
void to_json(nlohmann::ordered_json& j, const survivor_player_data_textasset& r);

}  // namespace game_library
