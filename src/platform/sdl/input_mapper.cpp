/*
 * Collects SDL events between frames and writes them into the engine's input state once per frame.
 * handle() updates lasting state (held keys, mouse position, stick axes, open pads) and gathers
 * short-lived events (presses, releases, touches). apply() copies the first kind, adds the second
 * to what the input state already holds, and then empties its own lists. Gamepad buttons go
 * through the same key path as the keyboard. Touch mode turns the left mouse button into finger 0
 * and switches off the use of a pad as mouse and keys.
 */
#include "platform/sdl/input_mapper.hpp"

#include "platform/camera.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform::sdl {
namespace {
// The engine's order is left, right, middle, unlike SDL's numbering; -1 makes the caller ignore
// other buttons.
int button_index(Uint8 b) {
  return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
}

const char* pad_key(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_START: return "pause";
    case SDL_CONTROLLER_BUTTON_A: return "pad_a";
    case SDL_CONTROLLER_BUTTON_B: return "pad_b";
    case SDL_CONTROLLER_BUTTON_X: return "pad_x";
    case SDL_CONTROLLER_BUTTON_Y: return "pad_y";
    case SDL_CONTROLLER_BUTTON_BACK: return "pad_back";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "pad_up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "pad_down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "pad_left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "pad_right";
    default: return nullptr;
  }
}

// Window coordinates can be smaller than output pixels on high-density displays: with to_output
// 2,2 the point 100,50 becomes output pixel 200,100 before the letterbox is taken off.
vec2 event_point(float x, float y, const input_mapper::mapping& m) {
  return m.lb.to_canvas({x * m.to_output.x, y * m.to_output.y});
}
}  // namespace

input_mapper::~input_mapper() { close_pads(); }

void input_mapper::close_pads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
}

std::string input_mapper::key_name(SDL_Keycode k) {
  std::string n = SDL_GetKeyName(k);
  // tolower() is undefined for negative values, so bytes beyond ASCII must pass through unsigned
  // char.
  for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n;
}

// The dead zone is taken from the vector's length, not from each axis, so the direction is kept. A
// tilt of 0.6 along x becomes (0.6 - 0.2) / 0.8 = 0.5, so movement starts from zero at the edge of
// the zone. Diagonals are capped at length 1, and -32768 is clamped because it falls just below
// -1.
vec2 input_mapper::stick(Sint16 x, Sint16 y) {
  vec2 v{std::max(-1.0f, x / 32767.0f), -std::max(-1.0f, y / 32767.0f)};
  float m = v.magnitude();
  // Returning here also keeps the division by m below away from zero.
  if (m <= stick_dead_zone) return {};
  float scaled = std::min(1.0f, (m - stick_dead_zone) / (1 - stick_dead_zone));
  return v * (scaled / m);
}

// A key let go in the frame it went down, or a modifier let go during the frame, still reads as held
// in that frame: a quick tap is seen, and Shift+Tab typed within one frame stays Shift+Tab.
void input_mapper::key(const std::string& name, bool down, bool repeat) {
  if (name.empty()) return;
  if (!down) {
    const bool modifier = name.find("shift") != std::string::npos || name.find("ctrl") != std::string::npos ||
                          name.find("alt") != std::string::npos;
    // A name in down_ was pressed since the last apply(), so its release has to wait. Other keys
    // held from an earlier frame leave held_ at once.
    if (modifier || down_.count(name)) released_.insert(name);
    else held_.erase(name);
    return;
  }
  // Pressed again before apply(): the waiting release is dropped, or it would remove a key that is
  // down.
  released_.erase(name);
  held_.insert(name);
  // Auto-repeat keeps the key held but does not count as a new press.
  if (!repeat) down_.insert(name);
}

void input_mapper::add_touch(int id, vec2 p, touch_point::phase_t phase) {
  touch_point t;
  t.id = id;
  t.position = p;
  t.phase = phase;
  touches_.push_back(t);
}

void input_mapper::mouse_button(const SDL_MouseButtonEvent& b, const mapping& m) {
  mouse_ = event_point(static_cast<float>(b.x), static_cast<float>(b.y), m);
  int i = button_index(b.button);
  if (i < 0) return;
  bool down = b.type == SDL_MOUSEBUTTONDOWN;
  // In touch mode the left button becomes finger 0 and the other buttons only move the stored
  // position.
  if (touch_) {
    if (i == 0) add_touch(0, mouse_, down ? touch_point::began : touch_point::ended);
    return;
  }
  mouse_held_[i] = down;
  (down ? mouse_down_ : mouse_up_)[i] = true;
}

void input_mapper::finger(const SDL_TouchFingerEvent& f, const mapping& m) {
  if (!touch_) return;  // without touch mode SDL's mouse emulation reports fingers as the mouse
  // SDL reports fingers as fractions of the window, so they are multiplied by the output size
  // rather than by to_output: x 0.5 on a 1920 wide output is pixel 960.
  vec2 p = m.lb.to_canvas({f.x * m.output_size.x, f.y * m.output_size.y});
  if (f.type == SDL_FINGERDOWN) {
    // SDL's finger ids are replaced by small numbers counting up from 1, which leaves 0 to the
    // mouse.
    fingers_[f.fingerId] = next_finger_++;
    add_touch(fingers_[f.fingerId], p, touch_point::began);
    return;
  }
  auto it = fingers_.find(f.fingerId);
  // A finger whose press was not recorded, such as one already down when touch mode was switched
  // on, is ignored.
  if (it == fingers_.end()) return;
  add_touch(it->second, p, f.type == SDL_FINGERUP ? touch_point::ended : touch_point::moved);
  if (f.type == SDL_FINGERUP) fingers_.erase(it);
}

