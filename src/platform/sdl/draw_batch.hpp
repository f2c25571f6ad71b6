#pragma once
#include <SDL.h>

#include <vector>

#include "platform/math.hpp"
#include "platform/rect_transform.hpp"
#include "platform/sdl/letterbox.hpp"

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
  // A flat triangle using one texel of the texture (its white pixel).
  void triangle(SDL_Texture* tex, const vec2 (&p)[3], SDL_FPoint texel, SDL_Color c);
  void flush();
  void count_call() { ++calls_; }  // a draw made outside the batch (copies, clears)
  int draw_calls() const { return calls_; }
  void reset_count() { calls_ = 0; }

 private:
  void use(SDL_Texture* tex, SDL_BlendMode blend, size_t more_vertices);
  SDL_FPoint map(vec2 p) const;
  SDL_Renderer* renderer_ = nullptr;
  letterbox lb_;
  bool snap_ = false;  // software renderer: whole pixels, so its rectangle fast path leaves no seams
  SDL_Texture* tex_ = nullptr;
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  float inv_w_ = 1, inv_h_ = 1;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int calls_ = 0;
};

}  // namespace platform::sdl
