#pragma once

namespace platform::sdl {

// Keeps a real-time frame loop at the display's rate. Without vsync the loop waits out the rest of
// each display interval. With vsync the present itself waits, but some drivers claim vsync and do not
// wait (the offscreen video driver, a compositor that ignores it): a frame that ends well inside
// the interval waits too, leaving a tenth of the interval to the present so real vsync never misses
// its beat.
class frame_pacer {
 public:
  static constexpr int fallback_rate = 60;  // Hz when the display does not tell its rate

  frame_pacer(int display_rate_hz, bool vsync);
  // Seconds to wait after a frame that began `seconds_since_start` ago (0 when it took long enough).
  double wait_after(double seconds_since_start) const;
  double interval() const { return interval_; }

 private:
  double interval_;
  bool vsync_;
};

}  // namespace platform::sdl
