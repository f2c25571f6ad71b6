#pragma once
#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/input_state.hpp"
#include "platform/sdl/letterbox.hpp"

namespace platform::sdl {

// Turns SDL events into the engine's input state: keys by lower-case name ("a", "space",
// "escape", "f11", "return", "up"...), the axes from the input's axis keys (WASD unless the game
// chose others) and the arrows, the mouse in canvas
// pixels, touches (fingers, and the mouse too in touch mode) and the gamepad (sticks, right trigger,
// Start as "pause", A as "pad_a", the D-pad as "pad_up"/"pad_down"/"pad_left"/"pad_right").
class input_mapper {
 public:
  // Where event coordinates land on the canvas: output = event * to_output, then the letterbox.
  struct mapping {
    letterbox lb;
    vec2 to_output{1, 1};
    vec2 output_size{1920, 1080};
  };
  ~input_mapper();
  void set_touch_mode(bool on) { touch_ = on; }
  void handle(const SDL_Event& ev, const mapping& m);
  // Current state plus everything since the last call.
  void apply(input_state& in);
  void close_pads();
  static std::string key_name(SDL_Keycode k);
  static constexpr float stick_dead_zone = 0.2f;
  // A stick reading (-32768..32767 per axis, SDL's y down) as a vector with y up, dead zone removed.
  static vec2 stick(Sint16 x, Sint16 y);

 private:
  void key(const std::string& name, bool down, bool repeat);
  void mouse_button(const SDL_MouseButtonEvent& b, const mapping& m);
  void finger(const SDL_TouchFingerEvent& f, const mapping& m);
  void pad_button(Uint8 button, bool down);
  void pad_axis(const SDL_ControllerAxisEvent& a);
  void pad_as_mouse_and_keys(input_state& in);
  void add_touch(int id, vec2 p, touch_point::phase_t phase);
  bool touch_ = false;
  std::set<std::string> held_, down_;
  std::set<std::string> released_;  // let go this frame, still held until the frame is read
  vec2 mouse_{};
  bool mouse_held_[3] = {}, mouse_down_[3] = {}, mouse_up_[3] = {};
  std::vector<touch_point> touches_;
  std::map<SDL_FingerID, int> fingers_;
  int next_finger_ = 1;  // the mouse is finger 0 in touch mode
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  Sint16 axes_[SDL_CONTROLLER_AXIS_MAX] = {};
};

}  // namespace platform::sdl
