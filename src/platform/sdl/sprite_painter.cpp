/*
 * Fills caller-owned pixel buffers with icons, simple shapes, quarter discs and tinted glyphs,
 * computing each output pixel on the CPU. Where source texels are filtered, they become
 * premultiplied floats, are mixed, divided back to straight alpha and packed by to_pixel. Icons
 * and shapes work out two layers per pixel and join them with over; quarter discs and glyphs have
 * one layer. No state is kept between calls. A buffer must hold w * h pixels and start out
 * cleared, because quarter_disc and tinted_scaled skip pixels they find transparent.
 */
#include "platform/sdl/sprite_painter.hpp"

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {
// Filtering uses this form because a clear texel then adds no colour: the average of opaque white
// and clear black has r 0.5 and a 0.5, which divides back to pure white instead of grey.
struct premul {
  float r = 0, g = 0, b = 0, a = 0;  // colour times alpha, 0..1
};

uint32_t to_pixel(float r, float g, float b, float a) {
  auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

// `top` over `under`, both as colour and coverage, to one straight-alpha pixel.
uint32_t over(color top, float top_a, color under, float under_a) {
  const float a = top_a + under_a * (1 - top_a);
  // With no coverage at all the divisions below would be by zero.
  if (a <= 0) return 0;
  // The share of the lower layer that shows through. With both alphas at 0.5, k is 0.25 and a is
  // 0.75, so the pixel is two thirds top colour and one third under.
  const float k = under_a * (1 - top_a);
  return to_pixel((top.r * top_a + under.r * k) / a, (top.g * top_a + under.g * k) / a,
                  (top.b * top_a + under.b * k) / a, a);
}

premul texel(const SDL_Surface* s, int x, int y) {
  // Lets sample ask for the neighbour past the last column or row without reading outside the
  // surface.
  x = std::clamp(x, 0, s->w - 1);
  y = std::clamp(y, 0, s->h - 1);
  // The pitch counts bytes, so the row is found through a byte pointer before x indexes whole
  // 32-bit pixels.
  const uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
  const float a = static_cast<float>(p >> 24) / 255.0f;
  return {static_cast<float>((p >> 16) & 0xFF) / 255.0f * a, static_cast<float>((p >> 8) & 0xFF) / 255.0f * a,
          static_cast<float>(p & 0xFF) / 255.0f * a, a};
}

// Bilinear sample at a texel position (pixel centres at +0.5), kept inside the source rectangle.
premul sample(const SDL_Surface* s, const SDL_FRect& src, float x, float y) {
  // Keeps neighbouring atlas images out of the blend. For a source 64 wide at x 10, the largest
  // position is 73.5, which becomes 73.0; fx is then 0 and the texel at 74, outside the source,
  // has no weight.
  x = std::clamp(x, src.x + 0.5f, src.x + src.w - 0.5f) - 0.5f;
  y = std::clamp(y, src.y + 0.5f, src.y + src.h - 0.5f) - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  const premul a = texel(s, x0, y0), b = texel(s, x0 + 1, y0), c = texel(s, x0, y0 + 1), d = texel(s, x0 + 1, y0 + 1);
  auto mix = [&](float p, float q, float r, float t) {
    return (p * (1 - fx) + q * fx) * (1 - fy) + (r * (1 - fx) + t * fx) * fy;
  };
  return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

// Coverage of a pixel by the shape filling box (cx, cy, hw, hh): a one-pixel soft edge.
float coverage(sprite_painter::shape_kind kind, float px, float py, float cx, float cy, float hw, float hh) {
  const float dx = px - cx, dy = py - cy;
  // Overlap is taken per axis and multiplied. With hw 10, a pixel centre 9.5 from the middle is
  // full, at 10 it is half covered and at 10.5 it is empty.
  if (kind == sprite_painter::square) {
    const float ox = std::clamp(hw + 0.5f - std::fabs(dx), 0.0f, 1.0f);
    const float oy = std::clamp(hh + 0.5f - std::fabs(dy), 0.0f, 1.0f);
    return ox * oy;
  }
  const float r = std::min(hw, hh);
  // Both axes are scaled to the shorter half size, so an uneven box gives an ellipse. With hw 20
  // and hh 10, a point 20 to the side has d 10, exactly on the edge. Neither half size may be zero
  // here.
  const float d = std::sqrt((dx * r / hw) * (dx * r / hw) + (dy * r / hh) * (dy * r / hh));
  const float outer = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
  if (kind == sprite_painter::disc) return outer;
  // A ring is the disc minus a smaller soft disc: at r 32 the hole has radius 23.
  return outer * (1 - std::clamp(r * (46.0f / 64.0f) - d + 0.5f, 0.0f, 1.0f));
}
}  // namespace

void sprite_painter::icon(uint32_t* out, int w, int h, const SDL_Surface* atlas, const SDL_FRect& fill,
                          const SDL_FRect& outline_src, color tint, color outline, bool mirror_x, bool mirror_y) {
  // Both layers step by the size of fill, so outline_src must be equally large for them to line
  // up. Scaling 64 texels to 32 pixels gives sx 2: column 0 samples u 1, or u 63 when mirrored.
  const float sx = fill.w / static_cast<float>(w), sy = fill.h / static_cast<float>(h);
  for (int y = 0; y < h; ++y) {
    const float v = (static_cast<float>(mirror_y ? h - 1 - y : y) + 0.5f) * sy;
    for (int x = 0; x < w; ++x) {
      const float u = (static_cast<float>(mirror_x ? w - 1 - x : x) + 0.5f) * sx;
      const premul f = sample(atlas, fill, fill.x + u, fill.y + v);
      const premul o = sample(atlas, outline_src, outline_src.x + u, outline_src.y + v);
      // The silhouette's own colour (white) times the tint; premultiplied back to straight alpha.
      const float fa = f.a * tint.a, oa = o.a * outline.a;
      // A clear sample has no colour to divide out; the plain tint stands in and its zero alpha
      // gives it no weight.
      const color fc = f.a > 0 ? color{tint.r * f.r / f.a, tint.g * f.g / f.a, tint.b * f.b / f.a, 1} : tint;
      const color oc =
          o.a > 0 ? color{outline.r * o.r / o.a, outline.g * o.g / o.a, outline.b * o.b / o.a, 1} : outline;
      out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = over(fc, fa, oc, oa);
    }
  }
}

void sprite_painter::shape(uint32_t* out, int w, int h, shape_kind kind, float fraction, color tint, color outline,
                           bool with_outline) {
  const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
  const float hw = static_cast<float>(w) * fraction / 2, hh = static_cast<float>(h) * fraction / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float fa = coverage(kind, px, py, cx, cy, hw, hh) * tint.a;
      // The outline grows about the same centre. At w 100 and fraction 0.8, hw is 40 and the
      // outline reaches 45.6; a fraction above about 0.877 would push it past the image's edge. A
      // ring's hole grows too, so its outline shows only on the outside.
      const float oa =
          with_outline ? coverage(kind, px, py, cx, cy, hw * outline_growth, hh * outline_growth) * outline.a : 0.0f;
      out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = over(tint, fa, outline, oa);
    }
}

void sprite_painter::quarter_disc(uint32_t* out, int w, int h, bool right, bool top, color tint) {
  // Rows run downwards, so the upper quarter has its centre on the bottom edge, at y = h.
  const float cx = right ? 0.0f : static_cast<float>(w), cy = top ? static_cast<float>(h) : 0.0f;
  const float r = static_cast<float>(std::min(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      const float a = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f) * tint.a;
      if (a > 0)
        out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
            to_pixel(tint.r, tint.g, tint.b, a);
    }
}

void sprite_painter::tinted(uint32_t* out, int w, int h, const uint32_t* src, int pitch, color tint) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = src[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x)];
      const float a = static_cast<float>(p >> 24) / 255.0f * tint.a;
      out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          a > 0 ? to_pixel(tint.r * static_cast<float>((p >> 16) & 0xFF) / 255.0f,
                           tint.g * static_cast<float>((p >> 8) & 0xFF) / 255.0f,
                           tint.b * static_cast<float>(p & 0xFF) / 255.0f, a)
                : 0;
    }
}

