/*
 * Builds sounds as float samples at `rate`, then turns them into 16-bit PCM and, on request, a WAV
 * image. `make` picks a recipe by name; a recipe either computes its samples directly or mixes
 * notes, kicks and hats into a buffer sized beforehand. `to_pcm` scales by the loudest sample, so
 * amplitudes inside a recipe set the balance between its parts and not the final loudness. Noise
 * starts from fixed seeds local to each call, which keeps the output repeatable.
 */
#include "platform/sdl/clip_synth.hpp"

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {
constexpr float two_pi = 6.2831853f;
constexpr float sr = static_cast<float>(clip_synth::rate);

// Deterministic white noise in [-1, 1].
struct noise {
  uint32_t state;
  float next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly; divided by 2^23 they run from 0 to just under 2, then
    // shift down by 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1 << 23) - 1.0f;
  }
};

size_t samples_of(float seconds) { return static_cast<size_t>(seconds * sr); }

// Equal temperament around note 69 at 440 Hz: 12 steps double the pitch, so note 57 gives 220 Hz.
float note_hz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// Phase counts cycles, not radians: -1 at phase 0, up to 1 at 0.5, back to -1 at 1.
float triangle(float phase) { return 4.0f * std::fabs(phase - std::floor(phase + 0.5f)) - 1.0f; }

// Adds a note with a short attack and an exponential decay, cut before the loop wraps.
void add_note(std::vector<float>& out, float start, float length, float hz, float amp, bool square) {
  size_t from = samples_of(start), n = samples_of(length);
  // Samples beyond the buffer's end are dropped, so a late note neither grows the buffer nor wraps
  // to its start.
  for (size_t i = 0; i < n && from + i < out.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    // Three factors: a 5 ms rise, a decay to about 3% at the note's end (e^-3.5), and a 12.5 ms
    // fade to zero. The two ramps prevent clicks where the note starts and stops.
    float env = std::min(1.0f, t * 200.0f) * std::exp(-t * 3.5f / length) * std::min(1.0f, (length - t) * 80.0f);
    float ph = t * hz;
    float v = square ? (ph - std::floor(ph) < 0.5f ? 0.6f : -0.6f) : triangle(ph);
    out[from + i] += v * env * amp;
  }
}

void add_kick(std::vector<float>& out, float start) {
  size_t from = samples_of(start);
  float phase = 0;
  for (size_t i = 0; i < samples_of(0.18f) && from + i < out.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    // The pitch falls from 160 Hz towards 50 Hz, so phase is summed sample by sample; multiplying
    // the current pitch by t would bend the sweep.
    phase += (50.0f + 110.0f * std::exp(-t * 30.0f)) / sr;
    out[from + i] += std::sin(two_pi * phase) * std::exp(-t * 18.0f) * 0.9f;
  }
}

// The generator is passed by reference so successive hats continue one noise sequence and differ
// from each other.
void add_hat(std::vector<float>& out, float start, noise& rng) {
  size_t from = samples_of(start);
  float prev = 0;
  for (size_t i = 0; i < samples_of(0.05f) && from + i < out.size(); ++i) {
    float t = static_cast<float>(i) / sr, x = rng.next();
    out[from + i] += (x - prev) * std::exp(-t * 90.0f) * 0.12f;  // differenced noise: bright
    prev = x;
  }
}
}  // namespace

// Filtered noise over a sine thump. The variant shifts length, brightness, pitch and decay; the
// different moduli keep length and brightness from repeating together. Variant 12 lasts 0.16 +
// 0.012 * 5 = 0.22 s, with cutoff 0.28 and a 178 Hz thump.
std::vector<float> clip_synth::shot(int v) {
  noise rng{0x5EED0u + static_cast<uint32_t>(v) * 7919u};
  float length = 0.16f + 0.012f * static_cast<float>(v % 7);
  float cutoff = 0.18f + 0.05f * static_cast<float>(v % 5);  // one-pole low-pass amount
  float thump = 70.0f + 9.0f * static_cast<float>(v);
  std::vector<float> out(samples_of(length));
  float lp = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    lp += cutoff * (rng.next() - lp);
    float body = std::sin(two_pi * thump * t) * std::exp(-t * 30.0f);
    out[i] = (lp * 1.6f * std::exp(-t * (22.0f + static_cast<float>(v))) + body * 0.7f) * std::min(1.0f, t * 2000.0f);
  }
  return out;
}

std::vector<float> clip_synth::reload() {
  noise rng{0xC11Cu};
  std::vector<float> out(samples_of(0.45f));
  // Two clacks, 0.26 s apart; the second ends at 0.34 s and the rest of the buffer stays silent.
  for (float start : {0.0f, 0.26f}) {
    size_t from = samples_of(start);
    for (size_t i = 0; i < samples_of(0.08f) && from + i < out.size(); ++i) {
      float t = static_cast<float>(i) / sr;
      out[from + i] += (rng.next() * 0.5f + std::sin(two_pi * 2300.0f * t) * 0.5f) * std::exp(-t * 70.0f);
    }
  }
  return out;
}

std::vector<float> clip_synth::hit() {
  noise rng{0x417u};
  std::vector<float> out(samples_of(0.12f));
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    // Falls from 150 Hz to 90 Hz over the 0.12 s; a much longer clip would take the pitch below
    // zero.
    phase += (150.0f - 500.0f * t) / sr;
    out[i] = (std::sin(two_pi * phase) * 0.8f + rng.next() * 0.3f) * std::exp(-t * 28.0f);
  }
  return out;
}

