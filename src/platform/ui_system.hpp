#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/rect_transform.hpp"

namespace platform {

class engine;
class game_object;
class component;

// Routes pointer and touch presses to the topmost widget that takes them.
class ui_system {
 public:
  explicit ui_system(engine& e) : engine_(e) {}
  void process_pointer();
  // Topmost widget object under a canvas point that takes presses, or null.
  game_object* hit_test(vec2 p) const;
  // Clicks a button as a pointer would (active and interactable only); a world-space button is
  // pressed. False if nothing was clicked.
  bool simulate_click(game_object& o);
  // A press no screen widget took: the screen point goes through the main camera into the world and
  // presses the first world-space button whose collider holds it. False if none did.
  bool press_world(vec2 screen_point);
  // The name of a screen widget that takes presses yet lets them through to the world as well (a
  // full-screen background that drags the view); empty for none. The scene that has one sets it.
  std::string world_press_through;
  // Whether a press on `o` (the hit widget, null for none) reaches the world.
  bool leaves_to_world(const game_object* o) const;
  // Widgets in drawing order (back to front), for the renderer and the hit test.
  void collect_draw_order(std::vector<game_object*>& out) const;
  // World-space canvas roots, back to front (sort order, then scene order).
  void collect_world_canvases(std::vector<game_object*>& out) const;
  // Widgets of one canvas tree in drawing order.
  static void collect_tree(game_object& root, std::vector<game_object*>& out);
  void layout();
  bool pointer_over_ui(vec2 p) const { return hit_test(p) != nullptr; }

  // Gamepad: the sticks drive the joysticks of their pad_side, the D-pad ("pad_up", "pad_down",
  // "pad_left", "pad_right") moves a focus among the buttons, drop-downs and sliders a pointer could
  // reach (world-space buttons under the main camera included), "pad_a" clicks it (a drop-down takes
  // its next option); left and right step a focused slider.
  void process_pad();
  game_object* focused() const;  // null unless the focused button is alive and clickable now
  // Where a control lies on the screen (canvas pixels): a widget's rectangle, or the screen box of a
  // world-space button's collider; false for an object that is neither.
  bool focus_rect(const game_object& o, rect& out) const;
  void set_focus(game_object* o);
  // Moves the focus to the nearest clickable button in a direction, one in the same row (or
  // column) first; false if there is none.
  bool move_focus(vec2 direction);
  // Tab order: the next (or previous) clickable button in drawing order.
  bool step_focus(bool backwards);
  // The keyboard drives the same focus: arrows move it, Tab and Shift+Tab step it, Enter and Space
  // press it. A scene switches this off while the arrows walk a character.
  bool keyboard_focus = true;

 private:
  void press(int id, vec2 p);
  void move(int id, vec2 p);
  void release(int id, vec2 p);
  bool clickable(game_object& o) const;
  bool world_clickable(game_object& o) const;
  // Every control the focus may take now: widgets in drawing order, then world-space buttons.
  void collect_focusable(std::vector<game_object*>& out) const;
  vec2 focus_centre(const game_object& o) const;
  void drive_joysticks();
  void process_keys();
  void activate(game_object& o);
  bool nudge(vec2 direction);
  bool pointer_holds(const game_object& o) const;
  engine& engine_;
  std::map<int, game_object*> captured_;  // pointer id -> widget it pressed
  std::map<int, uint32_t> captured_gen_;
  bool mouse_was_held_ = false;
  std::map<uint32_t, uint32_t> pad_driven_;  // joystick object slot -> generation, held by a stick
  game_object* focus_ = nullptr;
  uint32_t focus_slot_ = 0, focus_gen_ = 0;
};

}  // namespace platform
