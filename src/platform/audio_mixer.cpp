/*
 * Turns a level's decibels into linear gain: -20 dB gives 0.1, unknown names 1.
 */
#include "platform/audio_mixer.hpp"

#include <cmath>

namespace platform {

float audio_mixer::gain(const std::string& name) const {
  float db = 0;
  if (!get_float(name, db)) return 1.0f;
  if (db <= -80.0f) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

}  // namespace platform
