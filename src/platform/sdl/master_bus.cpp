/*
 * Sums the mixer's channels in floating point and limits the result, so loud moments lower the
 * volume instead of clipping. add() is called for each channel's samples, then mix_into() joins
 * them with what the output buffer already holds, writes the block back and clears the sums. Only
 * the limiter gain carries over between blocks.
 */
#include "platform/sdl/master_bus.hpp"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

master_bus::master_bus(int output_channels, int frequency, int mixer_channels)
    : output_channels_(std::max(1, output_channels)),
      release_(1.0f - std::exp(-1.0f / (release_seconds * static_cast<float>(std::max(1, frequency))))),
      offset_(static_cast<std::size_t>(std::max(1, mixer_channels)), 0) {}

void master_bus::add(int channel, const int16_t* samples, std::size_t count, float gain) {
  if (channel < 0 || static_cast<std::size_t>(channel) >= offset_.size()) return;
  // Each channel has its own write position, so two calls of 256 samples follow one another at 0
  // and 256, while different channels overlap and add up.
  std::size_t& at = offset_[static_cast<std::size_t>(channel)];
  if (sum_.size() < at + count) sum_.resize(at + count, 0.0f);
  const float g = std::clamp(gain, 0.0f, 1.0f) * headroom / 32768.0f;
  for (std::size_t i = 0; i < count; ++i) sum_[at + i] += static_cast<float>(samples[i]) * g;
  at += count;
}

void master_bus::mix_into(int16_t* out, std::size_t count) {
  if (sum_.size() < count) sum_.resize(count, 0.0f);
  const std::size_t n = static_cast<std::size_t>(output_channels_);
  for (std::size_t frame = 0; frame + n <= count; frame += n) {
    float peak = 0;
    for (std::size_t c = 0; c < n; ++c) {
      sum_[frame + c] += static_cast<float>(out[frame + c]) / 32768.0f;
      peak = std::max(peak, std::fabs(sum_[frame + c]));
    }
    // One gain serves all channels of a frame, which keeps the stereo balance. A peak at twice the
    // ceiling asks for 0.5.
    const float wanted = peak > ceiling ? ceiling / peak : 1.0f;
    // Down at once, so no frame passes the ceiling; back up slowly, never above what this frame allows.
    gain_ = wanted < gain_ ? wanted : std::min(wanted, gain_ + (wanted - gain_) * release_);
    for (std::size_t c = 0; c < n; ++c) {
      const float v = std::clamp(sum_[frame + c] * gain_, -ceiling, ceiling);
      out[frame + c] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
  }
  // The next block starts from silence, with every channel writing from the beginning again.
  std::fill(sum_.begin(), sum_.end(), 0.0f);
  std::fill(offset_.begin(), offset_.end(), 0);
}

}  // namespace platform::sdl
