#pragma once
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_template.hpp"

// The pool of player-side projectiles: its stock is the inactive projectiles parented to it. It makes
// a projectile only when the stock is empty and never destroys one.
class ordinary_bullet_object_pool_survivor_mode : public platform::behaviour {
 public:
  static ordinary_bullet_object_pool_survivor_mode* instance;
  const platform::object_template* ordinary_bullet_object_perfab = nullptr;

  const char* type_name() const override { return "ordinary_bullet_object_pool_survivor_mode"; }
  void reflect(platform::reflector& r) override;
  void start() override;
  void on_destroy() override;

  // An active player projectile at `p`; the caller sets its direction and rotation.
  platform::game_object& use_object(platform::vec3 p, float during, float attack, bool is_player_audio);
  // Puts a projectile back into the stock.
  static void return_object(platform::game_object& g);
  // Projectiles made so far (stock and in flight).
  int created() const { return created_; }

 private:
  int created_ = 0;
};
