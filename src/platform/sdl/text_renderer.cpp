/*
 * Turns marked-up text into placed glyphs and draws them in canvas pixels, with y growing upwards.
 * A layout measures the characters, has them split into lines and stacks those around the
 * rectangle's middle; fitting repeats this at smaller sizes. Drawing then emits the rim or shadow
 * glyphs before the faces, each as a cached image where one can be had and as an atlas quad
 * otherwise.
 */
#include "platform/sdl/text_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/sdl/draw_batch.hpp"
#include "platform/sdl/glyph_cache.hpp"
#include "platform/sdl/runtime_atlas.hpp"
#include "platform/sdl/sprite_cache.hpp"
#include "platform/sdl/sprite_painter.hpp"

namespace platform::sdl {
namespace {
// The no-break space is left out on purpose: it must not end a line, nor be trimmed from a line's
// width.
bool is_space(char32_t c) { return c == ' ' || c == 0x3000; }
// A CJK character may start a line anywhere; a Latin word is cut only when wider than the line.
bool breaks_anywhere(char32_t c) { return c >= 0x2E80; }
// A no-break space is drawn as a space but never breaks a line.
constexpr char32_t no_break_space = 0xA0;
// Used for both measuring and placing, so a glyph's advance and its picture agree.
char32_t drawn_code(char32_t c) { return c == no_break_space ? U' ' : c; }
}  // namespace

// Picks the bucket for the size after the batch's scale. Callers divide by the bucket to get back
// to canvas pixels.
int text_renderer::bucket_of(float size) const { return glyph_cache::bucket_for(size * batch_.transform().scale); }

// Fills lines greedily. A line is a half-open range of `chars`, and the space or newline it broke
// at belongs to no line. With advances of 10 and a width of 40, "ab cde" overflows at 'd', goes
// back to the space and gives {0, 2} and {3, 6}.
std::vector<text_renderer::line> text_renderer::break_lines(const std::vector<styled_char>& chars,
                                                            const std::vector<float>& adv, float max_w,
                                                            bool& cut_word) const {
  cut_word = false;
  std::vector<line> lines;
  size_t start = 0, last_space = std::string::npos;
  float w = 0;
  auto close = [&](size_t end, size_t next) {
    lines.push_back({start, end});
    start = next;
    last_space = std::string::npos;
    w = 0;
    for (size_t k = start; k < next; ++k) w += adv[k];
  };
  for (size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i].code;
    if (c == '\n') {
      close(i, i + 1);
      continue;
    }
    // The `i > start` test lets a character wider than the whole line stand alone instead of
    // closing empty lines before it.
    if (w + adv[i] > max_w && i > start) {
      if (is_space(c)) {
        close(i, i + 1);
        continue;
      }
      // The last space of the line is the better break, also before a character that could break.
      if (last_space != std::string::npos) {
        // The characters after that space move down to the new line, so their widths are summed
        // again before the current one is added.
        size_t sp = last_space;
        lines.push_back({start, sp});
        start = sp + 1;
        last_space = std::string::npos;
        w = 0;
        for (size_t k = start; k < i; ++k) w += adv[k];
      } else {
        // Only a break with no CJK character or space beside it counts as a cut word;
        // fitted_layout shrinks the text on this.
        if (!breaks_anywhere(c) && !breaks_anywhere(chars[i - 1].code) && !is_space(chars[i - 1].code)) cut_word = true;
        close(i, i);
      }
    }
    w += adv[i];
    if (is_space(c)) last_space = i;
  }
  // The rest is a line even when empty, so empty text still gives one line and a final newline
  // adds a blank one.
  lines.push_back({start, chars.size()});
  return lines;
}

text_renderer::layout_result text_renderer::layout(const std::string& text, const rect& r, const text_style& st,
                                                   bool* cut_word) {
  layout_result out;
  std::vector<styled_char> chars = rich_text::parse(text, st.tint, st.size);
  std::vector<float> adv(chars.size(), 0);
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i].code == '\n') continue;
    int b = bucket_of(chars[i].size);
    // Advances come in bucket pixels: 24 in a bucket of 48 is 18 canvas pixels at size 36.
    adv[i] = glyphs_.advance(drawn_code(chars[i].code), b) * chars[i].size / static_cast<float>(b);
  }
  // With an infinite width only newlines break the text.
  float max_w = st.wrap && r.w > 0 ? r.w : std::numeric_limits<float>::infinity();
  bool cut = false;
  std::vector<line> lines = break_lines(chars, adv, max_w, cut);
  if (cut_word) *cut_word = cut;
  for (auto& ln : lines) {
    // A blank line takes the style's size to keep its height; others take their largest
    // character's.
    float size = ln.begin < ln.end ? 0 : st.size;
    for (size_t k = ln.begin; k < ln.end; ++k) size = std::max(size, chars[k].size);
    int b = bucket_of(size);
    const auto& m = glyphs_.font_metrics(b);
    float s = size / static_cast<float>(b);
    ln.ascent = m.ascent * s;
    ln.height = m.line_skip * s;
    // Trailing spaces do not count in the width, so right-aligned and centred lines sit by their
    // visible end.
    size_t end = ln.end;
    while (end > ln.begin && is_space(chars[end - 1].code)) --end;
    for (size_t k = ln.begin; k < end; ++k) ln.width += adv[k];
    out.height += ln.height;
    out.width = std::max(out.width, ln.width);
  }
  // For y 100, height 60 and a block 40 high this is 150, which leaves 10 above and below. A
  // taller block sticks out equally on both sides.
  float y = r.y + r.h / 2 + out.height / 2;  // top of the first line
  for (auto& ln : lines) {
    float x = st.align == text_align::left    ? r.x
              : st.align == text_align::right ? r.x + r.w - ln.width
                                              : r.x + (r.w - ln.width) / 2;
    float baseline = y - ln.ascent;
    for (size_t k = ln.begin; k < ln.end; ++k) {
      int b = bucket_of(chars[k].size);
      out.glyphs.push_back(
          {drawn_code(chars[k].code), b, x, baseline, chars[k].size / static_cast<float>(b), chars[k].tint});
      x += adv[k];
    }
    y -= ln.height;
  }
  return out;
}

