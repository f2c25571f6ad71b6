/*
 * Renders single characters with SDL_ttf on first use, packs them into the shared runtime atlas
 * and hands out their rectangles and metrics. A requested size is first turned into a bucket by
 * bucket_for(), and bucket and code point together form the key of the cache. advance() creates an
 * entry with its width alone, so text can be measured without touching the atlas; image() adds the
 * picture later. An entry's picture counts as current only while its generation equals the
 * atlas's. open() must succeed before glyphs can be rendered, and close() drops fonts, metrics and
 * glyphs together.
 */
#include "platform/sdl/glyph_cache.hpp"

#include <cstring>

#include "platform/log.hpp"
#include "platform/sdl/draw_batch.hpp"
#include "platform/sdl/runtime_atlas.hpp"

namespace platform::sdl {
namespace {
bool is_blank(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == '\n'; }

// First and last rows with any coverage; false when the image is empty.
bool used_rows(SDL_Surface* s, int& first, int& last) {
  first = -1;
  last = -1;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] >> 24) {
        // The top byte of an ARGB8888 pixel is its alpha, and one covered pixel settles the row.
        if (first < 0) first = y;
        last = y;
        break;
      }
  }
  return first >= 0;
}
}  // namespace

glyph_cache::~glyph_cache() { close(); }

bool glyph_cache::open(const font_file& f, std::string& error) {
  close();
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("SDL_ttf could not start: ") + TTF_GetError();
    return false;
  }
  TTF_Font* probe = TTF_OpenFontIndex(f.path.c_str(), 24, f.index);
  if (!probe) {
    error = "cannot open the font " + f.path + ": " + TTF_GetError() + " (install fonts-wqy-microhei)";
    return false;
  }
  file_ = f;
  fonts_[24] = probe;
  return true;
}

void glyph_cache::close() {
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  metrics_.clear();
  glyphs_.clear();
  file_ = {};
}

// The 0.92 factor tolerates slight enlargement before moving up a bucket: 26 px needs 23.92 and
// takes 24, while 27 px needs 24.84 and takes 32. Sizes beyond the last bucket get 128.
int glyph_cache::bucket_for(float px) {
  for (int b : buckets)
    if (static_cast<float>(b) >= px * 0.92f) return b;
  return buckets[std::size(buckets) - 1];
}

TTF_Font* glyph_cache::font(int bucket) {
  auto it = fonts_.find(bucket);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(file_.path.c_str(), bucket, file_.index);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A failed open is stored as null too, so the file is not tried again for this bucket until
  // close().
  fonts_[bucket] = f;
  return f;
}

const glyph_cache::metrics& glyph_cache::font_metrics(int bucket) {
  auto it = metrics_.find(bucket);
  if (it != metrics_.end()) return it->second;
  metrics m;
  if (TTF_Font* f = font(bucket)) {
    m.ascent = static_cast<float>(TTF_FontAscent(f));
    // SDL_ttf gives the descent as a negative offset below the baseline; it is kept here as a
    // positive distance.
    m.descent = static_cast<float>(-TTF_FontDescent(f));
    m.line_skip = static_cast<float>(TTF_FontLineSkip(f));
  }
  return metrics_[bucket] = m;
}

float glyph_cache::advance(char32_t cp, int bucket) {
  auto it = glyphs_.find(key(cp, bucket));
  if (it != glyphs_.end()) return it->second.advance;
  glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
  if (TTF_Font* f = font(bucket); f && TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) == 0)
    g.advance = static_cast<float>(adv);
  if (cp == '\t') g.advance = font_metrics(bucket).ascent;
  // The entry keeps generation -1, which tells image() that its picture is still to be rendered. A
  // character without metrics is cached with width 0.
  return glyphs_.emplace(key(cp, bucket), g).first->second.advance;
}

// Only the covered rows go into the atlas, and top records how many were cut above them: coverage
// in rows 5 to 20 gives an image 16 rows high with top 5.
bool glyph_cache::render(char32_t cp, int bucket, runtime_atlas& atlas, glyph& g) {
  TTF_Font* f = font(bucket);
  if (!f) return false;
  SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
  if (!s) return false;
  int first = 0, last = 0;
  bool placed = true;
  if (used_rows(s, first, last)) {
    SDL_Surface* crop = SDL_CreateRGBSurfaceWithFormat(0, s->w, last - first + 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect from{0, first, s->w, last - first + 1};
    // Without this the blit would blend the glyph into the empty crop instead of copying its alpha
    // unchanged.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(s, &from, crop, nullptr);
    g.w = crop->w;
    g.h = crop->h;
    g.pixels.resize(static_cast<size_t>(g.w) * static_cast<size_t>(g.h));
    // Copied row by row because a surface's pitch may be wider than its pixels, while g.pixels is
    // tightly packed.
    for (int y = 0; y < g.h; ++y)
      std::memcpy(g.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(g.w),
                  static_cast<const uint8_t*>(crop->pixels) + y * crop->pitch, static_cast<size_t>(g.w) * 4);
    SDL_Rect at{};
    placed = atlas.add(crop, at);
    if (placed)
      g.src = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w), static_cast<float>(at.h)};
    g.top = static_cast<float>(first);
    SDL_FreeSurface(crop);
  }
  SDL_FreeSurface(s);
  g.generation = atlas.glyph_generation();
  return placed;
}

const glyph_cache::glyph& glyph_cache::image(char32_t cp, int bucket, runtime_atlas& atlas, draw_batch& batch) {
  // Makes sure the entry exists with its width before the picture is filled in.
  advance(cp, bucket);
  glyph& g = glyphs_[key(cp, bucket)];
  if (g.generation == atlas.glyph_generation() || is_blank(cp)) return g;
  g.src = {};
  if (render(cp, bucket, atlas, g)) return g;
  // The atlas is full: draw what is pending, start the glyph area afresh and try once more.
  batch.flush();
  // Pending quads still point at the old glyph places, so the flush has to come first.
  atlas.clear_glyphs();
  log::info("glyph atlas full: glyphs cleared");
  g.src = {};
  render(cp, bucket, atlas, g);
  return g;
}

}  // namespace platform::sdl
