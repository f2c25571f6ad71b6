#pragma once
#include <cstdint>

namespace platform {

// Clock values of the current frame; written by the engine, read by everyone.
struct time_info {
  float fixed_delta_time = 0.02f;  // seconds of game time per fixed step
  float time_scale = 1.0f;         // game-speed factor: 0 pauses fixed steps and game-time waits
  float delta_time = 0.0f;         // game time of this frame (frame time x game speed)
  float unscaled_delta_time = 0.0f;
  double time = 0.0;                     // game time since start-up, seconds
  double real_time_since_startup = 0.0;  // never scaled
  int64_t frame_count = 0;
  int64_t fixed_step_count = 0;
  int max_fixed_steps_per_frame = 8;
  bool in_fixed_step = false;
  double fixed_step_wall_seconds = 0;  // wall time spent in fixed steps so far (profiling)
};

}  // namespace platform
