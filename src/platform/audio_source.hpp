#pragma once
#include <string>

#include "platform/component.hpp"

namespace platform {

// A sound source. Clips are names: a synthesized sound or a file in assets/audio.
// The mixer group decides which exposed level applies ("music_volume" or "music_effect_volume").
class audio_source : public component {
 public:
  std::string clip;
  // Left empty, the group is "music_effect_volume" (group() and the console give that name): most
  // sources are effects, and an empty name costs a new one (a shot, a weapon) no allocation.
  std::string mixer_group;
  const std::string& group() const;
  float volume = 1.0f;
  bool loop = false;
  const char* type_name() const override { return "audio_source"; }
  void reflect(reflector& r) override;
  void play();
  void stop() { playing_ = false; }
  bool is_playing() const { return playing_; }
  int play_count() const { return play_count_; }  // plays since creation (tests, backend)

 private:
  bool playing_ = false;
  int play_count_ = 0;
};

}  // namespace platform
