#pragma once
#include <cstdint>
#include <vector>

#include "combat/beam_cast.hpp"
#include "platform/field_range.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "survivor/survivor_special_arm.hpp"

class survivor_arm;
class survivor_blast_shell;
class survivor_enemy;
class thunder_script;
namespace platform {
class collider2d;
class game_object;
struct object_template;
}  // namespace platform

// The firing part of weapons 5 to 12 in a survival run, built on the battle's weapons: the
// shotgun's pellet fan, the beam's pass-through cast, the howitzer's throw and the chain
// lightning's links, aimed by the survival gun and dealing their hits through the player's damage
// routine, so critical hits, hit talents, damage numbers and burns work as for the plain guns.
// The weapon table's row gives the numbers: damage, shot interval, pierce (extra monsters a beam
// passes, extra jumps of the lightning), spread (the fan, the cone, the aim's deviation) and reach
// (speed x lifetime for beams, flames and lightning; the throw's farthest point for shells).
class survivor_combat_arm : public survivor_special_arm {
 public:
  enum class style { heavy_gun, flame, grenade, shotgun, beam, fireball, chain };
  style kind = style::heavy_gun;                            // how it fires
  int32_t pellet_num = 6;                                   // shotgun: pellets a volley before bonuses
  float heat = 0;                                           // heavy gun: 0 cold to 1 hot; its spread grows with it
  float heat_per_shot = 0.08f;                              // heavy gun: heat each shot adds
  float cool_time = 0.4f;                                   // heavy gun: seconds without a shot that cool it
  float idle_timer = 0;                                     // seconds since the last shot
  float show_time = 0.12f;                                  // flame, beam and lightning stay shown this long
  float burst_radius = 1.6f;                                // shells and fireballs, before the bullet size bonus
  float jump_range = 5;                                     // lightning: farthest jump between two monsters
  float flame_width = 25;                                   // flame: least half-angle of the cone, degrees
  float flame_damage = 0;                                   // flame: damage of the shots since the last burn
  int32_t burn_timer = 5;                                   // flame: steps since the last burn
  platform::vec2 flame_aim{};                               // flame: the aim of the last shot
  platform::object_ref<platform::game_object> effect;       // the flame cone or the beam, a child shown while firing
  const platform::object_template* shell_perfab = nullptr;  // a grenade shell or a fireball
  const platform::object_template* link_perfab = nullptr;   // one lightning link (a thunder_script)
  std::vector<platform::object_ref<survivor_blast_shell>> shells;  // shells made so far, thrown again once done
  std::vector<platform::object_ref<thunder_script>> links;         // lightning links made so far

  // The style of weapon `arm` (5 to 12); false for the plain guns.
  static bool style_of(int32_t arm, style& out);

  void special_attack(survivor_arm& gun, platform::vec2 direction, float damage) override;
  void crit_fan(survivor_arm& gun, platform::vec2 direction, float damage) override;
  bool talent_applies(int32_t id) const override;

  const char* type_name() const override { return "survivor_combat_arm"; }
  void fixed_update() override;
  void on_destroy() override;
  void reflect(platform::reflector& r) override;

  // Monsters the last shot reached, in the order they were hit (tests and the benchmark read it).
  const std::vector<survivor_enemy*>& last_hits() const { return struck_; }

 private:
  void launch(survivor_arm& gun, platform::vec2 d, float rotation, float damage, bool with_audio);
  void fire_heavy_gun(survivor_arm& gun, platform::vec2 d, float damage);
  void fire_shotgun(survivor_arm& gun, platform::vec2 d, float damage);
  void fire_flame(survivor_arm& gun, platform::vec2 d, float damage);
  void burn_flame(survivor_arm& gun);
  void fire_beam(survivor_arm& gun, platform::vec2 d, float damage);
  void fire_shell(survivor_arm& gun, platform::vec2 d, float damage);
  void fire_chain(survivor_arm& gun, platform::vec2 d, float damage);
  void fire_fan(survivor_arm& gun);
  // Every monster struck takes `damage` and is set burning.
  void strike(survivor_arm& gun, float damage);
  void strike_weakening(survivor_arm& gun, float damage);
  survivor_blast_shell& free_shell();
  thunder_script& link(size_t i);
  void show_effect(bool show);
  // An angle drawn between -spread and +spread degrees (none without a spread).
  float spread_angle(float spread);

  beam_cast cast_;
  std::vector<platform::collider2d*> hits_;  // kept between shots: no allocation per shot once warm
  std::vector<survivor_enemy*> struck_;
  size_t links_shown_ = 0;
  // Talent 0's fan waiting for the next step (one a step at most: a lightning or a beam strikes
  // many monsters a shot, and every critical one would ask for another fan).
  bool fan_pending_ = false;
  platform::vec2 fan_direction_{};
  float fan_damage_ = 0;
};

template <>
struct platform::field_limits<survivor_combat_arm::style> {
  static constexpr field_range range{0, 6};
};
