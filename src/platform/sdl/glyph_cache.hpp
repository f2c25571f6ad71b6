#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/font_locator.hpp"

namespace platform::sdl {

class runtime_atlas;
class draw_batch;

// Glyphs rendered once per size bucket into the runtime atlas, so a screen of damage numbers
// costs lookups only. Text of any size draws from the nearest bucket at or above it, scaled.
class glyph_cache {
 public:
  struct glyph {
    SDL_FRect src{};               // in the atlas; empty for blanks
    float top = 0;                 // rows from the line top to the image, bucket pixels
    float advance = 0;             // bucket pixels
    int generation = -1;           // atlas generation the image belongs to
    std::vector<uint32_t> pixels;  // the image as rendered (ARGB8888, white), for tinted copies
    int w = 0, h = 0;
  };
  struct metrics {
    float ascent = 0, descent = 0, line_skip = 0;  // bucket pixels
  };
  static constexpr int buckets[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};

  ~glyph_cache();
  bool open(const font_file& f, std::string& error);
  void close();
  bool is_open() const { return !file_.path.empty(); }
  static int bucket_for(float output_pixels);
  const metrics& font_metrics(int bucket);
  float advance(char32_t cp, int bucket);
  // The glyph's image in the atlas; renders it on first use (clearing a full atlas after a flush).
  const glyph& image(char32_t cp, int bucket, runtime_atlas& atlas, draw_batch& batch);
  size_t cached_glyphs() const { return glyphs_.size(); }

 private:
  TTF_Font* font(int bucket);
  bool render(char32_t cp, int bucket, runtime_atlas& atlas, glyph& g);
  static uint64_t key(char32_t cp, int bucket) { return (static_cast<uint64_t>(bucket) << 32) | cp; }
  font_file file_;
  std::unordered_map<int, TTF_Font*> fonts_;
  std::unordered_map<int, metrics> metrics_;
  std::unordered_map<uint64_t, glyph> glyphs_;
};

}  // namespace platform::sdl
