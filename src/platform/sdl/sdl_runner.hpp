#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace platform {
class engine;
}

namespace platform::sdl {

class sdl_frontend;

// Drives an engine with an open frontend.
class sdl_runner {
 public:
  static constexpr float max_frame_time = 0.1f;  // a stall never turns into a burst of steps
  // Told about an error that escaped a frame (a scene that could not be built); the loop goes on.
  using frame_error_handler = std::function<void(const std::exception&)>;

  // Frames in real time, never faster than the display, until the window closes or the game quits
  // (max_frames < 0: no limit). An error out of a frame goes to `on_error` (without one: the log).
  // Returns the number of frames run. In a browser, without a limit, the page's animation frames run
  // the loop: this returns at once and `e` and `f` must live on (loop_outlives_caller).
  static constexpr bool loop_outlives_caller =
#ifdef __EMSCRIPTEN__
      true;
#else
      false;
#endif
  static int run(engine& e, sdl_frontend& f, int max_frames = -1, const frame_error_handler& on_error = {});
  // Runs frames of a fixed 1/60 s (no clock), then saves the last one as a PNG.
  // Seconds of a frame from clock ticks, capped.
  static float frame_seconds(uint64_t elapsed_ticks, uint64_t ticks_per_second);
  static bool screenshot(engine& e, sdl_frontend& f, const std::string& path, int frames, std::string& error);
};

}  // namespace platform::sdl
