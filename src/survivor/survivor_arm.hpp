#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/enums.hpp"
#include "data/talent.hpp"
#include "data/zengyi.hpp"
#include "platform/behaviour.hpp"
#include "platform/camera.hpp"
#include "platform/collider2d.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "survivor/nearest_monster_search.hpp"

class survivor_hud_listener;
class survivor_mode_manager;
class survivor_player;
class launcher_survivor_mode;
class survivor_special_arm;

// The player's gun in a survival run: aims at the nearest monster (or where the player points),
// mirrors the player towards the aim, fires pooled projectiles while the fire input is held,
// reloads its magazine with a timed reload, and slows the player while firing.
class survivor_arm : public platform::behaviour {
 public:
  game_library::survivor_mode_arm_type arm_type = game_library::survivor_mode_arm_type::Pistol;
  platform::object_ref<survivor_hud_listener> ui_manager;
  platform::object_ref<survivor_mode_manager> game_manager;
  float auto_target_timer = 0;  // frame time since the last target search
  platform::object_ref<platform::camera> main_camera;
  bool is_attack_slow = false;  // the firing slow is applied to the player
  platform::object_ref<platform::game_object> auto_target;
  int32_t id = 0;  // weapons 0 to 4 fire plain bullets, the others through their special part
  std::string arm_name;
  float attack = 0;
  float attack_speed = 0;  // shot interval, seconds
  float speed = 0;         // projectile speed
  int32_t through_num = 0;
  float during_time = 0;  // projectile lifetime, seconds
  float crit = 0;
  float crit_pro = 0;
  float change_bullet_time = 0;  // reload time, seconds
  float stability = 0;           // spread, +- degrees
  int32_t max_bullet_num = 0;
  int32_t now_bullet_num = 0;
  float arm_timer = 0;  // seconds since the last shot
  game_library::creature_team team = game_library::creature_team::player;
  bool can_change_bullet = true;  // no reload is running

  // Every weapon of the table fires in this mode.
  static constexpr int32_t firing_arm_count = 13;
  static bool fires(int32_t arm) { return arm >= 0 && arm < firing_arm_count; }

  const char* type_name() const override { return "survivor_arm"; }
  void start() override;
  void update() override;
  void fixed_update() override;
  void reflect(platform::reflector& r) override;

  float final_attack() const;
  float final_attack_speed() const;
  int32_t final_throughnum() const;
  float final_speed() const;
  float final_crit() const;
  float final_crit_pro() const;
  float final_during() const;
  float final_stability() const;
  float final_change_bullet_speed() const;
  int32_t final_bullet_num() const;

  void to_change_bullet();
  platform::sequence change_bullet();
  void set_arm_value();
  void get_auto_target();
  void arm_rotate();
  void to_attack();
  void gun_attack();

  // One pooled projectile from the muzzle (the first child) along `director`.
  launcher_survivor_mode& launch(platform::vec2 director, float rotation, float during, float damage, bool with_audio);
  bool auto_mode() const;
  // The aim is a direction only (the phone's right stick by hand), not a point aimed at.
  bool aims_by_direction() const;
  // The aimed monster, if it is still in play.
  platform::game_object* live_target() const;
  survivor_player* player() const;
  // The physics layers of the run's monsters (none without a run manager).
  uint32_t monster_mask() const;
  // The firing part of weapons 5 to 12 (null for the plain guns).
  survivor_special_arm* special() const;
  // Talent `id` can change something on this weapon; talents that cannot are not offered with it.
  bool talent_applies(int32_t id) const;
  // Damage of the k-th monster a shot reaches (k from 0): x0.8 a monster passed, x1.1 with talent 1.
  float pierce_damage(float damage, int32_t k) const;

 private:
  const game_library::zengyi& bonus() const;
  bool talent(game_library::talent::id id) const;
  platform::vec2 fire_direction() const;
  void mirror(bool left);
  void kill_random_monster();

  platform::object_ref<survivor_player> player_;
  nearest_monster_search search_;
};
