#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace game_library {

// One battle map of the defense mode; row N is map N. The field itself (obstacles, spawn rectangles
// and their order, where the base stands) is the map's scene; this row holds what makes it harder:
// the spawn rectangles open from the first wave and what the attackers gain on top of the battle's
// own step every fifth wave. A victory on map N opens map N + 1.
struct defense_map_textasset {
  int32_t id = 0;                // map id = position
  std::string name;              // Chinese name
  std::string name_en;           // English name
  std::string scene;             // the battle scene of this map
  int32_t max_position = 0;      // highest spawn rectangle ordinary waves use from the first wave
  float enemy_hp = 0;            // attackers' health fraction added every fifth wave
  float enemy_attack = 0;        // attackers' attack fraction added every fifth wave
  float enemy_attack_speed = 0;  // attackers' attack speed fraction added every fifth wave
  float enemy_move_speed = 0;    // attackers' move speed fraction added every fifth wave
  int32_t victory_bonus = 0;     // coins a victory pays on top of the retreat's tenth of the gold
  int32_t coins_per_wave = 0;    // coins a battle pays at least, in all, for each wave it cleared

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("name", s.name);
    f("name_en", s.name_en);
    f("scene", s.scene);
    f("max_position", s.max_position);
    f("enemy_hp", s.enemy_hp);
    f("enemy_attack", s.enemy_attack);
    f("enemy_attack_speed", s.enemy_attack_speed);
    f("enemy_move_speed", s.enemy_move_speed);
    f("victory_bonus", s.victory_bonus);
    f("coins_per_wave", s.coins_per_wave);
  }

  // Ranges of the values the battle computes with (a table outside them is refused at start).
  template <class F>
  static void limits(const defense_map_textasset& s, F&& f) {
    f("max_position", s.max_position, 0, 4);
    f("enemy_hp", s.enemy_hp, 0, 10);
    f("enemy_attack", s.enemy_attack, 0, 10);
    f("enemy_attack_speed", s.enemy_attack_speed, 0, 10);
    f("enemy_move_speed", s.enemy_move_speed, 0, 10);
    f("victory_bonus", s.victory_bonus, 0, 1000000);
    f("coins_per_wave", s.coins_per_wave, 0, 10000);
  }
  bool operator==(const defense_map_textasset&) const = default;

  // The shipped table (tables/defense/defense_maps.json), read and checked; throws naming the file.
  static std::vector<defense_map_textasset> load();
  // Row `id`; a table_error when the table has no such row.
  static defense_map_textasset row(const std::vector<defense_map_textasset>& table, int32_t id);
  // The name in the language shown (`english`).
  const std::string& shown_name(bool english) const { return english ? name_en : name; }
};

void from_json(const nlohmann::json& j, defense_map_textasset& r);
void from_json(const nlohmann::ordered_json& j, defense_map_textasset& r);
void to_json(nlohmann::json& j, const defense_map_textasset& r);
void to_json(nlohmann::ordered_json& j, const defense_map_textasset& r);

}  // namespace game_library
