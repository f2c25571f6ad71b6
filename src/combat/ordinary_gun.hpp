#pragma once
#include <cstdint>

#include "combat/arm.hpp"
#include "platform/object_ref.hpp"

// A gun: a magazine that the wielder's reload refills, a spread, an optional muzzle flash. Its gun
// attack (its own virtual, beside the base attack) uses one bullet a shot and fires a pooled bullet,
// or the weapon's own projectile for rockets and the plasma cannon.
class ordinary_gun : public arm {
 public:
  platform::object_ref<platform::game_object> gun_attack_effect;  // muzzle flash (optional), shown after each shot
  float gun_attack_effect_timer = 0;                              // seconds the flash stays shown
  int32_t now_bullet_num = 0;                                     // bullets left
  int32_t max_bullet_num = 0;                                     // base magazine
  float change_bullet_time = 0;                                   // base reload, seconds
  float stability = 0;                                            // base spread, +- degrees

  // The gun attack the wielder's step triggers for the whole gun family (arm's to_attack stays the
  // base attack).
  virtual void gun_to_attack(platform::vec2 t, creature& this_creature);

  float final_stability(const creature& c) const;            // max(stability - P/Q stability, 0)
  int32_t final_max_bullet_num(const creature& c) const;     // magazine with its weight class's bonuses
  float final_change_bullet_speed(const creature& c) const;  // reload seconds, never below 0

  void install(const game_library::arm_textasset& r) override;
  const char* type_name() const override { return "ordinary_gun"; }
  void fixed_update() override;  // the muzzle flash
  void reflect(platform::reflector& r) override;

 protected:
  // Uses one bullet and starts the muzzle flash; false (after stop_attack) when the magazine is empty.
  bool use_bullet();
  // One projectile at the muzzle along d turned by `offset` degrees, with its sound.
  launcher& fire(platform::vec2 d, float offset, creature& c, bool pooled);
};
