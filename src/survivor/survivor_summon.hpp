#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/talent.hpp"
#include "platform/behaviour.hpp"
#include "platform/collider2d.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "survivor/nearest_monster_search.hpp"

class survivor_mode_manager;
class survivor_hud_listener;
class survivor_enemy;
namespace platform {
class rigidbody2d;
}

// A companion of a survival run. Kind 1, the drone, circles the player and fires short bursts of
// pooled projectiles at the nearest monster; kind 0, the spider, runs at the nearest monster and
// bites it. Both live for the summon table's time plus the run's summon bonus; spiders are capped.
class survivor_summon : public platform::behaviour {
 public:
  static constexpr int32_t spider_id = 0;
  static constexpr int32_t drone_id = 1;

  platform::object_ref<survivor_mode_manager> game_manager;
  platform::object_ref<survivor_hud_listener> ui_manager;
  int32_t id = 0;  // 0 spider, 1 drone; row of the summon table (set by the creator)
  std::string summon_name;
  float max_hp = 0;                                         // not used in survival runs
  float hp = 0;                                             // not used in survival runs
  float attack = 0;                                         // table damage
  float attack_speed = 0;                                   // table attack interval, seconds
  float during = 0;                                         // lifetime left, seconds
  bool can_move = true;                                     // not used in survival runs
  platform::rigidbody2d* this_r = nullptr;                  // own body
  float _angle = 0;                                         // the drone's orbit angle, degrees
  platform::object_ref<platform::game_object> auto_target;  // the monster aimed at
  float auto_target_timer = 0;                              // frame time since the last target search
  float attack_timer = 0;                                   // seconds since the last attack

  // Spiders alive in this run and their cap; both start afresh with every run.
  static int32_t spider_num;
  static int32_t spider_max_num;
  static constexpr int32_t spider_cap = 6;

  static constexpr float orbit_radius = 2.5f;
  static constexpr float spider_speed = 2.5f;  // units per second
  static constexpr float bite_distance = 1.1f;
  static constexpr float drone_shot_life = 0.5f;
  static constexpr float burst_gap = 0.1f;  // seconds between the shots of a burst

  const char* type_name() const override { return "survivor_summon"; }
  void awake() override;
  void start() override;
  void update() override;
  void fixed_update() override;
  void on_trigger_enter(platform::collider2d& other) override;
  void on_collision_enter(platform::collision2d& c) override;
  void reflect(platform::reflector& r) override;

  // A new run: no spiders, the cap back at 6.
  static void reset_run_counts();
  // Calls a spider at `p` unless the cap is reached; returns it, or null.
  static platform::game_object* call_spider(survivor_mode_manager& m, platform::vec3 p);

  float final_attack_speed() const;
  float final_attack() const;
  float final_crit_pro() const;
  float final_crit() const;

  void pain_enemy(survivor_enemy& enemy, float attack);
  platform::sequence wurenji_attack(int32_t bullet_num, float attack_zengyi);
  void get_auto_target();
  void to_attack();

  // The aimed monster while it is still in play (a pooled monster that died is not).
  platform::game_object* live_target() const;
  // True once the lifetime has run out (the destroy is pending).
  bool ended() const { return ended_; }
  bool is_spider() const { return id == spider_id; }
  bool is_drone() const { return id == drone_id; }

 private:
  bool talent(game_library::talent::id t) const;
  void orbit();
  void chase();
  void drone_attack();
  void spider_attack();
  bool drone_shot(float attack_zengyi);
  void fire_projectile(platform::vec2 direction, float damage);
  void lifetime_step();
  void touch_monster(platform::game_object& other);
  platform::vec2 muzzle() const;

  bool ended_ = false;
  bool counted_ = false;  // this spider is in spider_num
  nearest_monster_search search_;
};
