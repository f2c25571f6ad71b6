#pragma once
#include <string>
#include <vector>

#include "platform/rect_transform.hpp"
#include "platform/sdl/rich_text.hpp"
#include "platform/ui_text.hpp"

namespace platform::sdl {

class glyph_cache;
class runtime_atlas;
class draw_batch;
class sprite_cache;

// How one text is set: base size and colour (markup changes them per character), alignment,
// wrapping at the rectangle's width, and a drop shadow for texts over the game field.
struct text_style {
  float size = 36;  // canvas pixels
  color tint{1, 1, 1, 1};
  text_align align = text_align::center;
  bool wrap = true;
  bool shadow = false;
  bool outline = false;  // a dark rim: the glyphs drawn dark at eight offsets first
  float min_size = 0;    // above 0: a text taller than its rectangle (or with a word wider) shrinks towards this size
};

// Lays out marked-up text in canvas pixels (lines broken at '\n' and at the rectangle's width, at the
// last space of the line where it has one, else between two CJK characters; a no-break space holds
// its neighbours together; centred vertically) and draws it from the glyph cache.
class text_renderer {
 public:
  struct placed {
    char32_t code;
    int bucket;
    float x, baseline;  // canvas pixels, origin bottom-left
    float scale;        // canvas pixels per bucket pixel
    color tint;
  };
  struct layout_result {
    std::vector<placed> glyphs;
    float width = 0, height = 0;  // canvas pixels
  };

  text_renderer(glyph_cache& g, runtime_atlas& a, draw_batch& b) : glyphs_(g), atlas_(a), batch_(b) {}
  // Glyphs shown at their bucket's own size then draw as tinted images of `c`.
  void use_images(sprite_cache* c) { images_ = c; }
  // `cut_word` (when given) tells whether a word had to be cut: it was wider than the rectangle.
  layout_result layout(const std::string& text, const rect& r, const text_style& st, bool* cut_word = nullptr);
  // The layout at the style's size, or, for a style with a minimum size, at the largest size down to
  // it whose lines fit the rectangle's height and keep every word whole.
  layout_result fitted_layout(const std::string& text, const rect& r, const text_style& st);
  void draw(const std::string& text, const rect& r, const text_style& st);

 private:
  struct line {
    size_t begin = 0, end = 0;
    float width = 0, ascent = 0, height = 0;
  };
  // Lines of `chars` within `max_w`; `cut_word` tells whether a word had to be cut (no space to
  // break at, in a script that breaks only at spaces).
  std::vector<line> break_lines(const std::vector<styled_char>& chars, const std::vector<float>& adv, float max_w,
                                bool& cut_word) const;

  void emit(const placed& p, vec2 offset, color tint);
  int bucket_of(float size) const;
  glyph_cache& glyphs_;
  runtime_atlas& atlas_;
  draw_batch& batch_;
  sprite_cache* images_ = nullptr;
};

}  // namespace platform::sdl
