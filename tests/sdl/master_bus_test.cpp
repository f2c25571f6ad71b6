// Needs the SDL frontend (the sanitizer build configures without it).
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio_mixer.hpp"
#include "platform/audio_source.hpp"
#include "platform/sdl/clip_synth.hpp"
#include "platform/sdl/master_bus.hpp"
#include "sdl_fixture.hpp"

using namespace platform;
using platform::sdl::clip_synth;
using platform::sdl::master_bus;

namespace {

// Checks that mixed sound stays below full scale, first on the bus alone and then through a real
// SDL audio device. The helpers turn mono clips into interleaved stereo, feed every voice to a
// master_bus one output buffer at a time and count samples at full scale. For each buffer the
// voices are added first and mix_into is called once after them. The last test plays guns through
// the engine and reads back the file that SDL's disk driver wrote.
constexpr int rate = 44100;
// 4096 samples are 2048 stereo frames, about 46 ms at 44100 Hz.
constexpr std::size_t buffer = 2048 * 2;  // stereo samples of one output buffer

// A mono clip as interleaved stereo, as SDL_mixer holds it for a two-channel device.
std::vector<int16_t> stereo(const std::vector<int16_t>& mono) {
  // Each mono sample is written twice, left then right, so {5, 7} becomes {5, 5, 7, 7}.
  std::vector<int16_t> out;
  for (int16_t s : mono) out.insert(out.end(), {s, s});
  return out;
}

// -32767 counts as well as -32768, so both signs are judged by the same distance from zero.
bool at_the_rail(int16_t s) { return s >= 32767 || s <= -32767; }

struct mix_result {
  int clipped = 0;  // samples at full scale
  int peak = 0;
  std::vector<int16_t> out;
};

// `voices` clips started `stagger` samples apart, all at `gain`, through the bus buffer by buffer.
mix_result mix(const std::vector<std::string>& clips, int voices, std::size_t stagger, float gain) {
  std::vector<std::vector<int16_t>> pcm;
  for (const auto& c : clips) pcm.push_back(stereo(clip_synth::make(c)));
  master_bus bus(2, rate, voices);
  mix_result r;
  std::size_t longest = 0;
  for (const auto& p : pcm) longest = std::max(longest, p.size());
  // The last voice starts at stagger * (voices - 1), so this length reaches past the end of the
  // longest clip even when that voice plays it.
  const std::size_t total = longest + stagger * static_cast<std::size_t>(voices) + buffer;
  for (std::size_t at = 0; at < total; at += buffer) {
    for (int v = 0; v < voices; ++v) {
      const auto& p = pcm[static_cast<std::size_t>(v) % pcm.size()];
      const std::size_t start = stagger * static_cast<std::size_t>(v);
      std::vector<int16_t> piece(buffer, 0);
      // Copies the part of the clip that falls into this buffer; the rest stays silent. The test
      // against start comes before the subtraction, which would wrap around in size_t for a voice
      // that has not begun.
      for (std::size_t i = 0; i < buffer; ++i)
        if (at + i >= start && at + i - start < p.size()) piece[i] = p[at + i - start];
      bus.add(v, piece.data(), piece.size(), gain);
    }
    // A fresh zeroed buffer each round, so the samples measured come from this round's mix alone.
    std::vector<int16_t> out(buffer, 0);
    bus.mix_into(out.data(), out.size());
    for (int16_t s : out) {
      r.clipped += at_the_rail(s);
      r.peak = std::max(r.peak, std::abs(static_cast<int>(s)));
    }
    r.out.insert(r.out.end(), out.begin(), out.end());
  }
  return r;
}

}  // namespace

TEST(master_bus, many_loud_effects_at_once_never_clip_and_stay_loud) {
  const std::vector<std::string> shots = {"shot_0", "shot_1", "shot_2", "shot_3", "shot_4", "hit"};
  struct row {
    int voices;
    std::size_t stagger;  // samples between the starts
  };
  // Starts 0 apart stack the attacks; with 31 voices over six clips, shot_0 plays six times in
  // phase. The stagger counts interleaved samples, so it must be even to keep left on left: 300 is
  // 150 frames.
  for (const row& r : {row{31, 0}, row{31, 300}, row{12, 40}, row{4, 0}}) {
    SCOPED_TRACE(std::to_string(r.voices) + " voices " + std::to_string(r.stagger) + " apart");
    const mix_result m = mix(shots, r.voices, r.stagger, 1.0f);
    EXPECT_EQ(m.clipped, 0);
    // The extra 1 makes up for the cast, which cuts the fraction off the bound.
    EXPECT_LE(m.peak, static_cast<int>(master_bus::ceiling * 32767) + 1);
    EXPECT_GT(m.peak, 20000) << "the limiter is not meant to silence the fire";
  }
}

