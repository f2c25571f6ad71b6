#pragma once
#include <cstdint>
#include <deque>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_joystick.hpp"
#include "platform/ui_slider.hpp"

// The run's HUD as far as the run itself needs it: the two sticks, the auto-aim switch, the
// experience bar, damage numbers, the talent choice and the result screen. This small version
// records what it is asked to show; the full HUD keeps these names.
class survivor_ui_manager : public platform::behaviour {
 public:
  struct pain_num {
    platform::object_ref<platform::game_object> target;
    int32_t pain = 0;
    bool is_crit = false;
  };

  platform::object_ref<platform::ui_joystick> left_handle;   // movement stick
  platform::object_ref<platform::ui_joystick> right_handle;  // aiming stick
  platform::object_ref<platform::ui_slider> exp_slider;      // experience bar
  bool is_auto_attack = true;

  // What has been shown so far.
  int32_t pain_num_count = 0;
  std::deque<pain_num> last_pain_nums;  // newest last, at most `kept_pain_nums`
  int32_t deskill_plane_open_count = 0;
  int32_t reward_count = 0;
  static constexpr size_t kept_pain_nums = 64;

  const char* type_name() const override { return "survivor_ui_manager"; }
  void reflect(platform::reflector& r) override;

  // A floating damage number over `target`.
  void pain_num_creat(platform::game_object& target, int32_t pain, bool is_crit);
  // The level-up talent choice (the caller decides about the game speed).
  void open_soldier_deskill_plane();
  // The end-of-run result; stops the game.
  void reward();
};
