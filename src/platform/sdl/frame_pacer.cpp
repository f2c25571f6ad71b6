/*
 * Turns a display rate into the time a frame should still wait.
 */
#include "platform/sdl/frame_pacer.hpp"

namespace platform::sdl {

frame_pacer::frame_pacer(int display_rate_hz, bool vsync)
    : interval_(1.0 / (display_rate_hz > 0 ? display_rate_hz : fallback_rate)), vsync_(vsync) {}

double frame_pacer::wait_after(double seconds_since_start) const {
  // At 60 Hz with vsync, a 10 ms frame waits 5.
  const double target = vsync_ ? 0.9 * interval_ : interval_;
  return seconds_since_start < target ? target - seconds_since_start : 0.0;
}

}  // namespace platform::sdl
