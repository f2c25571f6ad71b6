#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/math.hpp"

namespace platform::sdl {

// Paints the images of the sprite cache (ARGB8888, straight alpha, rows top to bottom): the same
// pictures the textured quads give, laid together into one image.
class sprite_painter {
 public:
  enum shape_kind { disc, ring, square };

  // An icon of the atlas scaled to w x h: its outline in `outline` under its silhouette in `tint`.
  static void icon(uint32_t* out, int w, int h, const SDL_Surface* atlas, const SDL_FRect& fill,
                   const SDL_FRect& outline_src, color tint, color outline, bool mirror_x, bool mirror_y);
  // A shape filling the centred box of `fraction` of the image, over its outline (the same shape
  // 1.14 times as large) when `with_outline`.
  static void shape(uint32_t* out, int w, int h, shape_kind kind, float fraction, color tint, color outline,
                    bool with_outline);
  // A quarter of a disc filling the image, its centre at the corner facing the panel's middle
  // (`right`: the quarter is the disc's right side; `top`: its upper side).
  static void quarter_disc(uint32_t* out, int w, int h, bool right, bool top, color tint);
  // A white glyph image (ARGB8888, `pitch` pixels a row) in `tint`.
  static void tinted(uint32_t* out, int w, int h, const uint32_t* src, int pitch, color tint);
  // The same, scaled from sw x sh to w x h.
  static void tinted_scaled(uint32_t* out, int w, int h, const uint32_t* src, int sw, int sh, color tint);

  static constexpr float outline_growth = 1.14f;
};

}  // namespace platform::sdl