// A low horn in three falling blasts: the boss warning.
std::vector<float> clip_synth::horn() {
  std::vector<float> out(samples_of(1.5f));
  for (int blast = 0; blast < 3; ++blast) {
    // Each blast sounds for 0.42 s of its 0.5 s slot, which leaves a gap before the next; both
    // voices drop a semitone per blast, seven semitones apart.
    const float start = 0.5f * static_cast<float>(blast);
    add_note(out, start, 0.42f, note_hz(45 - blast), 0.5f, true);
    add_note(out, start, 0.42f, note_hz(52 - blast), 0.3f, false);
  }
  return out;
}

std::vector<float> clip_synth::click() {
  std::vector<float> out(samples_of(0.04f));
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / sr;
    out[i] = std::sin(two_pi * 1500.0f * t) * std::exp(-t * 120.0f);
  }
  return out;
}

// Calm loop: A minor, F, C, G arpeggios over a soft bass, 4 bars at 112 bpm.
std::vector<float> clip_synth::theme() {
  const float beat = 60.0f / 112.0f;
  const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
  std::vector<float> out(samples_of(16 * beat));
  for (int bar = 0; bar < 4; ++bar) {
    float t0 = static_cast<float>(bar) * 4 * beat;
    add_note(out, t0, 4 * beat * 0.98f, note_hz(chords[bar][0] - 12), 0.35f, false);
    for (int step = 0; step < 8; ++step) {
      // Steps cycle through the three chord notes, and the last two jump an octave: bar 0 gives
      // 57, 60, 64, 57, 60, 64, 69, 72.
      int n = chords[bar][step % 3] + (step >= 6 ? 12 : 0);
      // A step lasts half a beat, so 0.48 of a beat ends the note before the next one, and the
      // last before the loop point.
      add_note(out, t0 + static_cast<float>(step) * beat / 2, beat * 0.48f, note_hz(n + 12), 0.18f, false);
    }
  }
  return out;
}

// Driving loop: eighth-note bass, kick on the beats, hats between, 4 bars at 140 bpm.
std::vector<float> clip_synth::fight() {
  const float beat = 60.0f / 140.0f;
  const int roots[4] = {45, 45, 48, 43};
  noise rng{0xF16u};
  std::vector<float> out(samples_of(16 * beat));
  for (int bar = 0; bar < 4; ++bar)
    for (int step = 0; step < 8; ++step) {
      // Steps are eighth notes: bar 2, step 4 is (16 + 4) / 2 = 10 beats in, about 4.29 s.
      float t = (static_cast<float>(bar) * 8 + static_cast<float>(step)) * beat / 2;
      add_note(out, t, beat * 0.45f, note_hz(roots[bar] + (step % 4 == 3 ? 12 : 0)), 0.28f, true);
      if (step % 2 == 0) add_kick(out, t);
      else add_hat(out, t, rng);
      if (step == 0) add_note(out, t, beat * 3.8f, note_hz(roots[bar] + 24 + 7), 0.08f, false);
    }
  return out;
}

std::vector<int16_t> clip_synth::to_pcm(const std::vector<float>& v, float peak) {
  // The tiny floor avoids dividing by zero on silence. `peak` must stay at or below 1 for the
  // result to fit 16 bits; at 0.6 the loudest sample becomes 19660.
  float top = 1e-6f;
  for (float x : v) top = std::max(top, std::fabs(x));
  std::vector<int16_t> out(v.size());
  for (size_t i = 0; i < v.size(); ++i) out[i] = static_cast<int16_t>(std::lround(v[i] / top * peak * 32767.0f));
  return out;
}

std::vector<int16_t> clip_synth::make(const std::string& name) {
  if (name == "theme_bgm") return to_pcm(theme(), 0.6f);
  if (name == "fight_bgm") return to_pcm(fight(), 0.6f);
  if (name == "reload") return to_pcm(reload(), 0.7f);
  if (name == "hit") return to_pcm(hit(), 0.8f);
  if (name == "click") return to_pcm(click(), 0.6f);
  if (name == "boss_warning") return to_pcm(horn(), 0.7f);
  // Seven characters leave room for two after the prefix. `stoi` throws on a bare "shot_", and the
  // `used` check rejects a tail such as "1x".
  if (name.rfind("shot_", 0) == 0 && name.size() <= 7) {
    int v = -1;
    try {
      size_t used = 0;
      v = std::stoi(name.substr(5), &used);
      if (used != name.size() - 5) v = -1;
    } catch (const std::exception&) { v = -1; }
    if (v >= 0 && v <= 12) return to_pcm(shot(v), 0.75f);
  }
  return {};
}

std::vector<uint8_t> clip_synth::wav(const std::vector<int16_t>& s) {
  const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  std::vector<uint8_t> out(44 + bytes);
  size_t at = 0;
  auto put = [&](uint32_t v, int n) {
    // Low byte first, as WAV requires, whatever the byte order of the machine.
    for (int i = 0; i < n; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(t[i]);
  };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
  put(36 + bytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(bytes, 4);
  for (int16_t v : s) put(static_cast<uint16_t>(v), 2);
  return out;
}

}  // namespace platform::sdl
