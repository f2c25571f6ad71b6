#pragma once
#include <cstdint>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/input_state.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_text.hpp"

struct game_settings;

// Puts the options of the settings file into effect for the whole session: the keyboard controls,
// full screen and the frame-rate display in a corner of every screen. It sits on the session object,
// so it outlives the scenes; a damaged or absurd option has been replaced by its default on loading,
// and the player is told so once.
class game_options : public platform::behaviour {
 public:
  platform::object_ref<platform::ui_text> frame_rate_text;  // the corner display (editor)
  bool show_fps = false;
  float frame_rate = 0;  // frames a second, measured over the last half second of real time

  static constexpr double frame_rate_period = 0.5;

  const char* type_name() const override { return "game_options"; }
  void awake() override;
  void update() override;
  void reflect(platform::reflector& r) override;

  // The options of `s` from now on; at start-up the window only goes to full screen, never back
  // (--fullscreen holds).
  void apply(const game_settings& s, bool at_start = false);
  // The keys of `s` drive the axes and the game's bound actions of `in`.
  static void apply_controls(platform::input_state& in, const game_settings& s);
  // The session's copy, or null.
  static game_options* find();

 private:
  void show_frame_rate();
  double period_start_ = -1;
  int64_t period_frames_ = 0;
};
