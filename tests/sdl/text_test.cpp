// Needs the SDL frontend (the sanitizer build configures without it).
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/draw_batch.hpp"
#include "platform/sdl/font_locator.hpp"
#include "platform/sdl/glyph_cache.hpp"
#include "platform/sdl/rich_text.hpp"
#include "platform/sdl/runtime_atlas.hpp"
#include "platform/sdl/text_renderer.hpp"

using namespace platform;
using namespace platform::sdl;

// Runs a table of markup strings through rich_text::parse and compares each resulting character
// with the row's expected code, tint and size. The base tint has alpha 0.5, so a tag that replaces
// the colour but loses the base alpha shows up as well.
TEST(rich_text, markup_sets_colour_and_size_per_character) {
  const color base{1, 1, 1, 0.5f};
  struct row {
    const char* text;
    // The characters left once valid tags are taken out. The tints and sizes run parallel to it
    // and are read with the same index, so both need as many entries as there are codes.
    std::u32string codes;
    std::vector<color> tints;
    std::vector<float> sizes;
  };
  // The gold is the tag's ffd700: 0xd7 is 215. Neither tag gives an alpha, so the base's 0.5 comes
  // through unchanged.
  const color red{1, 0, 0, 0.5f}, gold{1, 215 / 255.0f, 0, 0.5f};
  // A tag that can't be read stays in the output as plain characters with the base style: "<foo>"
  // gives five of them. Broken UTF-8 gives one U+FFFD for each bad byte, so the two bytes of a cut
  // character give two.
  const row rows[] = {
      {"ab", U"ab", {base, base}, {30, 30}},
      {"<color=#ff0000>a</color>b", U"ab", {red, base}, {30, 30}},
      {"<size=60>a<color=#ffd700>b</color></size>c", U"abc", {base, gold, base}, {60, 60, 30}},
      {"<color=#ff000080>a", U"a", {{1, 0, 0, 0.5f * 128 / 255.0f}}, {30}},  // alpha of the tag times the base
      {"<b>a</b><i>b</i>", U"ab", {base, base}, {30, 30}},
      {"</color></size>a", U"a", {base}, {30}},                                     // stray closing tags
      {"<foo>", U"<foo>", std::vector<color>(5, base), std::vector<float>(5, 30)},  // unknown tag is text
      {"<color=#zz0000>a", U"<color=#zz0000>a", std::vector<color>(16, base), std::vector<float>(16, 30)},
      {"<size=-3>a", U"<size=-3>a", std::vector<color>(10, base), std::vector<float>(10, 30)},
      {"a<color=#ff0000", U"a<color=#ff0000", std::vector<color>(15, base), std::vector<float>(15, 30)},
      {"等级\n12", U"等级\n12", std::vector<color>(5, base), std::vector<float>(5, 30)},
      {"x\xff"
       "y",
       U"x\uFFFDy", std::vector<color>(3, base), std::vector<float>(3, 30)},                  // broken UTF-8
      {"\xe4\xb8", U"\uFFFD\uFFFD", std::vector<color>(2, base), std::vector<float>(2, 30)},  // cut short
  };
  for (auto& r : rows) {
    auto chars = rich_text::parse(r.text, base, 30);
    // Has to be an ASSERT: with a different length the loop below would index past the end of the
    // row's vectors.
    ASSERT_EQ(chars.size(), r.codes.size()) << r.text;
    for (size_t i = 0; i < chars.size(); ++i) {
      EXPECT_EQ(chars[i].code, r.codes[i]) << r.text << " #" << i;
      EXPECT_NEAR(chars[i].tint.r, r.tints[i].r, 1e-3f) << r.text << " #" << i;
      EXPECT_NEAR(chars[i].tint.g, r.tints[i].g, 1e-3f) << r.text << " #" << i;
      EXPECT_NEAR(chars[i].tint.a, r.tints[i].a, 1e-3f) << r.text << " #" << i;
      EXPECT_FLOAT_EQ(chars[i].size, r.sizes[i]) << r.text << " #" << i;
    }
  }
}

namespace {
// A text renderer on a software renderer, with the system's CJK font.
class text_layout_test : public ::testing::Test {
 protected:
  // The software renderer draws into this memory, so a test can read the drawn pixels straight
  // from it.
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  runtime_atlas atlas;
  glyph_cache glyphs;
  draw_batch batch;
  std::unique_ptr<text_renderer> text;

