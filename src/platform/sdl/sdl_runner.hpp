#pragma once
#include <cstdint>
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
  // Frames in real time until the window closes or the game quits (max_frames < 0: no limit).
  // Returns the number of frames run.
  static int run(engine& e, sdl_frontend& f, int max_frames = -1);
  // Runs frames of a fixed 1/60 s (no clock), then saves the last one as a PNG.
  // Seconds of a frame from clock ticks, capped.
  static float frame_seconds(uint64_t elapsed_ticks, uint64_t ticks_per_second);
  static bool screenshot(engine& e, sdl_frontend& f, const std::string& path, int frames, std::string& error);
};

}  // namespace platform::sdl
