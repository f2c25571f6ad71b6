#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/sdl/master_bus.hpp"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace platform {
class engine;
class audio_source;
}  // namespace platform

namespace platform::sdl {

// Plays the scene's audio sources through SDL_mixer. A source played since the last frame (its
// play count rose) starts its clip; music sources (mixer group "music_volume") share one channel,
// so a new theme replaces the old. Volumes follow the mixer's dB levels every frame. Without an
// audio device everything here is silently off. Every channel is summed on a master bus with a
// limiter (master_bus), so sustained fire never clips.
class audio_player {
 public:
  ~audio_player();
  bool open();
  void close();
  bool is_open() const { return open_; }
  void update(engine& e);
  // The clip of a name: assets/audio/<name>.wav or .ogg when present, else a synthesized one.
  Mix_Chunk* clip(const std::string& name);
  int music_channel() const { return 0; }
  bool channel_playing(int channel) const { return open_ && Mix_Playing(channel) != 0; }
  int channel_of(const audio_source& s) const;
  bool limited() const { return bus_ != nullptr; }  // the master bus is in the output

 private:
  struct tracked {
    uint32_t slot = 0, generation = 0;
    int plays = 0;
    int channel = -1;  // while a looping clip or the music of this source plays
    bool seen = false;
  };
  void start(const audio_source& s, tracked& t, float gain);
  void forget_unseen();
  int free_effect_channel() const;
  void attach_to_bus(int channel);
  static void capture(int channel, void* stream, int length, void* bus);
  static void post_mix(void* bus, Uint8* stream, int length);
  bool open_ = false;
  std::unique_ptr<master_bus> bus_;  // null when the device format is not 16-bit
  std::unordered_map<const audio_source*, tracked> sources_;
  std::unordered_map<std::string, Mix_Chunk*> clips_;
  std::set<std::string> missing_;
};

}  // namespace platform::sdl