void sprite_painter::tinted_scaled(uint32_t* out, int w, int h, const uint32_t* src, int sw, int sh, color tint) {
  // At equal size each sample would fall exactly on one texel, so the filter is skipped. Source
  // rows are packed without gaps, hence sw as the pitch.
  if (w == sw && h == sh) return tinted(out, w, h, src, sw, tint);
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, sw - 1);
    y = std::clamp(y, 0, sh - 1);
    const uint32_t p = src[static_cast<size_t>(y) * static_cast<size_t>(sw) + static_cast<size_t>(x)];
    const float a = static_cast<float>(p >> 24) / 255.0f;
    return premul{static_cast<float>((p >> 16) & 0xFF) / 255.0f * a, static_cast<float>((p >> 8) & 0xFF) / 255.0f * a,
                  static_cast<float>(p & 0xFF) / 255.0f * a, a};
  };
  const float kx = static_cast<float>(sw) / static_cast<float>(w), ky = static_cast<float>(sh) / static_cast<float>(h);
  for (int y = 0; y < h; ++y) {
    // Maps pixel centres to texel centres. Halving 20 rows to 10 puts row 0 at 0.5, an even mix of
    // rows 0 and 1; doubling 10 to 20 puts it at -0.25, where the clamp in at repeats the edge.
    const float sy = (static_cast<float>(y) + 0.5f) * ky - 0.5f;
    const int y0 = static_cast<int>(std::floor(sy));
    const float fy = sy - static_cast<float>(y0);
    for (int x = 0; x < w; ++x) {
      const float sx = (static_cast<float>(x) + 0.5f) * kx - 0.5f;
      const int x0 = static_cast<int>(std::floor(sx));
      const float fx = sx - static_cast<float>(x0);
      const premul p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1), p11 = at(x0 + 1, y0 + 1);
      auto mix = [&](float q00, float q10, float q01, float q11) {
        return (q00 * (1 - fx) + q10 * fx) * (1 - fy) + (q01 * (1 - fx) + q11 * fx) * fy;
      };
      const float a = mix(p00.a, p10.a, p01.a, p11.a);
      if (a <= 0) continue;
      const float r = mix(p00.r, p10.r, p01.r, p11.r) / a, g = mix(p00.g, p10.g, p01.g, p11.g) / a,
                  b = mix(p00.b, p10.b, p01.b, p11.b) / a;
      out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          to_pixel(tint.r * r, tint.g * g, tint.b * b, a * tint.a);
    }
  }
}

}  // namespace platform::sdl
