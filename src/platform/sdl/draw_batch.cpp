#include "platform/sdl/draw_batch.hpp"

#include <algorithm>
#include <cmath>

#include "platform/camera.hpp"

namespace platform::sdl {
namespace {
constexpr size_t max_vertices = 65536;

Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

SDL_Color to_sdl(color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

SDL_Rect to_pixels(const letterbox& lb) {
  int x0 = static_cast<int>(std::lround(lb.x)), y0 = static_cast<int>(std::lround(lb.y));
  int x1 = static_cast<int>(std::lround(lb.x + lb.w)), y1 = static_cast<int>(std::lround(lb.y + lb.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

void draw_batch::begin(SDL_Renderer* r) {
  if (r != renderer_) {
    SDL_RendererInfo info{};
    snap_ = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  }
  renderer_ = r;
  tex_ = nullptr;
  vertices_.clear();
  indices_.clear();
}

SDL_FPoint draw_batch::map(vec2 p) const {
  SDL_FPoint o{lb_.x + p.x * lb_.scale, lb_.y + (canvas_height - p.y) * lb_.scale};
  if (snap_) o = {std::round(o.x), std::round(o.y)};
  return o;
}

void draw_batch::use(SDL_Texture* tex, SDL_BlendMode blend, size_t more) {
  if (tex == tex_ && blend == blend_ && vertices_.size() + more <= max_vertices) return;
  flush();
  tex_ = tex;
  blend_ = blend;
  int w = 1, h = 1;
  if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
  inv_w_ = 1.0f / static_cast<float>(std::max(1, w));
  inv_h_ = 1.0f / static_cast<float>(std::max(1, h));
}

void draw_batch::quad(SDL_Texture* tex, SDL_BlendMode blend, const vec2 (&p)[4], const SDL_FRect& s, SDL_Color c) {
  use(tex, blend, 4);
  int base = static_cast<int>(vertices_.size());
  float u0 = s.x * inv_w_, v0 = s.y * inv_h_, u1 = (s.x + s.w) * inv_w_, v1 = (s.y + s.h) * inv_h_;
  vertices_.push_back({map(p[0]), c, {u0, v0}});
  vertices_.push_back({map(p[1]), c, {u1, v0}});
  vertices_.push_back({map(p[2]), c, {u1, v1}});
  vertices_.push_back({map(p[3]), c, {u0, v1}});
  for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
}

void draw_batch::quad_rect(SDL_Texture* tex, SDL_BlendMode blend, const platform::rect& r, const SDL_FRect& s, SDL_Color c) {
  const vec2 p[4] = {{r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}, {r.x, r.y}};
  quad(tex, blend, p, s, c);
}

void draw_batch::quad_box(SDL_Texture* tex, SDL_BlendMode blend, float x0, float y0, float x1, float y1,
                          const SDL_FRect& s, SDL_Color c) {
  const vec2 p[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  quad(tex, blend, p, s, c);
}

void draw_batch::triangle(SDL_Texture* tex, const vec2 (&p)[3], SDL_FPoint texel, SDL_Color c) {
  use(tex, SDL_BLENDMODE_BLEND, 3);
  int base = static_cast<int>(vertices_.size());
  SDL_FPoint uv{texel.x * inv_w_, texel.y * inv_h_};
  for (auto& q : p) vertices_.push_back({map(q), c, uv});
  for (int k : {0, 1, 2}) indices_.push_back(base + k);
}

void draw_batch::flush() {
  if (vertices_.empty() || !renderer_) return;
  if (tex_) SDL_SetTextureBlendMode(tex_, blend_);
  SDL_RenderGeometry(renderer_, tex_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  ++calls_;
  vertices_.clear();
  indices_.clear();
}

}  // namespace platform::sdl
