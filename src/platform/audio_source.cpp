/*
 * Holds a sound source's play state as a flag and a counter; playing again while already playing
 * still raises the count.
 */
#include "platform/audio_source.hpp"

#include "platform/reflector.hpp"

namespace platform {

void audio_source::play() {
  playing_ = true;
  ++play_count_;
}

const std::string& audio_source::group() const {
  // Static because group() returns a reference, which must stay valid after the call.
  static const std::string effects = "music_effect_volume";
  return mixer_group.empty() ? effects : mixer_group;
}

void audio_source::reflect(reflector& r) {
  r.shown("enabled", enabled(), [this](bool e) { set_enabled(e); });
  r.field("clip", clip);
  r.field_via("mixer_group", group(), [this](const std::string& g) { mixer_group = g; });
  r.field("volume", volume, {0, 1});
  r.field("loop", loop);
  r.shown("playing", playing_, [this](bool p) { p ? play() : stop(); });
  r.shown("play_count", play_count_);
}

}  // namespace platform
