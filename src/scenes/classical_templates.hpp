#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/object_template.hpp"

// The object templates of the defense battle (enemies, soldiers, bases, weapons, projectiles,
// explosions, impacts, the soldier panel's entry) with their editor values. Built once and never
// changed, like assets on disk. The special weapons' templates are classical_special_templates.
struct classical_templates {
  // Physics layers of the battle.
  static constexpr int beam_skip_layer = 4;  // where a beam parks what it already passed (never in its mask)
  static constexpr int obstacle_layer = 8;   // rocks and walls: stop bodies, projectiles and beams
  static constexpr int player_layer = 9;     // the base, the hero and soldiers ("player")
  static constexpr int enemy_layer = 10;     // attackers ("enemy")
  static constexpr int effect_layer = 11;    // projectiles, flames, melee hit areas, explosions

  static constexpr int enemy_count = 10;
  static constexpr int soldier_count = 16;
  static constexpr int hero_count = 4;
  static constexpr int arm_count = 39;

  // The picture of each weapon, in table order: in the wielder's hand and on the soldier panel.
  static const std::array<const char*, arm_count> arm_icons;

  std::array<platform::object_template, enemy_count> enemies;
  std::array<platform::object_template, soldier_count> soldiers;
  std::array<platform::object_template, hero_count> bases;
  std::array<platform::object_template, hero_count> heroes;  // the hero in person, by hero id (a skill's copy)
  std::array<platform::object_template, arm_count> arms;
  std::array<bool, arm_count> has_arm{};
  std::array<platform::object_template, arm_count> launchers;  // projectiles by weapon id
  std::array<bool, arm_count> has_launcher{};
  platform::object_template bullet;         // the pooled ordinary bullet
  platform::object_template explosion;      // bomb_collision
  platform::object_template impact;         // a bullet's last hit
  platform::object_template soldier_entry;  // one summon_solider_button

  platform::object_template soldier_deskill_card;  // one talent card: a button with a text child

  static const classical_templates& get();
  // The picture of enemy `id` (its template's), empty for an id without one.
  static const char* enemy_icon(int id);

  // The lists the battle manager reads by id (null where a template is missing).
  std::vector<const platform::object_template*> arm_list() const;
  std::vector<const platform::object_template*> launcher_list() const;

 private:
  classical_templates();
};
