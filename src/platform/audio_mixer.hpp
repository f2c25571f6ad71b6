#pragma once
#include <map>
#include <string>

namespace platform {

// The mixer's exposed levels in decibels ("music_volume", "music_effect_volume").
class audio_mixer {
 public:
  void set_float(const std::string& name, float db) { levels_[name] = db; }
  bool get_float(const std::string& name, float& db) const {
    auto it = levels_.find(name);
    if (it == levels_.end()) return false;
    db = it->second;
    return true;
  }
  // Linear gain of a level (1 at 0 dB; -80 dB and below is silence).
  float gain(const std::string& name) const;

 private:
  std::map<std::string, float> levels_{{"music_volume", 0.0f}, {"music_effect_volume", 0.0f}};
};

}  // namespace platform