void text_renderer::emit(const placed& p, vec2 offset, color tint) {
  const auto& g = glyphs_.image(p.code, p.bucket, atlas_, batch_);
  // Glyphs without a picture, and fully transparent ones, draw nothing.
  if (g.src.w <= 0 || tint.a <= 0) return;
  const auto& m = glyphs_.font_metrics(p.bucket);
  float top = p.baseline + (m.ascent - g.top) * p.scale + offset.y;
  float left = p.x + offset.x;
  const float out_scale = p.scale * batch_.output_scale();
  const long iw = std::lround(static_cast<float>(g.w) * out_scale),
             ih = std::lround(static_cast<float>(g.h) * out_scale);
  // Outside 1 to 512 output pixels, or without kept pixels, the glyph goes through the atlas quad
  // below.
  if (images_ && !g.pixels.empty() && iw >= 1 && ih >= 1 && iw <= 512 && ih <= 512) {
    // The glyph in its colour at its size on the output, copied as it is.
    sprite_cache::key k;
    // The address of the glyph cache marks these keys as glyphs, and the tint is part of the key
    // because the image is painted in its final colour.
    k.what = &glyphs_;
    k.code = static_cast<uint32_t>(p.code);
    k.flags = static_cast<uint16_t>(p.bucket);
    k.tint = sprite_cache::pack(tint.r, tint.g, tint.b, tint.a);
    k.w = static_cast<uint16_t>(iw);
    k.h = static_cast<uint16_t>(ih);
    const sprite_cache::image_data* at = images_->image(
        k,
        [&](uint32_t* px, int w, int h) { sprite_painter::tinted_scaled(px, w, h, g.pixels.data(), g.w, g.h, tint); },
        batch_);
    if (at) {
      batch_.image(images_->texture(), *at, {left, top});
      return;
    }
  }
  // A rect starts at its bottom edge, so the height is taken off the top.
  rect box{left, top - g.src.h * p.scale, g.src.w * p.scale, g.src.h * p.scale};
  batch_.quad_rect(atlas_.texture(), SDL_BLENDMODE_BLEND, box, g.src, to_sdl(tint));
}

// Shrinks by 8% a step and stops at the minimum: from 36 with a minimum of 30 it tries 33.12,
// 30.47 and 30. The last try is returned even if it still does not fit.
text_renderer::layout_result text_renderer::fitted_layout(const std::string& text, const rect& r,
                                                          const text_style& st) {
  bool cut = false;
  layout_result lay = layout(text, r, st, &cut);
  if (st.min_size <= 0 || !st.wrap) return lay;
  text_style smaller = st;
  while ((lay.height > r.h || cut) && smaller.size > st.min_size) {
    smaller.size = std::max(st.min_size, smaller.size * 0.92f);
    lay = layout(text, r, smaller, &cut);
  }
  return lay;
}

void text_renderer::draw(const std::string& text, const rect& r, const text_style& st) {
  if (text.empty() || !glyphs_.is_open()) return;
  layout_result lay = fitted_layout(text, r, st);
  if (st.outline) {
    // The floor of 1.5 holds for sizes up to about 21; size 36 gives 2.52.
    const float d = std::max(1.5f, st.size * 0.07f);
    static constexpr vec2 rim[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const vec2& o : rim)
      for (auto& p : lay.glyphs) emit(p, o * d, {0.05f, 0.04f, 0.06f, p.tint.a * 0.9f});
  } else if (st.shadow) {
    float d = std::max(1.5f, st.size * 0.06f);
    // Right and down, as y grows upwards. The alpha follows each glyph's own, so faded text has a
    // faded shadow.
    for (auto& p : lay.glyphs) emit(p, {d, -d}, {0, 0, 0, p.tint.a * 0.7f});
  }
  for (auto& p : lay.glyphs) emit(p, {0, 0}, p.tint);
}

}  // namespace platform::sdl
