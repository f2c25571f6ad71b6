#pragma once
#include <SDL.h>

#include <vector>

#include "platform/math.hpp"
#include "platform/rect_transform.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/sprite_cache.hpp"

namespace platform::sdl {

SDL_Color to_sdl(color c);
// The letterboxed picture in whole output pixels (rounded), the same for every pass.
SDL_Rect to_pixels(const letterbox& lb);

// Collects textured triangles in canvas coordinates and sends them to SDL_RenderGeometry in as few
// calls as possible: one call per run of the same texture and blend mode. Counts the calls.
class draw_batch {
 public:
  void begin(SDL_Renderer* r);
  // Canvas pixels (origin bottom-left) to output pixels through a letterbox.
  void set_transform(const letterbox& lb) { lb_ = lb; }
  const letterbox& transform() const { return lb_; }
  // Corners of the image: top-left, top-right, bottom-right, bottom-left (canvas space);
  // src is the image's rectangle in texture pixels.
  void quad(SDL_Texture* tex, SDL_BlendMode blend, const vec2 (&corners)[4], const SDL_FRect& src, SDL_Color c);
  void quad_rect(SDL_Texture* tex, SDL_BlendMode blend, const platform::rect& r, const SDL_FRect& src, SDL_Color c);
  // An axis-aligned box by its edges (neighbouring boxes built from the same edges leave no seam).
  void quad_box(SDL_Texture* tex, SDL_BlendMode blend, float x0, float y0, float x1, float y1, const SDL_FRect& src,
                SDL_Color c);
  // An image of the sprite cache copied one to one, its top-left corner at the output pixel nearest
  // to the canvas point `top_left`. With a software target the batch copies it into the target
  // itself, transparent pixels skipped and opaque runs copied whole; else it is a textured quad.
  void image(SDL_Texture* tex, const sprite_cache::image_data& img, vec2 top_left);
  // The software renderer's target surface (ARGB8888), or null for none.
  void set_target(SDL_Surface* s) { target_ = s; }
  // A texture area of flat white: upright quads drawn from it are plain fills on a software target.
  void set_flat_source(SDL_Texture* tex, const SDL_FRect& area) { flat_tex_ = tex, flat_area_ = area; }
  // Canvas length to output pixels.
  float output_scale() const { return lb_.scale; }
  // The output pixels a canvas box covers, its edges rounded as quads round theirs.
  SDL_Rect output_box(float x0, float y0, float x1, float y1) const;
  // A flat triangle using one texel of the texture (its white pixel).
  void triangle(SDL_Texture* tex, const vec2 (&p)[3], SDL_FPoint texel, SDL_Color c);
  void flush();
  void count_call() { ++calls_; }  // a draw made outside the batch (copies, clears)
  int draw_calls() const { return calls_; }
  void reset_count() { calls_ = 0; }

 private:
  void use(SDL_Texture* tex, SDL_BlendMode blend, size_t more_vertices);
  void flush_images();
  bool direct() const { return target_ && renderer_ && !SDL_GetRenderTarget(renderer_); }
  // A copy of a cached image, or (img null) a fill of w x h in `color`, at x, y (output pixels).
  struct placed_image {
    const sprite_cache::image_data* img;
    int x, y;
    int w = 0, h = 0;
    uint32_t color = 0;  // ARGB8888
  };
  SDL_FPoint map(vec2 p) const;
  SDL_Renderer* renderer_ = nullptr;
  letterbox lb_;
  bool snap_ = false;  // software renderer: whole pixels, so its rectangle fast path leaves no seams
  SDL_Texture* tex_ = nullptr;
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  float inv_w_ = 1, inv_h_ = 1;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Surface* target_ = nullptr;
  SDL_Texture* flat_tex_ = nullptr;
  SDL_FRect flat_area_{};
  std::vector<placed_image> images_;  // copies waiting for the next flush
  int calls_ = 0;
};

}  // namespace platform::sdl
