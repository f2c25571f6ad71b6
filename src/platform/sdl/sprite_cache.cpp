/*
 * Keeps finished sprite images in one texture, looked up by a key of what was drawn and how. On a
 * miss the caller fills the buffer from begin_image and then calls add with a key of the same
 * width and height, which uploads the buffer and stores a copy with its visible runs. When the
 * texture is full everything is dropped at once and the generation moves on.
 */
#include "platform/sdl/sprite_cache.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"
#include "platform/sdl/colour_byte.hpp"
#include "platform/sdl/draw_batch.hpp"

namespace platform::sdl {
namespace {
constexpr int sprite_pad = 1;  // a clear texel between images, so none bleeds into its neighbour

}  // namespace

uint32_t sprite_cache::pack(float r, float g, float b, float a) {
  return (uint32_t{colour_byte(r)} << 24) | (uint32_t{colour_byte(g)} << 16) | (uint32_t{colour_byte(b)} << 8) |
         uint32_t{colour_byte(a)};
}

size_t sprite_cache::key_hash::operator()(const key& k) const {
  uint64_t h = reinterpret_cast<uintptr_t>(k.what) * 0x9E3779B97F4A7C15ull;
  auto mix = [&](uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
  mix(k.code);
  mix(k.tint);
  mix(k.outline);
  mix((static_cast<uint64_t>(k.w) << 32) | (static_cast<uint64_t>(k.h) << 16) | k.flags);
  // Folds the high bits into the low ones, which would otherwise see little of them.
  return static_cast<size_t>(h ^ (h >> 29));
}

sprite_cache::~sprite_cache() { destroy(); }

bool sprite_cache::create(SDL_Renderer* r) {
  destroy();
  tex_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
  if (!tex_) return false;
  SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_BLEND);
  // Images are copied one to one; nearest keeps a copy exact when a backend filters anyway.
  SDL_SetTextureScaleMode(tex_, SDL_ScaleModeNearest);
  clear();
  return true;
}

void sprite_cache::destroy() {
  if (tex_) SDL_DestroyTexture(tex_);
  tex_ = nullptr;
  entries_.clear();
  shelves_.clear();
}

// Image pointers handed out earlier die with the entries, so none may be kept across a change of
// generation.
void sprite_cache::clear() {
  entries_.clear();
  shelves_.clear();
  ++generation_;
}

const sprite_cache::image_data* sprite_cache::find(const key& k) {
  auto it = entries_.find(k);
  return it != entries_.end() && it->second.generation == generation_ ? &it->second : nullptr;
}

uint32_t* sprite_cache::begin_image(int w, int h) {
  // Starts fully transparent, so the caller need only write the visible pixels.
  scratch_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  return scratch_.data();
}

bool sprite_cache::place(int w, int h, SDL_Rect& at) {
  int x = 0, y = 0;
  if (!shelves_.place(w + sprite_pad, h + sprite_pad, x, y)) return false;
  at = {x, y, w, h};
  return true;
}

const sprite_cache::image_data* sprite_cache::add(const key& k, draw_batch& batch) {
  SDL_Rect at{};
  if (!place(k.w, k.h, at)) {
    // Full: what is queued still reads the old images, so it goes out before they are replaced.
    batch.flush();
    clear();
    log::info("sprite images cleared (texture full)");
    // The area is empty now, so a second failure means the image is too large for it.
    if (!place(k.w, k.h, at)) return nullptr;
  }
  SDL_UpdateTexture(tex_, &at, scratch_.data(), k.w * 4);
  image_data& e = entries_[k];
  e.at = at;
  e.generation = generation_;
  e.pixels = scratch_;
  e.runs.clear();
  // Row y owns the runs from row_runs[y] up to row_runs[y + 1], hence the leading 0.
  e.row_runs.assign(1, 0);
  for (int y = 0; y < at.h; ++y) {
    const uint32_t* row = e.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(at.w);
    for (int x = 0; x < at.w;) {
      const uint32_t a = row[x] >> 24;
      if (a == 0) {
        ++x;
        continue;
      }
      // A run is all opaque or all translucent: alphas 0, 255, 255, 128 give an opaque run at 1 of
      // length 2 and a translucent one at 3 of length 1.
      const bool opaque = a == 255;
      int end = x + 1;
      while (end < at.w && (row[end] >> 24) != 0 && ((row[end] >> 24) == 255) == opaque) ++end;
      e.runs.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(end - x), opaque});
      x = end;
    }
    e.row_runs.push_back(static_cast<uint32_t>(e.runs.size()));
  }
  return &e;
}

}  // namespace platform::sdl