  // Builds from the bottom up: surface, renderer, atlas on the renderer, glyph cache on the font,
  // batch, and the text renderer over the last three. The ASSERTs stop the setup at the first part
  // that fails.
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(atlas.create(renderer));
    font_file f;
    std::string error;
    ASSERT_TRUE(font_locator::find_cjk(f, error)) << error;
    ASSERT_TRUE(glyphs.open(f, error)) << error;
    batch.begin(renderer);
    // The transform is fitted to the same 1920 by 1080 as the surface.
    batch.set_transform(letterbox::fit(1920, 1080));
    text = std::make_unique<text_renderer>(glyphs, atlas, batch);
  }
  // Goes in the reverse order of use. The text renderer was built over the cache, atlas and batch,
  // so it goes first. The atlas is released while its renderer still exists, since destroying an
  // SDL renderer also frees its textures, and the surface outlives the renderer that draws into
  // it.
  void TearDown() override {
    text.reset();
    glyphs.close();
    atlas.destroy();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // Distinct baselines of a layout, top line first.
  static std::vector<float> baselines(const text_renderer::layout_result& l) {
    // Compares each glyph only with the last baseline kept, so it relies on the glyphs coming line
    // by line. Differences up to half a unit count as the same line.
    std::vector<float> out;
    for (auto& g : l.glyphs)
      if (out.empty() || std::fabs(out.back() - g.baseline) > 0.5f) out.push_back(g.baseline);
    return out;
  }
  // The advance is in bucket pixels, so it is multiplied by the glyph's scale before it is added
  // to x. Spaces are left out because one at the end of a line is invisible and should not count
  // as overflow. Without a visible glyph the result is -1e9.
  static float right_edge(const text_renderer::layout_result& l, glyph_cache& gc) {
    float r = -1e9f;
    for (auto& g : l.glyphs)
      if (g.code != ' ') r = std::max(r, g.x + gc.advance(g.code, g.bucket) * g.scale);
    return r;
  }
};
}  // namespace

TEST_F(text_layout_test, lines_break_at_newlines_spaces_and_between_chinese_characters) {
  text_style st;
  st.size = 40;
  // Wide enough that only the newline can split the two short lines.
  rect wide{0, 0, 1600, 400};
  auto two = text->layout("第一行\n第二行", wide, st);
  ASSERT_EQ(baselines(two).size(), 2u);
  EXPECT_GT(baselines(two)[0] - baselines(two)[1], 40) << "one line height apart, top line higher";

  // Starts at x = 100, so the right limit is 400 and a layout that ignored the rectangle's offset
  // would not go unnoticed.
  rect narrow{100, 0, 300, 600};
  auto words = text->layout("alpha beta gamma delta epsilon", narrow, st);
  EXPECT_GE(baselines(words).size(), 3u);
  EXPECT_LE(right_edge(words, glyphs), narrow.x + narrow.w + 0.5f);
  // Every line starts a word: the glyph that opens a new line follows a space in the text.
  std::u32string all = U"alpha beta gamma delta epsilon";
  // Glyphs carry no index into the source, so k finds each one again by walking the text. The
  // inner loop steps over characters without a glyph, such as a space dropped at a break: after
  // "alpha" k is 5, and if the space is missing it moves to 6 for the b, leaving the space at k -
  // 1.
  size_t k = 0;
  float last_base = words.glyphs[0].baseline;
  for (auto& g : words.glyphs) {
    while (k < all.size() && all[k] != g.code) ++k;
    // The first glyph set last_base itself, so this cannot fire for it and k is at least 1 here.
    if (std::fabs(g.baseline - last_base) > 0.5f) { EXPECT_EQ(all[k - 1], U' ') << "broke inside a word"; }
    last_base = g.baseline;
    ++k;
  }
  // Twenty-two characters without a space, so every break has to fall between two of them.
  auto cjk = text->layout("幸存者在无尽的原野上抵御怪物的浪潮并选择天赋", narrow, st);
  EXPECT_GE(baselines(cjk).size(), 3u);
  EXPECT_LE(right_edge(cjk, glyphs), narrow.x + narrow.w + 0.5f);
  EXPECT_EQ(cjk.glyphs.size(), 22u) << "no character lost at a break";
}

