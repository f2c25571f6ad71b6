#pragma once
#include <cstdint>

#include "platform/behaviour.hpp"

namespace platform {
class game_object;
class ui_joystick;
}  // namespace platform

// What the gameplay of a survival run asks of its HUD: damage numbers, the talent panel, the run end,
// the experience bar's new maximum, and the sticks and auto-aim switch it reads. The HUD implements it;
// gameplay finds it as a behaviour of the scene and never knows the HUD's class. Every method has an
// empty default, so a run without a HUD plays on.
class survivor_hud_listener : public platform::behaviour {
 public:
  // A floating damage number over `target`.
  virtual void pain_num_creat(platform::game_object& /*target*/, int32_t /*pain*/, bool /*is_crit*/) {}
  // A level-up or a boss kill: the talent choice.
  virtual void open_soldier_deskill_plane() {}
  // The run is over (time up or the player down): the end-of-run panel.
  virtual void reward() {}
  // The experience needed for the next level, shown as the bar's maximum.
  virtual void set_exp_max(float /*max*/) {}
  // Whether the gun aims and fires by itself.
  virtual bool auto_attack_on() const { return false; }
  // Whether the gun also fires with no fire input held, whenever auto-aim has a target.
  virtual bool auto_fire_on() const { return false; }
  // The touch sticks: movement and aiming (null without them).
  virtual platform::ui_joystick* move_stick() const { return nullptr; }
  virtual platform::ui_joystick* aim_stick() const { return nullptr; }
};
