#pragma once
#include <SDL.h>

#include <string>

#include "platform/sdl/virtual_controller.hpp"

// A gamepad for tests on a machine without one: the engine's virtual controller (SDL's virtual
// joystick described as a game controller), attached when made. The game sees it as any pad: a
// "controller added" event on its next poll, then the button and axis events of what the test
// sets. Set a state, run a frame or two of the game, read what it did.
class virtual_pad {
 public:
  virtual_pad() { pad_.attach(error_); }
  virtual_pad(const virtual_pad&) = delete;
  virtual_pad& operator=(const virtual_pad&) = delete;

  // Empty when the pad is attached, else why not.
  const std::string& error() const { return error_; }
  bool attached() const { return pad_.attached(); }
  // Unplugs the pad: the game gets a "controller removed" event on its next poll.
  void detach() { pad_.detach(); }

  void press(SDL_GameControllerButton b) { pad_.button(b, true); }
  void release(SDL_GameControllerButton b) { pad_.button(b, false); }
  void button(SDL_GameControllerButton b, bool down) { pad_.button(b, down); }
  // A raw axis value, -32768 to 32767 (SDL's y grows downwards).
  void axis(SDL_GameControllerAxis a, Sint16 value) { pad_.axis(a, value); }
  // A stick tilted to (x, y), each -1 to 1, y up as the game reads it.
  void left_stick(float x, float y) { pad_.stick(true, x, y); }
  void right_stick(float x, float y) { pad_.stick(false, x, y); }
  void trigger(SDL_GameControllerAxis a, bool pulled) { pad_.trigger(a, pulled); }
  void right_trigger(bool pulled) { pad_.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, pulled); }

 private:
  platform::sdl::virtual_controller pad_;
  std::string error_;
};