// Whether a layout of `text` starts a line inside a word: a new line whose first glyph follows a
// letter (not a space nor a Chinese character) in the text.
static bool cuts_a_word(const text_renderer::layout_result& l, const std::u32string& text) {
  // Follows the text beside the glyphs, skipping characters that got no glyph, so that text[k - 1]
  // is the true neighbour even when a space was dropped at the break.
  size_t k = 0;
  for (size_t i = 0; i < l.glyphs.size(); ++i) {
    while (k < text.size() && text[k] != l.glyphs[i].code) ++k;
    const bool new_line = i > 0 && std::fabs(l.glyphs[i].baseline - l.glyphs[i - 1].baseline) > 0.5f;
    // Code points from 0x2E80 up are treated as Chinese, where a break is allowed. Both sides must
    // lie below it to count as a cut: "Barracks" broken before its c does, "兵营" broken in the
    // middle does not.
    if (new_line && k > 0 && text[k - 1] != U' ' && text[k - 1] != U'\n' && text[k] < 0x2E80 && text[k - 1] < 0x2E80)
      return true;
    ++k;
  }
  return false;
}

// A small button's label: a word wider than the button is cut without shrinking, and set smaller
// (never cut) with it; two lines taller than the button shrink until they fit its height.
TEST_F(text_layout_test, a_shrinking_label_keeps_its_words_whole_and_fits_its_rectangle) {
  text_style st;
  st.size = 40;
  const rect small{0, 0, 120, 60};
  struct row {
    const char* text;
    std::u32string codes;
    bool cut_without_shrinking;
  };
  const row rows[] = {{"Barracks", U"Barracks", true},
                      {"Machine Gunner", U"Machine Gunner", true},
                      {"Frenzy", U"Frenzy", false},
                      {"兵营\n150", U"兵营\n150", false}};
  for (const row& r : rows) {
    // A minimum size of 0 turns shrinking off. The style is shared by all rows, so it is set again
    // on each pass, or the 8 from the row before would remain.
    st.min_size = 0;
    EXPECT_EQ(cuts_a_word(text->fitted_layout(r.text, small, st), r.codes), r.cut_without_shrinking) << r.text;
    st.min_size = 8;
    auto fit = text->fitted_layout(r.text, small, st);
    EXPECT_FALSE(cuts_a_word(fit, r.codes)) << r.text;
    EXPECT_LE(fit.height, small.h + 0.5f) << r.text;
    EXPECT_LE(right_edge(fit, glyphs), small.x + small.w + 0.5f) << r.text;
  }
  // What fits keeps its size.
  auto roomy = text->fitted_layout("Frenzy", {0, 0, 600, 200}, st);
  // The style still allows shrinking down to 8 here, so this shows that the size drops only when
  // the rectangle demands it. Bucket times scale is the drawn size.
  EXPECT_NEAR(static_cast<float>(roomy.glyphs[0].bucket) * roomy.glyphs[0].scale, 40, 1e-3f);
}

TEST_F(text_layout_test, alignment_and_size_markup_place_the_glyphs) {
  rect r{200, 100, 800, 200};
  text_style st;
  st.size = 36;
  for (auto a : {text_align::left, text_align::center, text_align::right}) {
    st.align = a;
    auto l = text->layout("ringfall 幸存", r, st);
    float w = l.width;
    float expected = a == text_align::left ? r.x : a == text_align::right ? r.x + r.w - w : r.x + (r.w - w) / 2;
    EXPECT_NEAR(l.glyphs.front().x, expected, 0.5f) << static_cast<int>(a);
    // Vertically centred.
    EXPECT_NEAR(l.height, glyphs.font_metrics(l.glyphs.front().bucket).line_skip * l.glyphs.front().scale, 0.5f);
  }
  st.align = text_align::left;
  auto mixed = text->layout("a<size=72>b</size>", r, st);
  ASSERT_EQ(mixed.glyphs.size(), 2u);
  // Drawn size = bucket pixels x scale.
  EXPECT_NEAR(static_cast<float>(mixed.glyphs[0].bucket) * mixed.glyphs[0].scale, 36, 1e-3f);
  EXPECT_NEAR(static_cast<float>(mixed.glyphs[1].bucket) * mixed.glyphs[1].scale, 72, 1e-3f);
  // The larger glyph comes from a larger bucket instead of being the small one stretched, which
  // would look blurred.
  EXPECT_GT(mixed.glyphs[1].bucket, mixed.glyphs[0].bucket);
  EXPECT_EQ(mixed.glyphs[0].baseline, mixed.glyphs[1].baseline) << "one line shares a baseline";
}

