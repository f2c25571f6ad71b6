#pragma once

namespace platform {

class engine;
struct input_state;

// What a backend provides to the frame loop: input sampling and drawing. The headless run uses the
// default, which does nothing.
class frontend {
 public:
  virtual ~frontend() = default;
  virtual void sample_input(engine&, input_state&) {}
  virtual void render(engine&) {}
  // The window filling the screen (nothing to do without a window).
  virtual void set_fullscreen(bool) {}
  virtual bool fullscreen() const { return false; }
};

}  // namespace platform
