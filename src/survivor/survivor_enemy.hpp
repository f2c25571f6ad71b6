#pragma once
#include <cstdint>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/collider2d.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "platform/object_template.hpp"

class survivor_mode_manager;
class survivor_player;
namespace platform {
class collider2d;
class rigidbody2d;
class animator;
}  // namespace platform

// A monster of a survival run, reused through the monster pool: chases the player, hurts it on
// contact, pauses after bumping into something, burns, and drops experience when it dies.
// Kinds 0 to 3 are ordinary, 4 to 6 the bosses, which also fire.
class survivor_enemy : public platform::behaviour {
 public:
  platform::object_ref<survivor_mode_manager> game_manager;
  int32_t id = 0;  // monster kind
  std::string monster_name;
  float max_hp = 0;
  float hp = 0;
  float attack = 0;
  float attack_speed = 0;  // seconds between attack-timer expiries
  float attack_timer = 0;
  bool can_move = true;
  float movespeedzengyi = 0;                // movement bonus, used as 1 + value
  float zengshang = 0;                      // extra damage taken, used as 1 + value
  platform::vec3 origon_size{1, 1, 1};      // the template's scale
  platform::rigidbody2d* this_r = nullptr;  // own body
  platform::animator* this_a = nullptr;     // own animation controller
  float distance_check_timer = 0;           // grows at each attack-timer expiry of an ordinary monster
  float move_speed = 0;
  platform::object_ref<platform::game_object> burn_gameobject;
  bool is_burn = false;
  int32_t burn_timer = 0;                               // fixed steps burned so far
  bool is_bis = false;                                  // the bump pause is running
  const platform::object_template* launcher = nullptr;  // boss projectile

  // Ordinary monsters farther than this from the player are culled once they have lived long enough.
  static constexpr float cull_distance = 30.0f;

  const char* type_name() const override { return "survivor_enemy"; }
  void awake() override;
  void fixed_update() override;
  void on_collision_enter(platform::collision2d& c) override;
  void reflect(platform::reflector& r) override;

  void restart();
  void pain_player(survivor_player& player);
  // Sets it burning, the burn's time starting again.
  void ignite() {
    is_burn = true;
    burn_timer = 0;
  }
  platform::sequence bis();

  bool is_boss() const { return id >= 4 && id <= 6; }
  // True once the distance rule has removed this monster (it is gone at the end of the frame).
  bool removed_by_distance() const { return removed_; }
  // The monster behind a collider while it can still be hit (alive, not culled, in play), or null.
  static survivor_enemy* live_behind(platform::collider2d& c);

 private:
  void chase(platform::vec2 player_position);
  bool attack_timer_step(platform::vec2 player_position);
  void fire(platform::vec2 direction, float speed, float during);
  void die();
  void burn_step();
  void death_burst();
  bool removed_ = false;
};
