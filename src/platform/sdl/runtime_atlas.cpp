#include "platform/sdl/runtime_atlas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::sdl {
namespace {
constexpr int pad = 1;

uint32_t white_alpha(float a) {
  auto v = static_cast<uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
  return (v << 24) | 0x00FFFFFFu;
}

// Coverage of a pixel by a disc of radius r (a one-pixel soft edge).
float disc_cover(float d, float r) { return std::clamp(r - d + 0.5f, 0.0f, 1.0f); }

// Shape value at a pixel of a 128x128 cell: kind 0 disc, 1 ring, 2 light glow.
float shape_alpha(int kind, int x, int y) {
  float dx = static_cast<float>(x) + 0.5f - 64, dy = static_cast<float>(y) + 0.5f - 64;
  float d = std::sqrt(dx * dx + dy * dy);
  // The disc touches the cell's edges, so its quarters meet straight edges without a notch.
  if (kind == 0) return disc_cover(d, 64.0f);
  if (kind == 1) return disc_cover(d, 64.0f) * (1 - disc_cover(d, 46.0f));
  float t = std::clamp(d / 63.0f, 0.0f, 1.0f);
  return 1 - t * t * (3 - 2 * t);  // smooth fall to zero at the rim
}
}  // namespace

runtime_atlas::~runtime_atlas() { destroy(); }

void runtime_atlas::destroy() {
  if (tex_) SDL_DestroyTexture(tex_);
  tex_ = nullptr;
}

bool runtime_atlas::create(SDL_Renderer* r) {
  destroy();
  tex_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
  if (!tex_) return false;
  SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex_, SDL_ScaleModeLinear);
  std::vector<uint32_t> blank(static_cast<size_t>(size) * size, 0);
  SDL_UpdateTexture(tex_, nullptr, blank.data(), size * 4);
  upload_shapes();
  clear_glyphs();
  return true;
}

void runtime_atlas::upload_shapes() {
  constexpr int w = 398, h = 128;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) px[static_cast<size_t>(y * w + x)] = white_alpha(1);
  const int left[3] = {10, 140, 270};
  for (int kind = 0; kind < 3; ++kind)
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x)
        px[static_cast<size_t>(y * w + left[kind] + x)] = white_alpha(shape_alpha(kind, x, y));
  SDL_Rect area{0, 0, w, h};
  SDL_UpdateTexture(tex_, &area, px.data(), w * 4);
}

void runtime_atlas::clear_glyphs() {
  shelves_.clear();
  ++generation_;
}

bool runtime_atlas::add(SDL_Surface* s, SDL_Rect& placed) {
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  int x = 0, y = 0;
  if (!shelves_.place(s->w + pad, s->h + pad, x, y)) return false;
  placed = {x, y, s->w, s->h};
  SDL_UpdateTexture(tex_, &placed, s->pixels, s->pitch);
  return true;
}

}  // namespace platform::sdl
