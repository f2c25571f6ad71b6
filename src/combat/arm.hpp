#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/arm_textasset.hpp"
#include "data/enums.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"

class battle_port;
class creature;
class launcher;
namespace platform {
class game_object;
struct object_template;
}  // namespace platform

// A weapon of the defense battle: a child object of its wielder, filled from the weapon table when
// installed. Its final stats combine the weapon's own numbers with the wielder's shared and own
// bonus records, read fresh at every use. The wielder's step decides when and where it fires; the
// base attack sends one projectile of the weapon's own template (magic missiles). Child 0 of the
// weapon's object is the muzzle, where projectiles start.
class arm : public platform::behaviour {
 public:
  int32_t id = 0;                          // row in the weapon table; also indexes projectiles and sounds
  std::string arm_name;                    // name from the record
  ::arm_type arm_type = ::arm_type::none;  // family: gun, flamethrower, rocket, howitzer, summon, magic
  ::small_arm_type small_arm_type = ::small_arm_type::none;  // weight class; picks the magazine bonus
  float arm_timer = 999;                                     // seconds since the last attack; 999 fires at once
  float attack = 0;                                          // base damage
  float attack_speed = 0;                                    // base attack interval, seconds (smaller is faster)
  float speed = 0;                                           // base projectile speed, units per second
  float attack_range = 0;                                    // the wielder stands and attacks inside it; 0 never fires
  int32_t through_num = 0;                                   // base number of creatures a projectile passes through
  float during_time = 0;                                     // projectile lifetime, seconds
  float crit = 1.5f;                                         // critical multiplier
  float crit_pro = 0;                                        // critical chance (0..1)
  int32_t price = 0;                                         // price from the record; nothing here reads it

  // The base attack: one projectile of the weapon's template along t.
  virtual void to_attack(platform::vec2 t, creature& this_creature);
  // Called on every step the weapon is not triggered; nothing for most weapons.
  virtual void stop_attack() {}

  // Row `arm_id` of the weapon table of the current language.
  static game_library::arm_textasset set_base_value(int32_t arm_id);
  // Ours: copies a record into the weapon (the fields every weapon has; the gun family adds its
  // magazine and spread, the shotgun its fan). arm_timer goes to 999; the record's own timer and
  // bullet count are not used.
  virtual void install(const game_library::arm_textasset& r);

  // Final stats against the wielder c (its public_zengyi P and private_zengyi Q).
  float final_attack(const creature& c) const;        // (attack + P/Q attack_value) x (1 + P/Q attack)
  float final_attack_speed(const creature& c) const;  // interval x (1 - min(P/Q attack_speed, 0.8))
  int32_t final_throughnum(const creature& c) const;  // through_num + P/Q through_num
  float final_crit(const creature& c) const;          // crit + P/Q crit
  float final_critpro(const creature& c) const;       // crit_pro + P/Q crit_pro
  float final_speed(const creature& c) const;         // speed x (1 + P/Q bullet_move_speed)

  const char* type_name() const override { return "arm"; }
  void reflect(platform::reflector& r) override;

  // Ours: the muzzle, child 0 of the weapon's object (the object itself when it has no child).
  platform::game_object& muzzle() const;
  // Ours: a projectile of this weapon's template (the manager's launcher_gameobjects[id]) at the
  // muzzle, owned by c; throws when the template is missing.
  launcher& creat_launcher(creature& c);
  // Ours: the same at `at`, turned by `rotation` degrees.
  launcher& creat_launcher(creature& c, platform::vec3 at, float rotation);
  // Ours: sends a projectile along d turned by `offset` degrees: direction, owner, team and the
  // rotation of its object (the signed angle of d plus the offset).
  static void aim(launcher& l, platform::vec2 d, float offset, creature& c);
  // Ours: plays the weapon's firing sound (the manager's arm_attack_clip[id]) on the projectile.
  void play_attack_clip(launcher& l) const;
  // Ours: the health the third hero's soldiers pay for each attack, when that hero leads.
  static void blood_price(creature& c, float share);
  // Ours: the battle the weapon fights in (an empty one outside a battle).
  static battle_port& battle();
};
