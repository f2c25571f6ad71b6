#include "platform/sdl/audio_player.hpp"

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/audio_mixer.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/sdl/clip_synth.hpp"

namespace platform::sdl {
namespace {
constexpr int channels = 32;
int mix_volume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
bool is_music(const audio_source& s) { return s.group() == "music_volume"; }

// ALSA without a sound card: opening it only prints errors to stderr, so audio stays off quietly.
bool alsa_without_cards() {
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::string(driver) != "alsa") return false;
  std::ifstream cards("/proc/asound/cards");  // absent: the kernel has no sound devices
  std::string first;
  return !cards || !std::getline(cards, first) || first.find("no soundcards") != std::string::npos;
}
}  // namespace

audio_player::~audio_player() { close(); }

bool audio_player::open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::info(std::string("audio off: ") + SDL_GetError());
    return false;
  }
  if (alsa_without_cards()) {
    log::info("audio off: no sound card");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // 2048-frame buffers: a little latency, no stutter when a frame runs long.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    log::info(std::string("audio off: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(channels);
  Mix_ReserveChannels(1);  // channel 0 is the music's
  int frequency = 0, device_channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &device_channels) != 0 && format == AUDIO_S16SYS) {
    bus_ = std::make_unique<master_bus>(device_channels, frequency, channels);
    Mix_SetPostMix(post_mix, bus_.get());
  } else {
    log::warning("audio: the device format is not 16-bit; effects are mixed without the limiter");
  }
  open_ = true;
  return true;
}

// A channel's samples go to the bus at the channel's volume and leave silence behind for SDL_mixer's
// own sum. Runs on the audio thread, inside the mixer's lock.
void audio_player::capture(int channel, void* stream, int length, void* bus) {
  Mix_Chunk* chunk = Mix_GetChunk(channel);
  const float volume = static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME *
                       (chunk ? static_cast<float>(Mix_VolumeChunk(chunk, -1)) / MIX_MAX_VOLUME : 1.0f) *
                       static_cast<float>(Mix_MasterVolume(-1)) / MIX_MAX_VOLUME;
  static_cast<master_bus*>(bus)->add(channel, static_cast<const int16_t*>(stream),
                                     static_cast<std::size_t>(length) / sizeof(int16_t), volume);
  SDL_memset(stream, 0, static_cast<size_t>(length));
}

void audio_player::post_mix(void* bus, Uint8* stream, int length) {
  static_cast<master_bus*>(bus)->mix_into(reinterpret_cast<int16_t*>(stream),
                                          static_cast<std::size_t>(length) / sizeof(int16_t));
}

// SDL_mixer drops a channel's effects when its clip ends or is replaced; the bus is attached
// again before each play, on a channel that is not playing, so no buffer slips past it.
void audio_player::attach_to_bus(int channel) {
  if (!bus_) return;
  Mix_UnregisterEffect(channel, capture);
  Mix_RegisterEffect(channel, capture, nullptr, bus_.get());
}

int audio_player::free_effect_channel() const {
  for (int ch = 1; ch < channels; ++ch)
    if (!Mix_Playing(ch)) return ch;
  return -1;
}

void audio_player::close() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  for (auto& [name, c] : clips_)
    if (c) Mix_FreeChunk(c);
  clips_.clear();
  sources_.clear();
  missing_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  bus_.reset();
  open_ = false;
}

Mix_Chunk* audio_player::clip(const std::string& name) {
  if (!open_) return nullptr;
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  Mix_Chunk* c = nullptr;
  for (const char* ext : {".wav", ".ogg"}) {
    auto path = files::assets_path() / "audio" / (name + ext);
    if (!c && files::exists(path)) c = Mix_LoadWAV(path.string().c_str());
  }
  if (!c) {
    auto pcm = clip_synth::make(name);
    if (!pcm.empty()) {
      auto wav = clip_synth::wav(pcm);
      c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
  }
  if (!c && missing_.insert(name).second) log::warning("audio clip '" + name + "' not found");
  return clips_[name] = c;
}

int audio_player::channel_of(const audio_source& s) const {
  auto it = sources_.find(&s);
  return it == sources_.end() ? -1 : it->second.channel;
}

void audio_player::start(const audio_source& s, tracked& t, float gain) {
  Mix_Chunk* c = clip(s.clip);
  if (!c) return;
  bool music = is_music(s);
  if (music) Mix_HaltChannel(0);  // a new theme replaces the old one
  int ch = music ? 0 : free_effect_channel();
  if (ch < 0) return;  // every channel busy: this shot stays silent
  attach_to_bus(ch);
  ch = Mix_PlayChannel(ch, c, s.loop ? -1 : 0);
  if (ch < 0) return;
  Mix_Volume(ch, mix_volume(s.volume * gain));
  t.channel = music || s.loop ? ch : -1;
  if (music)  // the music channel now belongs to this source alone
    for (auto& [src, other] : sources_)
      if (&other != &t && other.channel == 0) other.channel = -1;
}

void audio_player::forget_unseen() {
  for (auto it = sources_.begin(); it != sources_.end();) {
    if (it->second.seen) {
      it->second.seen = false;
      ++it;
      continue;
    }
    // A looping clip or music dies with its source; one-shots ring out.
    if (it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
    it = sources_.erase(it);
  }
}

void audio_player::update(engine& e) {
  if (!open_) return;
  const audio_mixer& mixer = e.mixer();
  for (auto* s : e.find_components<audio_source>()) {
    if (!s->enabled()) continue;
    const game_object& o = s->owner();
    tracked& t = sources_[s];
    if (t.slot != o.slot() || t.generation != o.generation()) t = {o.slot(), o.generation(), 0, -1, false};
    t.seen = true;
    float gain = mixer.gain(s->group());
    if (s->play_count() != t.plays) {
      t.plays = s->play_count();
      if (s->is_playing()) start(*s, t, gain);
    }
    if (t.channel < 0) continue;
    if (!s->is_playing() || !Mix_Playing(t.channel)) {
      if (Mix_Playing(t.channel)) Mix_HaltChannel(t.channel);
      t.channel = -1;
    } else {
      Mix_Volume(t.channel, mix_volume(s->volume * gain));
    }
  }
  forget_unseen();
}

}  // namespace platform::sdl