TEST_F(text_layout_test, glyphs_are_rendered_once_per_size_bucket) {
  // Sizes round up to a bucket, so glyphs are scaled down when drawn; below the smallest they take
  // 12, and above the largest they are held at 128.
  EXPECT_EQ(glyph_cache::bucket_for(30), 32);
  EXPECT_EQ(glyph_cache::bucket_for(32), 32);
  EXPECT_EQ(glyph_cache::bucket_for(5), 12);
  EXPECT_EQ(glyph_cache::bucket_for(500), 128);
  text_style st;
  st.size = 30;
  // The numbers run from 100 to 149 and use no characters but the ten digits, so the cache may
  // hold ten glyphs at most however many strings are drawn.
  for (int i = 0; i < 200; ++i) text->draw(std::to_string(100 + i % 50), {0, 0, 200, 60}, st);
  size_t after_first = glyphs.cached_glyphs();
  EXPECT_LE(after_first, 10u) << "digits of one bucket";
  for (int i = 0; i < 200; ++i) text->draw(std::to_string(100 + i % 50), {0, 0, 200, 60}, st);
  EXPECT_EQ(glyphs.cached_glyphs(), after_first);
  st.size = 31;  // same bucket
  text->draw("123", {0, 0, 200, 60}, st);
  EXPECT_EQ(glyphs.cached_glyphs(), after_first);
}

TEST(font_locator, a_system_without_a_chinese_font_names_the_package_to_install) {
  // In this style the child process runs the test binary again up to the death test, instead of
  // carrying on from a fork of a process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string conf = ::testing::TempDir() + "/ringfall_no_fonts.conf";
  {
    // The only font directory in this configuration doesn't exist, so fontconfig finds no font
    // whatever the machine has installed.
    std::FILE* f = std::fopen(conf.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs(
        "<?xml "
        "version=\"1.0\"?><fontconfig><dir>/nonexistent-fonts</dir><cachedir>/tmp/ringfall-fc</cachedir></"
        "fontconfig>\n",
        f);
    std::fclose(f);
  }
  // Runs in a child so that the changed environment and fontconfig's loaded state don't reach
  // other tests. The variable is set before the first lookup, the error goes to stderr because
  // that is what the pattern is matched against, and exit code 3 tells the expected refusal from a
  // font being found.
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        font_file found;
        std::string error;
        bool ok = font_locator::find_cjk(found, error);
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(ok ? 0 : 3);
      },
      ::testing::ExitedWithCode(3), "install fonts-wqy-microhei");
}

TEST_F(text_layout_test, a_full_glyph_atlas_starts_afresh_and_text_still_draws) {
  text_style st;
  st.size = 120;
  // The pixels of one character drawn alone.
  auto draw_alone = [&] {
    // Clears to opaque black so that two runs of the lambda can be compared pixel for pixel, with
    // nothing left from earlier drawing.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    batch.begin(renderer);
    text->draw("中", {800, 400, 320, 280}, st);
    batch.flush();
    // SDL may hold drawing commands back; without this the surface could still show the old pixels
    // when it is read below.
    SDL_RenderFlush(renderer);
    std::vector<uint32_t> px;
    // Covers the text's rectangle with a margin of 100 rows above and below. The pitch is in
    // bytes, so it is divided by 4 to step in pixels.
    for (int y = 300; y < 780; ++y)
      for (int x = 800; x < 1120; ++x)
        px.push_back(static_cast<uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x]);
    return px;
  };
  std::vector<uint32_t> before = draw_alone();
  // Makes sure the character was really drawn, or the final comparison could pass on two black
  // images. The low byte is blue in ARGB8888.
  EXPECT_GT(std::count_if(before.begin(), before.end(), [](uint32_t p) { return (p & 0xFF) > 200; }), 800);
  int generation = atlas.glyph_generation();
  std::string many;
  for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c) {  // 400 different characters at the largest bucket
    // Encodes the code point as three UTF-8 bytes, which fits the whole range used: 0x4E00 becomes
    // E4 B8 80. The closing 0 lets the buffer be appended as a C string.
    char buf[4] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                   static_cast<char>(0x80 | (c & 0x3F)), 0};
    many += buf;
  }
  text->draw(many, {0, 0, 1920, 1080}, st);
  batch.flush();
  EXPECT_GT(atlas.glyph_generation(), generation) << "the glyph area filled up and was cleared";
  // The reset threw away the cell used by the first drawing, so the character has to be rendered
  // and placed again, and must come out the same.
  EXPECT_EQ(draw_alone(), before) << "the character drawn after the reset is its own, not a stale cell";
}

#endif  // RINGFALL_HAVE_SDL
