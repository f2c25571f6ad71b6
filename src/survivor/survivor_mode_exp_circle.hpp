#pragma once
#include "platform/behaviour.hpp"
#include "platform/collider2d.hpp"
#include "platform/light2d.hpp"
#include "platform/object_ref.hpp"

// The pickup circle around the player: experience points that touch it fly to the player; on the
// dark map it carries the player's light; two talents slow and weaken monsters inside it.
class survivor_mode_exp_circle : public platform::behaviour {
 public:
  platform::object_ref<platform::light2d> player_light;
  bool light_is_run = true;

  static constexpr float aura = 0.2f;

  const char* type_name() const override { return "survivor_mode_exp_circle"; }
  void awake() override;
  void fixed_update() override;
  void on_trigger_enter(platform::collider2d& other) override;
  void on_trigger_exit(platform::collider2d& other) override;
  void reflect(platform::reflector& r) override;

 private:
  void apply_aura(platform::collider2d& other, float sign);
};
