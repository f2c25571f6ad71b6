/*
 * Queues drawing in two forms: textured triangles for the renderer, and copies or fills written
 * straight into a software target's pixels. Adding to one queue first sends what waits in the
 * other, so things appear in the order they were drawn. `begin` starts a frame, the drawing calls
 * map canvas points through the current letterbox, and `flush` sends the remainder. Changing
 * texture or blend mode, or running out of vertex room, also flushes.
 */
#include "platform/sdl/draw_batch.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/camera.hpp"
#include "platform/sdl/colour_byte.hpp"

namespace platform::sdl {
namespace {
constexpr size_t max_vertices = 65536;
}  // namespace

SDL_Color to_sdl(color c) { return {colour_byte(c.r), colour_byte(c.g), colour_byte(c.b), colour_byte(c.a)}; }

SDL_Rect to_pixels(const letterbox& lb) {
  // Rounds the edges and subtracts, rather than rounding the size: x 0.4 with width 10.3 covers 0
  // to 11, so the right edge stays nearest its true place.
  int x0 = static_cast<int>(std::lround(lb.x)), y0 = static_cast<int>(std::lround(lb.y));
  int x1 = static_cast<int>(std::lround(lb.x + lb.w)), y1 = static_cast<int>(std::lround(lb.y + lb.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Drops whatever is still queued, so the previous frame must be flushed first. The software check
// runs again only for a different renderer; forgetting the texture makes the next textured draw
// query its size afresh.
void draw_batch::begin(SDL_Renderer* r) {
  if (r != renderer_) {
    SDL_RendererInfo info{};
    snap_ = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  }
  renderer_ = r;
  tex_ = nullptr;
  vertices_.clear();
  indices_.clear();
  images_.clear();
}

SDL_FPoint draw_batch::map(vec2 p) const {
  // Canvas y grows upwards and output y downwards, so the canvas top lands on the letterbox's
  // upper edge.
  SDL_FPoint o{lb_.x + p.x * lb_.scale, lb_.y + (canvas_height - p.y) * lb_.scale};
  if (snap_) o = {std::round(o.x), std::round(o.y)};
  return o;
}

SDL_Rect draw_batch::output_box(float x0, float y0, float x1, float y1) const {
  auto px = [&](float x) { return static_cast<int>(std::lround(lb_.x + x * lb_.scale)); };
  auto py = [&](float y) { return static_cast<int>(std::lround(lb_.y + (canvas_height - y) * lb_.scale)); };
  // Accepts the edges in either order; the larger canvas y becomes the top because of the flip.
  const int l = px(std::min(x0, x1)), r = px(std::max(x0, x1)), t = py(std::max(y0, y1)), b = py(std::min(y0, y1));
  return {l, t, r - l, b - t};
}

// Must run before vertices are added or texture coordinates computed: it makes room for `more`
// vertices and sets the texel scale both rely on.
void draw_batch::use(SDL_Texture* tex, SDL_BlendMode blend, size_t more) {
  if (!images_.empty()) flush_images();
  if (tex == tex_ && blend == blend_ && vertices_.size() + more <= max_vertices) return;
  // The waiting vertices belong to the old texture and blend mode, so they go out before either
  // changes.
  flush();
  tex_ = tex;
  blend_ = blend;
  int w = 1, h = 1;
  if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
  // The lower bound of 1 prevents division by zero, and a null texture keeps the size 1 x 1.
  inv_w_ = 1.0f / static_cast<float>(std::max(1, w));
  inv_h_ = 1.0f / static_cast<float>(std::max(1, h));
}

void draw_batch::quad(SDL_Texture* tex, SDL_BlendMode blend, const vec2 (&p)[4], const SDL_FRect& s, SDL_Color c) {
  if (tex && tex == flat_tex_ && blend == SDL_BLENDMODE_BLEND && s.x >= flat_area_.x && s.y >= flat_area_.y &&
      s.x + s.w <= flat_area_.x + flat_area_.w && s.y + s.h <= flat_area_.y + flat_area_.h && direct()) {
    // A flat colour in an upright box is a fill.
    const SDL_FPoint a = map(p[0]), b = map(p[1]), d = map(p[2]), e = map(p[3]);
    // Tested after mapping, so what counts is the box in output pixels. A rotated or slanted quad
    // fails here and goes on as triangles.
    if (a.y == b.y && d.y == e.y && a.x == e.x && b.x == d.x) {
      const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
      const float y0 = std::min(a.y, d.y), y1 = std::max(a.y, d.y);
      if (!vertices_.empty()) flush();
      // An empty or fully transparent box queues nothing, yet is still finished here.
      if (x1 > x0 && y1 > y0 && c.a > 0)
        images_.push_back({nullptr, static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                           static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0)),
                           (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) |
                               (static_cast<uint32_t>(c.g) << 8) | c.b});
      return;
    }
  }
  use(tex, blend, 4);
  int base = static_cast<int>(vertices_.size());
  float u0 = s.x * inv_w_, v0 = s.y * inv_h_, u1 = (s.x + s.w) * inv_w_, v1 = (s.y + s.h) * inv_h_;
  vertices_.push_back({map(p[0]), c, {u0, v0}});
  vertices_.push_back({map(p[1]), c, {u1, v0}});
  vertices_.push_back({map(p[2]), c, {u1, v1}});
  vertices_.push_back({map(p[3]), c, {u0, v1}});
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
}

void draw_batch::quad_rect(SDL_Texture* tex, SDL_BlendMode blend, const platform::rect& r, const SDL_FRect& s,
                           SDL_Color c) {
  // r.y is the bottom edge, so the top corners, at y + h, come first.
  const vec2 p[4] = {{r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}, {r.x, r.y}};
  quad(tex, blend, p, s, c);
}

void draw_batch::quad_box(SDL_Texture* tex, SDL_BlendMode blend, float x0, float y0, float x1, float y1,
                          const SDL_FRect& s, SDL_Color c) {
  const vec2 p[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  quad(tex, blend, p, s, c);
}

void draw_batch::image(SDL_Texture* tex, const sprite_cache::image_data& img, vec2 top_left) {
  SDL_FPoint o{lb_.x + top_left.x * lb_.scale, lb_.y + (canvas_height - top_left.y) * lb_.scale};
  o = {std::round(o.x), std::round(o.y)};
  if (direct()) {
    if (!vertices_.empty()) flush();
    // Only the address of `img` is queued, so the image data must stay alive and in place until
    // the flush.
    images_.push_back({&img, static_cast<int>(o.x), static_cast<int>(o.y)});
    return;
  }
  const SDL_Rect& src = img.at;
  use(tex, SDL_BLENDMODE_BLEND, 4);
  int base = static_cast<int>(vertices_.size());
  // The size comes from the source in pixels without the letterbox scale, which keeps the copy one
  // to one.
  const float x1 = o.x + static_cast<float>(src.w), y1 = o.y + static_cast<float>(src.h);
  const float u0 = static_cast<float>(src.x) * inv_w_, v0 = static_cast<float>(src.y) * inv_h_;
  const float u1 = static_cast<float>(src.x + src.w) * inv_w_, v1 = static_cast<float>(src.y + src.h) * inv_h_;
  const SDL_Color c{255, 255, 255, 255};
  vertices_.push_back({o, c, {u0, v0}});
  vertices_.push_back({{x1, o.y}, c, {u1, v0}});
  vertices_.push_back({{x1, y1}, c, {u1, v1}});
  vertices_.push_back({{o.x, y1}, c, {u0, v1}});
  for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
}

namespace {
// Straight-alpha "over", as the renderer blends: colour by the source alpha, alpha added.
inline uint32_t blend_over(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24, ia = 255 - a;
  const uint32_t so = s | 0xFF000000u;  // in the alpha lane: 255 * a + dst alpha * (255 - a)
  // Two channels share one word, 16 bits each. The largest sum, 255 * 255 plus rounding, is 65407,
  // so no lane spills into its neighbour. Adding 128 and then the high byte divides by 255 with
  // rounding: red 255 at alpha 128 over 0 gives 32640, then 32768, then 128.
  uint32_t rb = (so & 0xFF00FFu) * a + (d & 0xFF00FFu) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  uint32_t ag = ((so >> 8) & 0xFF00FFu) * a + ((d >> 8) & 0xFF00FFu) * ia + 0x800080u;
  // No final shift here: the high byte of each lane already sits in the alpha or green position.
  ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
  return ag | rb;
}

// A row of partly covered pixels over the target.
void blend_row(uint32_t* d, const uint32_t* s, int n) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), alpha_lane = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
  // Four pixels at a time with unaligned access, since a run can start at any pixel; the plain
  // loop below finishes the last zero to three.
  for (; x + 4 <= n; x += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    const __m128i so = _mm_or_si128(src, alpha_lane);
    const __m128i a32 = _mm_srli_epi32(src, 24);
    // Each pixel's alpha in all four of its 16-bit lanes.
    __m128i a16 = _mm_packs_epi32(a32, a32);  // a0 a1 a2 a3 a0 a1 a2 a3
    a16 = _mm_unpacklo_epi16(a16, a16);       // a0 a0 a1 a1 a2 a2 a3 a3
    const __m128i a_lo = _mm_unpacklo_epi32(a16, a16), a_hi = _mm_unpackhi_epi32(a16, a16);
    // The same arithmetic as blend_over, so both loops give equal pixels. Sums can pass 32767,
    // hence the logical shifts, which treat lanes as unsigned.
    auto mix = [&](__m128i sv, __m128i dv, __m128i av) {
      __m128i t = _mm_add_epi16(_mm_mullo_epi16(sv, av), _mm_mullo_epi16(dv, _mm_sub_epi16(full, av)));
      t = _mm_add_epi16(t, half);
      return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    const __m128i lo = mix(_mm_unpacklo_epi8(so, zero), _mm_unpacklo_epi8(dst, zero), a_lo);
    const __m128i hi = mix(_mm_unpackhi_epi8(so, zero), _mm_unpackhi_epi8(dst, zero), a_hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < n; ++x) d[x] = blend_over(s[x], d[x]);
}

// A row of one colour over the target.
void fill_row(uint32_t* d, uint32_t c, int n) {
  if ((c >> 24) == 255) {
    std::fill(d, d + n, c);
    return;
  }
  for (int x = 0; x < n; ++x) d[x] = blend_over(c, d[x]);
}
}  // namespace

// The waiting copies, after everything the renderer has queued, inside its clip rectangle.
void draw_batch::flush_images() {
  if (images_.empty()) return;
  // The renderer may still hold queued commands; they must reach the surface before pixels are
  // written directly, or they would land on top.
  SDL_RenderFlush(renderer_);
  SDL_Rect clip{0, 0, target_->w, target_->h};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect c{};
    SDL_RenderGetClipRect(renderer_, &c);
    SDL_IntersectRect(&clip, &c, &clip);
  }
  // Remembers whether the lock was taken, so the unlock below matches it.
  const bool locked = SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) == 0;
  auto* base = static_cast<uint8_t*>(target_->pixels);
  for (const placed_image& p : images_) {
    if (!p.img) {
      // Clipped to the part inside both box and clip; an empty width or height writes nothing.
      const int fx0 = std::max(p.x, clip.x), fx1 = std::min(p.x + p.w, clip.x + clip.w);
      const int fy0 = std::max(p.y, clip.y), fy1 = std::min(p.y + p.h, clip.y + clip.h);
      for (int y = fy0; y < fy1 && fx0 < fx1; ++y)
        fill_row(reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * target_->pitch) + fx0, p.color,
                 fx1 - fx0);
      continue;
    }
    const sprite_cache::image_data& img = *p.img;
    const int y0 = std::max(p.y, clip.y), y1 = std::min(p.y + img.at.h, clip.y + clip.h);
    const int cx0 = clip.x, cx1 = clip.x + clip.w;
    for (int y = y0; y < y1; ++y) {
      const int row = y - p.y;
      auto* dst = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * target_->pitch);
      const uint32_t* src = img.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(img.at.w);
      // Runs of a row lie between its entry and the next one, so row_runs needs one entry more
      // than there are rows. Pixels outside the runs leave the target untouched.
      for (uint32_t r = img.row_runs[static_cast<size_t>(row)]; r < img.row_runs[static_cast<size_t>(row) + 1]; ++r) {
        const sprite_cache::run& run = img.runs[r];
        // With the image at x = -3 and a run of 10 from its left edge, a clip starting at 0 leaves
        // 0 to 7, read from source pixel 3.
        const int x0 = std::max(p.x + run.x, cx0), x1 = std::min(p.x + run.x + run.length, cx1);
        if (x0 >= x1) continue;
        const uint32_t* s = src + (x0 - p.x);
        uint32_t* d = dst + x0;
        if (run.opaque) std::memcpy(d, s, static_cast<size_t>(x1 - x0) * 4);
        else blend_row(d, s, x1 - x0);
      }
    }
  }
  if (locked) SDL_UnlockSurface(target_);
  images_.clear();
  // The whole group of copies and fills counts as one call.
  ++calls_;
}

void draw_batch::triangle(SDL_Texture* tex, const vec2 (&p)[3], SDL_FPoint texel, SDL_Color c) {
  use(tex, SDL_BLENDMODE_BLEND, 3);
  int base = static_cast<int>(vertices_.size());
  // The three corners share one texel, so the texture adds no variation and the vertex colour
  // shows flat.
  SDL_FPoint uv{texel.x * inv_w_, texel.y * inv_h_};
  for (auto& q : p) vertices_.push_back({map(q), c, uv});
  for (int k : {0, 1, 2}) indices_.push_back(base + k);
}

void draw_batch::flush() {
  if (!images_.empty()) flush_images();
  if (vertices_.empty() || !renderer_) return;
  // Blend mode is stored on the texture, so it is set just before drawing; the same texture may
  // serve batches with different modes.
  if (tex_) SDL_SetTextureBlendMode(tex_, blend_);
  SDL_RenderGeometry(renderer_, tex_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  ++calls_;
  vertices_.clear();
  indices_.clear();
}

}  // namespace platform::sdl
