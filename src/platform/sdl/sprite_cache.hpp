#pragma once
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/sdl/shelf_packer.hpp"

namespace platform::sdl {

class draw_batch;

// Images drawn once at their exact size in output pixels and in their final colours: an icon laid
// on its outline and tinted, a shape with its outline, a tinted glyph. The software renderer copies
// such an image without scaling or colour modulation, its fastest path, and every image shares one
// texture, so a frame of them batches together. A full texture starts afresh (like the glyphs).
class sprite_cache {
 public:
  static constexpr int size = 2048;
  // What an image shows; equal keys are the same image.
  struct key {
    const void* what = nullptr;  // the icon entry, or a shape or glyph tag
    uint32_t code = 0;           // shape kind or code point
    uint32_t tint = 0;           // packed RGBA
    uint32_t outline = 0;        // packed RGBA
    uint16_t w = 0, h = 0;       // output pixels
    uint16_t flags = 0;          // mirrors, outline on, glyph bucket
    bool operator==(const key& o) const {
      return what == o.what && code == o.code && tint == o.tint && outline == o.outline && w == o.w && h == o.h &&
             flags == o.flags;
    }
  };

  sprite_cache() = default;
  sprite_cache(const sprite_cache&) = delete;
  sprite_cache& operator=(const sprite_cache&) = delete;
  ~sprite_cache();
  bool create(SDL_Renderer* r);
  void destroy();
  SDL_Texture* texture() const { return tex_; }
  // A run of pixels of one image row: all opaque (copied) or all partly covered (blended).
  struct run {
    uint16_t x, length;
    bool opaque;
  };
  // One image: where it lies in the texture, and its pixels with their runs per row (transparent
  // pixels are in no run), so a software target can take it without the texture.
  struct image_data {
    SDL_Rect at{};
    std::vector<uint32_t> pixels;  // ARGB8888, straight alpha, at.w x at.h
    std::vector<run> runs;
    std::vector<uint32_t> row_runs;  // index of each row's first run; at.h + 1 entries
    int generation = -1;
  };

  // The image of `k`, painted on first use by paint(pixels, w, h) (ARGB8888, straight alpha, rows
  // top to bottom, cleared); null when it cannot be placed (too large, or no texture). Pending
  // draws are sent first when the texture starts afresh.
  template <class Paint>
  const image_data* image(const key& k, Paint&& paint, draw_batch& batch) {
    if (const image_data* hit = find(k)) return hit;
    if (!tex_ || k.w == 0 || k.h == 0 || k.w > size || k.h > size) return nullptr;
    uint32_t* px = begin_image(k.w, k.h);
    paint(px, static_cast<int>(k.w), static_cast<int>(k.h));
    return add(k, batch);
  }
  size_t images() const { return entries_.size(); }
  int generation() const { return generation_; }

  static uint32_t pack(float r, float g, float b, float a);

 private:
  struct key_hash {
    size_t operator()(const key& k) const;
  };
  const image_data* find(const key& k);
  uint32_t* begin_image(int w, int h);
  const image_data* add(const key& k, draw_batch& batch);
  bool place(int w, int h, SDL_Rect& at);
  void clear();
  SDL_Texture* tex_ = nullptr;
  std::unordered_map<key, image_data, key_hash> entries_;  // nodes stay put: pointers hold
  shelf_packer shelves_{size, 0};
  int generation_ = 0;
  std::vector<uint32_t> scratch_;
};

}  // namespace platform::sdl
