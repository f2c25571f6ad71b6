// Needs the SDL frontend (the sanitizer build configures without it).
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <string>

#include "platform/audio_mixer.hpp"
#include "platform/audio_source.hpp"
#include "platform/sdl/clip_synth.hpp"
#include "sdl_fixture.hpp"

using namespace platform;
using platform::sdl::clip_synth;

TEST(clip_synth, every_named_clip_is_audible_deterministic_and_sized) {
  struct row {
    std::string name;
    float min_s, max_s;
  };
  std::vector<row> rows = {
      {"theme_bgm", 3, 10}, {"fight_bgm", 3, 10}, {"reload", 0.2f, 1}, {"hit", 0.05f, 0.5f}, {"click", 0.01f, 0.2f}};
  // Shots 0 to 12, thirteen in all; the next number up is among the unknown names below.
  for (int i = 0; i <= 12; ++i) rows.push_back({"shot_" + std::to_string(i), 0.1f, 0.5f});
  std::vector<std::vector<int16_t>> shots;
  for (auto& r : rows) {
    auto pcm = clip_synth::make(r.name);
    float seconds = static_cast<float>(pcm.size()) / clip_synth::rate;
    EXPECT_GE(seconds, r.min_s) << r.name;
    EXPECT_LE(seconds, r.max_s) << r.name;
    int peak = 0;
    for (int16_t v : pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // Full scale is 32767, so this asks for a peak of a bit over a third.
    EXPECT_GT(peak, 12000) << r.name;
    EXPECT_EQ(pcm, clip_synth::make(r.name)) << r.name << " is the same every time";
    if (r.name.rfind("shot_", 0) == 0) shots.push_back(pcm);
  }
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_NE(shots[i], shots[i - 1]) << "variant " << i;
  // Out of range, no number, a trailing letter, negative, no such clip, empty: each gives no
  // samples rather than some default sound.
  for (const char* unknown : {"shot_13", "shot_", "shot_1x", "shot_-1", "boom", ""})
    EXPECT_TRUE(clip_synth::make(unknown).empty()) << unknown;
}

TEST(clip_synth, loops_end_quietly_so_they_wrap_without_a_click) {
  for (const char* name : {"theme_bgm", "fight_bgm"}) {
    auto pcm = clip_synth::make(name);
    ASSERT_GT(pcm.size(), 100u);
    // A loop jumps from its last sample back to the first, and a large step there is heard as a
    // click. The last value has to be under 2000 of 32767.
    EXPECT_LT(std::abs(static_cast<int>(pcm.back())), 2000) << name;
  }
}

TEST(clip_synth, wav_image_has_a_pcm_header) {
  std::vector<int16_t> s = {0, 1000, -1000};
  auto w = clip_synth::wav(s);
  // A 44-byte header and three samples of two bytes each.
  ASSERT_EQ(w.size(), 44u + 6u);
  EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 12), "WAVE");
  EXPECT_EQ(w[40] | (w[41] << 8), 6);  // data bytes
  // The samples start at byte 44, so the second is at 46, low byte first: 0xE8 and 0x03 make 1000.
  EXPECT_EQ(static_cast<int16_t>(w[46] | (w[47] << 8)), 1000);
}

namespace {
class audio_test : public sdl_fixture {
 protected:
  // The source belongs to an object in the world, so the reference is good only until that object
  // is destroyed.
  audio_source& source(const std::string& clip, const std::string& group, bool loop) {
    auto& o = world.create_object(clip);
    auto& s = o.add_component<audio_source>();
    s.clip = clip;
    s.mixer_group = group;
    s.loop = loop;
    return s;
  }
  // -1 asks for the channel's volume without setting it.
  int volume(int channel) { return Mix_Volume(channel, -1); }
};
}  // namespace

TEST_F(audio_test, plays_follow_play_counts_music_shares_one_channel_and_volumes_follow_the_mixer) {
  open({});
  if (!front.audio_open()) GTEST_SKIP() << "no dummy audio driver";
  auto& theme = source("theme_bgm", "music_volume", true);
  auto& fight = source("fight_bgm", "music_volume", true);
  auto& shot = source("shot_3", "music_effect_volume", false);
  // A frame is run between each change and its check, for the frontend to bring the channels up to
  // date.
  frames(1);
  EXPECT_FALSE(front.audio().channel_playing(0)) << "nothing played yet";
  theme.play();
  shot.play();
  world.mixer().set_float("music_volume", -6.0f);
  frames(1);
  EXPECT_EQ(front.audio().channel_of(theme), 0);
  EXPECT_TRUE(front.audio().channel_playing(0));
  EXPECT_EQ(front.audio().channel_of(shot), -1) << "one-shots are not tracked";
  // 10^(-6/20) is about 0.5, and of MIX_MAX_VOLUME, 128, that is 64.
  EXPECT_NEAR(volume(0), MIX_MAX_VOLUME / 2, 2) << "-6 dB is about half";
  int effects_playing = 0;
  // Channel 0 is the music's, so effects are counted from 1; Mix_Playing gives 1 for a busy
  // channel.
  for (int ch = 1; ch < 32; ++ch) effects_playing += Mix_Playing(ch);
  EXPECT_EQ(effects_playing, 1);
  // The mixer level applies while the music plays; -80 dB is silence.
  world.mixer().set_float("music_volume", -80.0f);
  frames(1);
  EXPECT_EQ(volume(0), 0);
  world.mixer().set_float("music_volume", 0.0f);
  // Another theme takes the music channel over.
  Mix_Chunk* theme_chunk = Mix_GetChunk(0);
  fight.play();
  frames(1);
  EXPECT_EQ(front.audio().channel_of(fight), 0);
  EXPECT_EQ(front.audio().channel_of(theme), -1);
  // A different chunk proves that the channel plays the new theme, not the old one under a new
  // owner.
  EXPECT_NE(Mix_GetChunk(0), theme_chunk);
  EXPECT_TRUE(front.audio().channel_playing(0));
  // Stopping the source stops its music; destroying a looping source silences it too.
  fight.stop();
  frames(1);
  EXPECT_FALSE(front.audio().channel_playing(0));
  auto& loop = source("reload", "music_effect_volume", true);
  loop.play();
  frames(1);
  // Kept in a local because loop must not be used once its object is destroyed. Unlike the
  // one-shot, a looping source has a channel to look up, above the music's 0.
  int ch = front.audio().channel_of(loop);
  ASSERT_GE(ch, 1);
  EXPECT_TRUE(front.audio().channel_playing(ch));
  world.destroy(loop.owner());
  frames(2);
  EXPECT_FALSE(front.audio().channel_playing(ch));
}

#endif  // RINGFALL_HAVE_SDL
