#pragma once
#include <cstdint>
#include <vector>

#include "platform/behaviour.hpp"

class game_manager;
namespace game_library {
struct skill;
struct soldiers_deskill;
}  // namespace game_library

// What the battle asks of its screen: the gold, wave, frame-rate and population texts, the wave and
// leave buttons, the speed and pause faces, the coupon question and the retreat offer, the hero's skill
// slots, the soldier panel, the talent cards and the build spots. The screen implements it on the battle
// manager's object; the manager never knows the screen's class, and every method has an empty default,
// so a battle without a screen plays on.
class defense_hud_listener : public platform::behaviour {
 public:
  // The battle woke: the screen's buttons now call `battle`.
  virtual void hud_start(game_manager& /*battle*/) {}

  // Texts.
  virtual void display_glod_coin(int32_t /*glod_coin*/) {}
  virtual void display_wave(int32_t /*wave*/, bool /*is_start_wave*/, int32_t /*wave_timer*/) {}
  virtual void display_fps(double /*fps*/) {}
  virtual void display_now_man_num(int32_t /*free_places*/) {}  // places left under the population cap

  // Buttons and panels.
  virtual void show_wave_button(bool /*on*/) {}
  virtual void show_back_menu_button() {}  // the battle is over
  virtual void display_game_speed(float /*game_speed*/) {}
  virtual void display_stop_time(bool /*paused*/) {}
  virtual void ask_four_speed(int32_t /*coupons*/) {}  // the coupon question, with the count held
  virtual void close_four_speed_question() {}
  virtual void offer_fall_back(int32_t /*glod_coin*/) {}  // the retreat offer, with the gold it pays
  virtual void close_fall_back() {}

  // Hero skill slot `slot` takes skill `s`; false when the screen has no such slot.
  virtual bool enable_skill(int32_t /*slot*/, const game_library::skill& /*s*/, int32_t /*select_hero*/,
                            int32_t /*hero_level*/) {
    return false;
  }

  // The soldier panel: slides it in or out (true when it came in); builds the summon list or, with
  // `dismiss_list`, the list of soldiers on the field (false when the screen has no panel).
  virtual bool toggle_soldier_panel() { return false; }
  virtual bool build_soldier_list(bool /*dismiss_list*/) { return false; }

  // The talent choice: shows `cards`, or closes.
  virtual void open_soldier_deskill_cards(const std::vector<game_library::soldiers_deskill>& /*cards*/) {}
  virtual void close_soldier_deskill_plane() {}

  // The build spots: what each offers, and a press this frame that may raise one's panel.
  virtual void building_start(const std::vector<int32_t>& /*can_build_id*/) {}
  virtual void building_update() {}
};
