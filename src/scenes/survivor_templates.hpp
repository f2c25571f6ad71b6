#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/object_template.hpp"

// The object templates of the survival scene (characters, weapons, monsters, projectiles, pickups,
// effects, scenery) with their editor values. Built once and never changed, like assets on disk.
struct survivor_templates {
  // Physics layers of the survival run.
  static constexpr int enemy_layer = 6;
  static constexpr int woods_layer = 7;
  static constexpr int player_layer = 8;
  static constexpr int projectile_layer = 9;
  static constexpr int exp_layer = 10;
  static constexpr int pickup_layer = 11;
  // The picture of each weapon, in table order: in the character's hand and on the selection screen.
  static constexpr std::array<const char*, 13> arm_icons{
      "pistol-gun", "uzi",          "ak47",         "machine-gun",       "winchester-rifle",
      "minigun",    "flamethrower", "mortar",       "sawed-off-shotgun", "laser-precision",
      "ray-gun",    "fireball",     "lightning-arc"};

  std::array<platform::object_template, 3> players;
  std::array<platform::object_template, 13> arms;
  std::array<platform::object_template, 7> enemies;
  platform::object_template boss_shot_aimed;  // kind 4
  platform::object_template boss_shot_fan;    // kind 5
  platform::object_template boss_shot_rock;   // kind 6, splits
  platform::object_template small_stone;      // kind 6's fragment
  platform::object_template exp_point;
  platform::object_template exp_circle;
  platform::object_template burn_buff;
  platform::object_template attack_effect;
  platform::object_template bullet;
  platform::object_template grenade_shell;   // weapon 7's shell, thrown in an arc
  platform::object_template fireball_shell;  // weapon 11's fireball
  platform::object_template lightning_link;  // one link of weapon 12's chain
  std::vector<platform::object_template> scenery;

  static const survivor_templates& get();

 private:
  survivor_templates();
};
