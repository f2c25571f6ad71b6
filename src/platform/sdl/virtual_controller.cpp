/*
 * Plugs a software-made pad into SDL and feeds it button and axis values. Attaching goes in steps,
 * and detach undoes whichever of them were reached, so a failed attach, a repeated one and the
 * destructor share one path. The setters write through the open joystick handle and do nothing
 * while there is none.
 */
#include "platform/sdl/virtual_controller.hpp"

#include <algorithm>

namespace platform::sdl {

bool virtual_controller::attach(std::string& error) {
  detach();
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("no controller support: ") + SDL_GetError();
    return false;
  }
  // Set only once the start succeeded, so detach gives back exactly one reference to the
  // subsystem, which SDL counts.
  started_ = true;
  SDL_VirtualJoystickDesc d{};
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  d.naxes = SDL_CONTROLLER_AXIS_MAX;
  d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  d.name = "ringfall virtual pad";
  index_ = SDL_JoystickAttachVirtualEx(&d);
  if (index_ < 0) {
    // The message is copied before detach, whose own SDL calls could replace it.
    error = std::string("cannot attach a virtual pad: ") + SDL_GetError();
    detach();
    return false;
  }
  stick_ = SDL_JoystickOpen(index_);
  if (!stick_) {
    error = std::string("cannot open the virtual pad: ") + SDL_GetError();
    detach();
    return false;
  }
  // A joystick axis rests at 0, which a trigger reads as half pulled: rest them at the bottom.
  trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, false);
  trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, false);
  return true;
}

// The pad's device index now (other devices may have come or gone since it was attached).
int virtual_controller::device_index() const {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickIsVirtual(i) && stick_ && SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(stick_))
      return i;
  return index_;
}

void virtual_controller::detach() {
  // Looked up while the stick is still open, since the search matches its instance id; after a
  // failed open the index from attaching serves.
  const int at = index_ >= 0 ? device_index() : -1;
  if (stick_) SDL_JoystickClose(stick_);
  if (at >= 0) SDL_JoystickDetachVirtual(at);
  stick_ = nullptr;
  index_ = -1;
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

void virtual_controller::button(SDL_GameControllerButton b, bool down) {
  if (stick_) SDL_JoystickSetVirtualButton(stick_, b, down ? SDL_PRESSED : SDL_RELEASED);
}

void virtual_controller::axis(SDL_GameControllerAxis a, Sint16 value) {
  if (stick_) SDL_JoystickSetVirtualAxis(stick_, a, value);
}

void virtual_controller::stick(bool left, float x, float y) {
  // Clamping first keeps the cast in range: 0.5 gives 16383, and 2 gives 32767 just as 1 does.
  auto raw = [](float v) { return static_cast<Sint16>(std::clamp(v, -1.0f, 1.0f) * 32767); };
  axis(left ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX, raw(x));
  axis(left ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY, raw(-y));
}

void virtual_controller::trigger(SDL_GameControllerAxis a, bool pulled) {
  axis(a, pulled ? Sint16{32767} : Sint16{-32768});
}

}  // namespace platform::sdl
