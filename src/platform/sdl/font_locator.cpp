/*
 * Settles on one font file for Chinese text, by a route chosen at build time. With
 * RINGFALL_BUNDLED_FONT defined, that path is used once it proves to open; otherwise fontconfig is
 * asked with one pattern after another until a result holds the test glyph. Either way success
 * fills the path and face index, and failure leaves a message in error.
 */
#include "platform/sdl/font_locator.hpp"

#ifdef RINGFALL_BUNDLED_FONT
#include <fstream>
#else
#include <fontconfig/fontconfig.h>
#endif

namespace platform::sdl {

#ifdef RINGFALL_BUNDLED_FONT
// The build ships the glyphs the game's texts use, in one font file of its own (no fontconfig).
bool font_locator::find_cjk(font_file& out, std::string& error) {
  out.path = RINGFALL_BUNDLED_FONT;
  out.index = 0;
  if (std::ifstream(out.path).good()) return true;
  error = "the font file " + out.path + " is missing from the build";
  return false;
}
#else
namespace {
// Best match for a pattern, if it holds the glyph of U+4E2D.
bool match(const char* pattern_text, font_file& out) {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text));
  if (!pat) return false;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!found) return false;
  FcChar8* file = nullptr;
  FcCharSet* chars = nullptr;
  int index = 0;
  // FcFontMatch returns the closest font even when nothing fits the pattern, so asking for a font
  // that is not installed can bring back another one; the glyph test turns down those without
  // Chinese.
  bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(found, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, 0x4E2D);
  if (ok) {
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    // The string belongs to found, so it is copied before that pattern is destroyed.
    out.path = reinterpret_cast<const char*>(file);
    out.index = index;
  }
  FcPatternDestroy(found);
  return ok;
}
}  // namespace

bool font_locator::find_cjk(font_file& out, std::string& error) {
  if (!FcInit()) {
    error = "fontconfig could not start: install fonts-wqy-microhei and fontconfig";
    return false;
  }
  if (match("WenQuanYi Micro Hei", out) || match(":lang=zh-cn", out) || match(":lang=zh", out)) return true;
  error = "no font for Chinese text found through fontconfig ('WenQuanYi Micro Hei'): install fonts-wqy-microhei";
  return false;
}
#endif

}  // namespace platform::sdl
