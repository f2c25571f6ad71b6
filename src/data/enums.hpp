#pragma once
#include <cstdint>

#include "platform/field_range.hpp"

// The enums of the records. Tables hold each as its integer value; reading a value outside the
// listed ones is a data error.
namespace game_library {

enum class enemy_type : int32_t { ordinary = 0, boss = 1 };

enum class world_type : int32_t { science = 0, magic = 1 };

enum class race : int32_t { none = 0, slime = 1 };

enum class soldier_type : int32_t { soldier = 0, enginer = 1, machine = 2, magicer = 3, elementers = 4 };

enum class summon_type : int32_t { none = 0 };

enum class creature_team : int32_t { none = 0, player = 1, enemy = 2 };

enum class game_mode : int32_t { none = 0, survivor = 1 };

// Survivor weapons; the value indexes the survivor weapon table and the weapon templates.
enum class survivor_mode_arm_type : int32_t {
  Pistol = 0,
  submachine_gun = 1,
  rifle = 2,
  light_machine_gun = 3,
  sniper_gun = 4,
  heavy_machine_gun = 5,  // 重机枪
  flamethrower = 6,       // 喷火枪
  grenade_launcher = 7,   // 榴弹炮
  shotgun = 8,            // 散弹
  laser_rifle = 9,        // 激光步枪
  laser_pistol = 10,      // 激光手枪
  fireball = 11,          // 火球术
  chain_lightning = 12,   // 闪电链
};

// Number of values of an enum (values run from 0 to count - 1).
template <class E>
struct enum_info;

}  // namespace game_library

// Weapon family of the defense mode.
enum class arm_type : int32_t { none = 0, gun = 1, flamethrower = 2, rocket = 3, howitzer = 4, summon = 5, magic = 6 };

// Weapon weight class; selects which magazine bonus of `zengyi` applies.
enum class small_arm_type : int32_t { none = 0, light_weapons = 1, heavy_weapons = 2, special_weapons = 3 };

namespace game_library {

template <>
struct enum_info<enemy_type> {
  static constexpr int32_t count = 2;
  static constexpr const char* name = "enemy_type";
};
template <>
struct enum_info<world_type> {
  static constexpr int32_t count = 2;
  static constexpr const char* name = "world_type";
};
template <>
struct enum_info<race> {
  static constexpr int32_t count = 2;
  static constexpr const char* name = "race";
};
template <>
struct enum_info<soldier_type> {
  static constexpr int32_t count = 5;
  static constexpr const char* name = "soldier_type";
};
template <>
struct enum_info<summon_type> {
  static constexpr int32_t count = 1;
  static constexpr const char* name = "summon_type";
};
template <>
struct enum_info<creature_team> {
  static constexpr int32_t count = 3;
  static constexpr const char* name = "creature_team";
};
template <>
struct enum_info<game_mode> {
  static constexpr int32_t count = 2;
  static constexpr const char* name = "game_mode";
};
template <>
struct enum_info<survivor_mode_arm_type> {
  static constexpr int32_t count = 13;
  static constexpr const char* name = "survivor_mode_arm_type";
};
template <>
struct enum_info<::arm_type> {
  static constexpr int32_t count = 7;
  static constexpr const char* name = "arm_type";
};
template <>
struct enum_info<::small_arm_type> {
  static constexpr int32_t count = 4;
  static constexpr const char* name = "small_arm_type";
};

// True when v is one of E's values.
template <class E>
constexpr bool enum_in_range(int32_t v) {
  return v >= 0 && v < enum_info<E>::count;
}

}  // namespace game_library

// The console's set takes only the values an enum has.
namespace platform {
template <class E>
requires requires { game_library::enum_info<E>::count; }
struct field_limits<E> {
  static constexpr field_range range{0, game_library::enum_info<E>::count - 1};
};
}  // namespace platform
