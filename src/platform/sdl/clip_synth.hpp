#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::sdl {

// The game's sounds made in code (mono, 16 bit, 44.1 kHz), used when assets/audio has no file of
// that name: "theme_bgm" and "fight_bgm" (seamless loops of a few seconds), gunshots "shot_0" to
// "shot_12", "reload", "hit", "click" and "boss_warning". The same name always gives the same samples.
class clip_synth {
 public:
  static constexpr int rate = 44100;
  static std::vector<int16_t> make(const std::string& name);  // empty for an unknown name
  // The samples as a WAV file image (for SDL_mixer's loaders).
  static std::vector<uint8_t> wav(const std::vector<int16_t>& samples);

 private:
  static std::vector<float> shot(int variant);
  static std::vector<float> reload();
  static std::vector<float> hit();
  static std::vector<float> click();
  static std::vector<float> horn();
  static std::vector<float> theme();
  static std::vector<float> fight();
  static std::vector<int16_t> to_pcm(const std::vector<float>& v, float peak);
};

}  // namespace platform::sdl
