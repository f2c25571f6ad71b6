#pragma once
#include <SDL.h>

#include <string>

// A gamepad for tests on a machine without one: SDL's virtual joystick, described as a game
// controller with every button and axis, so SDL maps it as one (A is button 0, Start 6, the D-pad
// 11 to 14; the sticks are axes 0 to 3, the triggers 4 and 5). The game sees it as any pad: a
// "controller added" event on its next poll, then the button and axis events of what the test
// sets. Set a state, run a frame or two of the game, read what it did.
class virtual_pad {
 public:
  // Attaches the pad (and starts SDL's controller support, which the game's frontend shares).
  virtual_pad() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      error_ = std::string("no controller support: ") + SDL_GetError();
      return;
    }
    started_ = true;
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "ringfall virtual pad";
    index_ = SDL_JoystickAttachVirtualEx(&d);
    if (index_ < 0) {
      error_ = std::string("cannot attach a virtual pad: ") + SDL_GetError();
      return;
    }
    stick_ = SDL_JoystickOpen(index_);
    if (!stick_) {
      error_ = std::string("cannot open the virtual pad: ") + SDL_GetError();
      return;
    }
    // A joystick axis rests at 0, which a trigger reads as half pulled: rest them at the bottom.
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, false);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, false);
  }
  ~virtual_pad() {
    detach();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  virtual_pad(const virtual_pad&) = delete;
  virtual_pad& operator=(const virtual_pad&) = delete;

  // Empty when the pad is attached, else why not.
  const std::string& error() const { return error_; }
  bool attached() const { return stick_ != nullptr; }
  // Unplugs the pad: the game gets a "controller removed" event on its next poll.
  void detach() {
    const int at = index_ >= 0 ? find_index() : -1;
    if (stick_) SDL_JoystickClose(stick_);
    if (at >= 0) SDL_JoystickDetachVirtual(at);
    stick_ = nullptr;
    index_ = -1;
  }

  void press(SDL_GameControllerButton b) { button(b, true); }
  void release(SDL_GameControllerButton b) { button(b, false); }
  void button(SDL_GameControllerButton b, bool down) {
    if (stick_) SDL_JoystickSetVirtualButton(stick_, b, down ? SDL_PRESSED : SDL_RELEASED);
  }
  // A raw axis value, -32768 to 32767 (SDL's y grows downwards).
  void axis(SDL_GameControllerAxis a, Sint16 value) {
    if (stick_) SDL_JoystickSetVirtualAxis(stick_, a, value);
  }
  // A stick tilted to (x, y), each -1 to 1, y up as the game reads it.
  void left_stick(float x, float y) { tilt(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, x, y); }
  void right_stick(float x, float y) { tilt(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, x, y); }
  void trigger(SDL_GameControllerAxis a, bool pulled) { axis(a, pulled ? Sint16{32767} : Sint16{-32768}); }
  void right_trigger(bool pulled) { trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, pulled); }

 private:
  static Sint16 raw(float v) {
    const float c = v < -1 ? -1 : v > 1 ? 1 : v;
    return static_cast<Sint16>(c * 32767);
  }
  void tilt(SDL_GameControllerAxis ax, SDL_GameControllerAxis ay, float x, float y) {
    axis(ax, raw(x));
    axis(ay, raw(-y));
  }
  // The pad's device index now (other devices may have come or gone since it was attached).
  int find_index() const {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickIsVirtual(i) && stick_ && SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(stick_))
        return i;
    return index_;
  }

  bool started_ = false;
  int index_ = -1;
  SDL_Joystick* stick_ = nullptr;
  std::string error_;
};
