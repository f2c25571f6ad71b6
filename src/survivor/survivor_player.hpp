#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "data/talent.hpp"
#include "data/zengyi.hpp"
#include "platform/behaviour.hpp"
#include "platform/collider2d.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "survivor/survivor_run_stats.hpp"

class survivor_hud_listener;
class survivor_mode_manager;
class survivor_arm;
class survivor_enemy;
namespace platform {
class rigidbody2d;
class sprite_renderer;
class animator;
}  // namespace platform

// The character of a survival run: moves, owns the gun and the pickup circle, keeps hp,
// experience, level and talents, takes hits with a short invulnerability and streams the scenery
// around itself on an endless 3 x 3 grid of areas.
class survivor_player : public platform::behaviour {
 public:
  struct area_point {
    int32_t x = 0, y = 0;  // world units, the centre of an area
  };
  using woods = std::vector<platform::object_ref<platform::game_object>>;

  static survivor_player* instance;  // the one player of the run

  platform::object_ref<survivor_hud_listener> ui_manager;
  platform::object_ref<survivor_mode_manager> game_manager;
  platform::object_ref<platform::game_object> change_bullet_ui_gameobject;  // reload bar
  float exp = 0;
  int32_t level = 0;
  platform::object_ref<platform::game_object> exp_circle;  // pickup circle (child)
  float speed = 50;
  float attack_move_slow = 0.7f;  // movement-multiplier penalty while firing
  platform::object_ref<survivor_arm> this_arm;
  float max_hp = 0;
  float hp = 0;
  float recovery_hp = 0;  // base hp regained per second
  game_library::zengyi this_zengyi;
  int32_t wudi_timer = 80;              // fixed steps since the last hit taken
  float wudi_during = 1.5f;             // invulnerability after a hit, seconds
  std::vector<int32_t> player_deskill;  // talents taken, in order
  int32_t second_timer = 0;
  float d_35_timer = 0;
  float d_37_timer = 0;
  bool d_36_bool = false;
  int32_t d_25_timer = 0;
  float d_40_timer = 0;
  bool is_dead = false;
  bool is_relife = false;
  int32_t ev_x = 0, ev_y = 0;                      // area the scenery grid is centred on
  uint32_t woods_layer = 0;                        // layer mask of scenery
  std::array<std::array<woods, 3>, 3> woods_list;  // [column left to right][row bottom to top]

  static constexpr float area_width = 36.0f;
  static constexpr float area_height = 20.0f;

  const char* type_name() const override { return "survivor_player"; }
  void awake() override;
  void fixed_update() override;
  void on_collision_enter(platform::collision2d& c) override;
  void on_destroy() override;
  void reflect(platform::reflector& r) override;

  bool has_deskill(game_library::talent::id id) const;
  float final_movespeed() const;
  float final_max_hp() const;
  float final_recovery_hp() const;
  void recovery(float r_hp);
  // Experience that takes the player from `level` to the next.
  static float exp_needed(int32_t level) { return static_cast<float>(7 * level + 5); }
  void add_exp();
  void add_level();
  void change_exp_circle_size(float size);
  // The player's damage routine against a monster; `from` only sorts the run's damage statistics.
  void pain_enemy(survivor_enemy& enemy, float attack, damage_source from = damage_source::weapon);
  // Talent 0's reward for a critical hit: three more shots of the weapon in a fan around the aim.
  void fire_crit_fan();

  void set_base_value();
  void move();
  void second_pre_funtion();
  void dead();
  void map_process();
  void set_area_woods(woods& list, area_point centre);

 private:
  void once_a_second();
  void talent_36_second();
  void blast_around();
  void call_spider();
  void shift_columns(bool to_right);
  void shift_rows(bool up, int32_t centre_column);
  void destroy_woods(woods& list);
  platform::vec2 aim_direction() const;

  platform::rigidbody2d* body_ = nullptr;
  platform::sprite_renderer* sprite_ = nullptr;
  platform::animator* animator_ = nullptr;
  std::vector<platform::collider2d*> query_;
  std::vector<survivor_enemy*> hit_list_;
};
