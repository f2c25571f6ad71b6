/*
 * Decodes a PNG into a packed, row-major array of 32-bit pixels and measures regions of it, so a
 * test can check what was drawn. A successful load has to come first. The region queries then
 * share one walk, which maps a canvas rectangle through the letterbox, clips it to the picture and
 * passes the pixels to a callback that counts or sums them.
 */
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/rect_transform.hpp"
#include "platform/sdl/letterbox.hpp"

// A PNG read back for checks: pixels as 0xAARRGGBB, regions given in canvas pixels.
class png_image {
 public:
  int w = 0, h = 0;
  std::vector<uint32_t> px;

  bool load(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    w = c->w;
    h = c->h;
    px.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Rows are copied one at a time because SDL may pad them: pitch can exceed w * 4, while px has
    // no gaps.
    for (int y = 0; y < h; ++y)
      std::memcpy(&px[static_cast<size_t>(y) * static_cast<size_t>(w)], static_cast<uint8_t*>(c->pixels) + y * c->pitch,
                  static_cast<size_t>(w) * 4);
    SDL_FreeSurface(c);
    return true;
  }
  uint32_t at(int x, int y) const {
    return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
  }
  static int r(uint32_t p) { return (p >> 16) & 255; }
  static int g(uint32_t p) { return (p >> 8) & 255; }
  static int b(uint32_t p) { return p & 255; }
  static int brightness(uint32_t p) { return (r(p) + g(p) + b(p)) / 3; }
  size_t distinct_colors() const { return std::set<uint32_t>(px.begin(), px.end()).size(); }

  // Pixels of a canvas rectangle whose colour lies within tol of (r, g, b) in every channel.
  int count_near(const platform::rect& canvas, const platform::sdl::letterbox& lb, int cr, int cg, int cb,
                 int tol) const {
    int n = 0;
    each(canvas, lb, [&](uint32_t p) {
      if (std::abs(r(p) - cr) <= tol && std::abs(g(p) - cg) <= tol && std::abs(b(p) - cb) <= tol) ++n;
    });
    return n;
  }
  int pixel_count(const platform::rect& canvas, const platform::sdl::letterbox& lb) const {
    int n = 0;
    each(canvas, lb, [&](uint32_t) { ++n; });
    return n;
  }
  double mean_brightness(const platform::rect& canvas, const platform::sdl::letterbox& lb) const {
    double sum = 0;
    int n = 0;
    each(canvas, lb, [&](uint32_t p) { sum += brightness(p), ++n; });
    // A region wholly outside the picture gives 0 here instead of a division by zero.
    return n ? sum / n : 0;
  }
  template <class F>
  void each(const platform::rect& c, const platform::sdl::letterbox& lb, F f) const {
    // Canvas y grows upwards and picture rows downwards, so the canvas top, c.y + c.h, gives the
    // first row. Ends are exclusive after truncation: 10.7 to 20.2 visits 10 to 19.
    platform::vec2 a = lb.to_output({c.x, c.y + c.h}), b2 = lb.to_output({c.x + c.w, c.y});
    for (int y = std::max(0, static_cast<int>(a.y)); y < std::min(h, static_cast<int>(b2.y)); ++y)
      for (int x = std::max(0, static_cast<int>(a.x)); x < std::min(w, static_cast<int>(b2.x)); ++x) f(at(x, y));
  }
};
