#pragma once

#include "combat/creature.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"

namespace platform {
class ui_joystick;
}

// The hero in person on the field, steered by the player: keys move it and the mouse aims and
// fires (aim = pointer - screen centre, the camera following it), or with phone controls the
// left on-screen stick moves and the right one aims and fires. It has no path agent (it is never
// knocked back) and no buffs tick on it. Its death clears the camera's follow.
class hero : public creature {
 public:
  platform::object_ref<platform::ui_joystick> left_handle;   // moves
  platform::object_ref<platform::ui_joystick> right_handle;  // aims and fires

  void dead_trigger() override;   // leaves `players`, takes its summons along, frees the camera
  void arm_rotate() override;     // faces and turns the weapon by the aim
  virtual void set_base_value();  // reads hero row `id` and joins `players`

  const char* type_name() const override { return "hero"; }
  void start() override;
  void fixed_update() override;  // fire or stop, then move
  void reflect(platform::reflector& r) override;

  void hero_start();         // the hero's own passive: life steal of hero 2 above level 1
  void use_handle_attack();  // fires while the fire input is held, else stops the weapon
  void move();               // the movement input sets the body's velocity

  // Ours: what the fire and movement inputs read this step.
  bool fire_input() const;
  platform::vec2 aim_input() const;   // right stick, or pointer - screen centre (whole pixels)
  platform::vec2 move_input() const;  // left stick, or the raw axes

 private:
  void find_handles();
  void show_handles(bool on);
};
