#pragma once
#include <SDL.h>

#include <string>

namespace platform::sdl {

// SDL's virtual joystick described as a game controller with every button and axis, so SDL maps it
// as one (A is button 0, Start 6, the D-pad 11 to 14; the sticks are axes 0 to 3, the triggers 4
// and 5). The game sees it as any pad: a "controller added" event on its next poll, then the button
// and axis events of what is set. For plays and tests on a machine without a device.
class virtual_controller {
 public:
  virtual_controller() = default;
  ~virtual_controller() { detach(); }
  virtual_controller(const virtual_controller&) = delete;
  virtual_controller& operator=(const virtual_controller&) = delete;

  // Attaches the controller (starting SDL's controller support, which the frontend shares).
  bool attach(std::string& error);
  // Unplugs it: the game gets a "controller removed" event on its next poll.
  void detach();
  bool attached() const { return stick_ != nullptr; }

  void button(SDL_GameControllerButton b, bool down);
  // A raw axis value, -32768 to 32767 (SDL's y grows downwards).
  void axis(SDL_GameControllerAxis a, Sint16 value);
  // A stick tilted to (x, y), each -1 to 1, y up as the game reads it.
  void stick(bool left, float x, float y);
  void trigger(SDL_GameControllerAxis a, bool pulled);

 private:
  int device_index() const;
  bool started_ = false;
  int index_ = -1;
  SDL_Joystick* stick_ = nullptr;
};

}  // namespace platform::sdl