TEST(master_bus, one_effect_alone_passes_with_the_headroom_only) {
  const auto pcm = stereo(clip_synth::make("shot_0"));
  const mix_result m = mix({"shot_0"}, 1, 0, 0.5f);
  ASSERT_GE(m.out.size(), pcm.size());
  // The step is odd, so the checks alternate between left and right. Comparing equal indices also
  // demands that the bus adds no delay.
  for (std::size_t i = 0; i < pcm.size(); i += 97)
    EXPECT_NEAR(m.out[i], pcm[i] * 0.5f * master_bus::headroom, 1.5f) << i;
}

TEST(master_bus, the_gain_comes_back_after_a_burst) {
  master_bus bus(2, rate, 2);
  std::vector<int16_t> loud(buffer, 30000), quiet(buffer, 3000), out(buffer, 0);
  bus.add(0, loud.data(), loud.size(), 1.0f);
  bus.add(1, loud.data(), loud.size(), 1.0f);
  bus.mix_into(out.data(), out.size());
  EXPECT_LT(bus.gain(), 0.8f);    // 2 x 30000 x headroom passes the ceiling
  for (int i = 0; i < 30; ++i) {  // 0.7 s of quiet
    std::fill(out.begin(), out.end(), 0);
    // Only voice 0 is fed from here on, so the loud samples of voice 1 must not sound again.
    bus.add(0, quiet.data(), quiet.size(), 1.0f);
    bus.mix_into(out.data(), out.size());
  }
  EXPECT_GT(bus.gain(), 0.99f);
  EXPECT_NEAR(out.back(), 3000 * master_bus::headroom, 40);
}

// The whole output path: SDL's disk audio driver writes what the device would play into a file.
TEST_F(sdl_fixture, sustained_fire_through_the_audio_device_never_clips) {
  const std::string file = (temp_dir() / "out.raw").string();
  bool has_disk = false;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) has_disk |= std::string(SDL_GetAudioDriver(i)) == "disk";
  if (!has_disk) GTEST_SKIP() << "SDL has no disk audio driver";
  // SDL reads these variables when it starts, so they are set before open. The fixture's own open
  // is not used because it would choose the dummy audio driver.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  sdl::sdl_frontend::options o;
  o.offscreen = true;
  std::string error;
  ASSERT_TRUE(front.open(o, error)) << error;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!front.audio_open()) GTEST_SKIP() << "the disk audio driver did not open";
  world.set_frontend(&front);
  std::vector<audio_source*> guns;
  for (int i = 0; i < 28; ++i) {
    auto& s = world.create_object("gun_" + std::to_string(i)).add_component<audio_source>();
    s.clip = "shot_" + std::to_string(i % 5);
    s.mixer_group = "music_effect_volume";
    guns.push_back(&s);
  }
  world.mixer().set_float("music_effect_volume", 0.0f);  // full volume
  for (int frame = 0; frame < 40; ++frame) {
    // Every gun is started again on each frame, so shots overlap for at least 40 x 15 ms = 0.6 s.
    for (auto* g : guns) g->play();
    world.frame(1.0f / 60);
    front.render(world);
    SDL_Delay(15);
  }
  // The device is closed before the file is read, so that nothing is still being written to it.
  front.close();
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Stereo 16-bit sound at 44100 Hz takes 176400 bytes a second, so 44100 bytes are a quarter
  // second.
  ASSERT_GT(bytes.size(), 44100u) << "less than a quarter second written";
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  int clipped = 0, peak = 0;
  for (int16_t s : samples) {
    clipped += at_the_rail(s);
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  EXPECT_EQ(clipped, 0) << "of " << samples.size() << " samples";
  EXPECT_GT(peak, 16000) << "the fire was not heard";
}

#endif  // RINGFALL_HAVE_SDL
