#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::sdl {

// The master bus of the audio output: every mixer channel's samples are summed here in floating point
// (instead of SDL_mixer's saturating 16-bit sum) and pass a peak limiter on the way out, so that many
// loud effects at once never clip. The sum keeps a fixed headroom so that one effect alone passes
// untouched; the limiter's gain drops at once when a frame would pass the ceiling and recovers over
// about a tenth of a second.
//
// A channel's samples of one output buffer arrive in order (add), then the buffer is written out
// (mix_into). Both run on the audio thread; nothing here locks.
class master_bus {
 public:
  static constexpr float headroom = 0.7f;  // gain of every channel on the bus (about -3 dB)
  static constexpr float ceiling = 0.95f;  // highest output, as a fraction of full scale
  static constexpr float release_seconds = 0.1f;

  master_bus(int output_channels, int frequency, int mixer_channels);

  // Adds `count` interleaved samples of mixer channel `channel` at `gain` (0 to 1), following on
  // what that channel added before in this buffer.
  void add(int channel, const int16_t* samples, std::size_t count, float gain);
  // Adds the bus to `out` (which holds what was mixed beside it), limits, writes `count` samples
  // back and starts the next buffer.
  void mix_into(int16_t* out, std::size_t count);
  float gain() const { return gain_; }  // the limiter's gain now (1: not limiting)

 private:
  int output_channels_;
  float release_;  // per frame, the share of the way back to full gain
  float gain_ = 1;
  std::vector<float> sum_;
  std::vector<std::size_t> offset_;  // per mixer channel: samples added in this buffer
};

}  // namespace platform::sdl