void input_mapper::pad_button(Uint8 button, bool down) {
  if (const char* k = pad_key(button)) key(k, down, false);
}

void input_mapper::pad_axis(const SDL_ControllerAxisEvent& a) {
  if (a.axis < SDL_CONTROLLER_AXIS_MAX) axes_[a.axis] = a.value;
}

void input_mapper::handle(const SDL_Event& ev, const mapping& m) {
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(key_name(ev.key.keysym.sym), ev.type == SDL_KEYDOWN, ev.key.repeat != 0); break;
    case SDL_MOUSEMOTION:
      // finger() already reports these touches; SDL's mouse copies of them would add each one
      // twice.
      if (ev.motion.which == SDL_TOUCH_MOUSEID && touch_) break;
      mouse_ = event_point(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y), m);
      if (touch_ && (ev.motion.state & SDL_BUTTON_LMASK)) add_touch(0, mouse_, touch_point::moved);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID && touch_) break;
      mouse_button(ev.button, m);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: finger(ev.tfinger, m); break;
    case SDL_CONTROLLERDEVICEADDED:
      // An added event carries a device index, while removal events carry the instance id, so the
      // map is keyed by the latter.
      if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(ev.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        // The axes are shared by all pads, and an unplugged one sends no centring event; a stick
        // left tilted would keep moving the character.
        std::fill(std::begin(axes_), std::end(axes_), Sint16{0});
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: pad_button(ev.cbutton.button, ev.type == SDL_CONTROLLERBUTTONDOWN); break;
    case SDL_CONTROLLERAXISMOTION: pad_axis(ev.caxis); break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) held_.clear(), released_.clear();  // no key stays stuck
      break;
    default: break;
  }
}

void input_mapper::apply(input_state& in) {
  auto held = [&](const std::string& a, const char* b) { return held_.count(a) || held_.count(b); };
  const auto& k = in.axis_keys;  // up, down, left, right
  // Opposite directions held together cancel to 0. Each axis key and its arrow count as one, so
  // holding both does not double the speed.
  in.horizontal = static_cast<float>(held(k[3], "right")) - static_cast<float>(held(k[2], "left"));
  in.vertical = static_cast<float>(held(k[0], "up")) - static_cast<float>(held(k[1], "down"));
  // Copied before the waiting releases are carried out, which is what lets a quick tap show as
  // held for one frame.
  in.keys_held = held_;
  in.keys_down.insert(down_.begin(), down_.end());
  down_.clear();
  for (const std::string& r : released_) held_.erase(r);
  released_.clear();
  in.mouse_position = mouse_;
  for (int i = 0; i < 3; ++i) {
    in.mouse_held[i] = mouse_held_[i];
    // Presses and releases are merged, not assigned, so those the input state still holds from an
    // earlier call survive.
    in.mouse_down[i] = in.mouse_down[i] || mouse_down_[i];
    in.mouse_up[i] = in.mouse_up[i] || mouse_up_[i];
    mouse_down_[i] = mouse_up_[i] = false;
  }
  in.touches.insert(in.touches.end(), touches_.begin(), touches_.end());
  touches_.clear();
  in.pad_connected = !pads_.empty();
  in.pad_left = stick(axes_[SDL_CONTROLLER_AXIS_LEFTX], axes_[SDL_CONTROLLER_AXIS_LEFTY]);
  in.pad_right = stick(axes_[SDL_CONTROLLER_AXIS_RIGHTX], axes_[SDL_CONTROLLER_AXIS_RIGHTY]);
  // The trigger fires above 9830.1, that is from a reading of 9831.
  in.pad_fire = axes_[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] > 32767 * 0.3f;
  // Has to come last, since it builds on the axes, mouse position and pad values set above.
  if (!touch_ && in.pad_connected) pad_as_mouse_and_keys(in);
}

// Without the phone controls a gamepad plays like mouse and keys: the left stick moves (unless a
// key does), the right stick aims around the screen's middle, where the camera keeps the
// character, and the right trigger holds fire.
void input_mapper::pad_as_mouse_and_keys(input_state& in) {
  if (in.horizontal == 0 && in.vertical == 0) {
    in.horizontal = in.pad_left.x;
    in.vertical = in.pad_left.y;
  }
  // Only the input state is changed, not mouse_, so the pointer returns to the real mouse once the
  // stick is centred. Full tilt to the right aims at x 960 + 400 = 1360.
  if (in.pad_right.sqr_magnitude() > 0) {
    constexpr float reach = 400;  // canvas pixels from the middle at full tilt
    in.mouse_position = vec2{canvas_width / 2, canvas_height / 2} + in.pad_right * reach;
  }
  in.mouse_held[0] = in.mouse_held[0] || in.pad_fire;
}

}  // namespace platform::sdl
