#include "platform/audio_source.hpp"

namespace platform {

void audio_source::play() {
  playing_ = true;
  ++play_count_;
}

}  // namespace platform
