#pragma once
#include <map>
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
  // Clicks a button as a pointer would (active and interactable only). False if nothing was clicked.
  bool simulate_click(game_object& o);
  // Widgets in drawing order (back to front), for the renderer and the hit test.
  void collect_draw_order(std::vector<game_object*>& out) const;
  void layout();
  bool pointer_over_ui(vec2 p) const { return hit_test(p) != nullptr; }

 private:
  void press(int id, vec2 p);
  void move(int id, vec2 p);
  void release(int id, vec2 p);
  engine& engine_;
  std::map<int, game_object*> captured_;  // pointer id -> widget it pressed
  std::map<int, uint32_t> captured_gen_;
  bool mouse_was_held_ = false;
};

}  // namespace platform
