#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace game_library {

// What a hero's level gives the player's side in a battle of the defense mode, besides the hero's
// own perks: the base's health, every creature's health and attack, places under the population
// cap. Row N is hero N; a level L has `base_hp + base_hp_per_level * L` and so on.
struct hero_strength_textasset {
  // The strength at one level, in all.
  struct at_level {
    float base_hp = 0;       // maximum-health fraction of the base
    float hp = 0;            // maximum-health fraction of the player's creatures
    float attack = 0;        // damage fraction of the player's creatures
    int32_t population = 0;  // places added to the population cap
    bool operator==(const at_level&) const = default;

    // Calls f(key, field) for every field, in declaration order.
    template <class Self, class F>
    static void visit(Self& s, F&& f) {
      f("base_hp", s.base_hp);
      f("hp", s.hp);
      f("attack", s.attack);
      f("population", s.population);
    }
  };

  int32_t id = 0;                          // hero id = position
  float base_hp = 0;                       // base health fraction from level 0 on
  float base_hp_per_level = 0;             // base health fraction each level adds
  float hp_per_level = 0;                  // creatures' health fraction each level adds
  float attack_per_level = 0;              // creatures' damage fraction each level adds
  std::vector<int32_t> population_levels;  // the levels that each add a place under the cap

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("id", s.id);
    f("base_hp", s.base_hp);
    f("base_hp_per_level", s.base_hp_per_level);
    f("hp_per_level", s.hp_per_level);
    f("attack_per_level", s.attack_per_level);
    f("population_levels", s.population_levels);
  }

  // Ranges of the values the battle computes with (a table outside them is refused at start).
  template <class F>
  static void limits(const hero_strength_textasset& s, F&& f) {
    f("base_hp", s.base_hp, 0, 10);
    f("base_hp_per_level", s.base_hp_per_level, 0, 10);
    f("hp_per_level", s.hp_per_level, 0, 1);
    f("attack_per_level", s.attack_per_level, 0, 1);
  }
  bool operator==(const hero_strength_textasset&) const = default;

  // The strength at `level` (0 and up).
  at_level at(int32_t level) const;
  // The shipped table (tables/defense/hero_strength.json), read and checked; throws naming the file.
  static std::vector<hero_strength_textasset> load();
  // Row `hero`; a table_error when the table has no such row.
  static hero_strength_textasset row(const std::vector<hero_strength_textasset>& table, int32_t hero);
};

void from_json(const nlohmann::json& j, hero_strength_textasset& r);
void from_json(const nlohmann::ordered_json& j, hero_strength_textasset& r);
void to_json(nlohmann::json& j, const hero_strength_textasset& r);
void to_json(nlohmann::ordered_json& j, const hero_strength_textasset& r);

}  // namespace game_library
