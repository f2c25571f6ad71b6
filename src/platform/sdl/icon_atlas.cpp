/*
 * Loads an icon picture and its text index into a texture, a pixel copy and a map from names to
 * rectangles, then answers lookups by name. load walks the folders in order and stops at the first
 * that load_from accepts. A picture too large for the renderer is shrunk first, and the same scale
 * goes to read_index so the rectangles still fit. A failure after the texture is made calls
 * unload, so no half-loaded atlas stays behind.
 */
#include "platform/sdl/icon_atlas.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/log.hpp"

namespace platform::sdl {
namespace {
std::string join(const std::string& dir, const std::string& file) {
  if (dir.empty()) return file;
  return dir.back() == '/' ? dir + file : dir + "/" + file;
}

bool readable(const std::string& path) { return std::ifstream(path).good(); }

// Shrinks the atlas by powers of two until the renderer can hold it.
SDL_Surface* fit_texture_limit(SDL_Surface* s, int max_size, float& scale) {
  scale = 1;
  // A limit of 0 counts as no limit, and the surface goes back unchanged. Otherwise, with a limit
  // of 4096, a 10000 x 3000 atlas steps through f = 1, 2, 4 and ends at 2500 x 750 with scale
  // 0.25.
  if (max_size <= 0 || (s->w <= max_size && s->h <= max_size)) return s;
  int f = 1;
  while (s->w / f > max_size || s->h / f > max_size) f *= 2;
  SDL_Surface* src = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, s->w / f, s->h / f, 32, SDL_PIXELFORMAT_ARGB8888);
  // The input surface is consumed here whether the shrinking works or not, so the caller must go
  // on with the returned pointer only.
  SDL_FreeSurface(s);
  if (!src || !dst || SDL_SoftStretchLinear(src, nullptr, dst, nullptr) != 0) {
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    return nullptr;
  }
  SDL_FreeSurface(src);
  scale = 1.0f / static_cast<float>(f);
  return dst;
}
}  // namespace

icon_atlas::~icon_atlas() { unload(); }

void icon_atlas::unload() {
  if (tex_) SDL_DestroyTexture(tex_);
  tex_ = nullptr;
  if (pixels_) SDL_FreeSurface(pixels_);
  pixels_ = nullptr;
  icons_.clear();
  reported_.clear();
  folder_.clear();
}

std::vector<std::string> icon_atlas::search_dirs(const std::string& override_dir) {
  if (!override_dir.empty()) return {override_dir};
  std::vector<std::string> dirs;
  // An installed package: <prefix>/share/ringfall/icons beside the executable's <prefix>/games.
  if (char* base = SDL_GetBasePath()) {
    dirs.push_back(join(base, "../share/ringfall/icons"));
    SDL_free(base);
  }
#ifdef RINGFALL_ICON_ATLAS_DIR
  dirs.push_back(RINGFALL_ICON_ATLAS_DIR);
#endif
  if (char* base = SDL_GetBasePath()) {
    dirs.push_back(join(base, "icons"));
    dirs.push_back(base);
    SDL_free(base);
  }
  return dirs;
}

std::string icon_atlas::credits(const std::string& override_dir) {
  for (auto& d : search_dirs(override_dir)) {
    std::ifstream f(join(d, "credits.txt"));
    std::string line;
    if (f && std::getline(f, line) && !line.empty() && readable(join(d, "atlas.png"))) return line;
  }
  return {};
}

bool icon_atlas::read_index(const std::string& path, float scale) {
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string name;
    float x, y, w, h, ox, oy;
    if (!(in >> name >> x >> y >> w >> h >> ox >> oy)) continue;
    // Fill and outline share one size and differ only in their corners. With scale 0.5 the line
    // "gun 64 0 32 32 96 0" gives fill {32, 0, 16, 16} and outline {48, 0, 16, 16}. A repeated
    // name keeps its last line.
    icons_[name] = {{x * scale, y * scale, w * scale, h * scale}, {ox * scale, oy * scale, w * scale, h * scale}};
  }
  return !icons_.empty();
}

bool icon_atlas::load_from(SDL_Renderer* r, const std::string& dir) {
  std::string png = join(dir, "atlas.png"), index = join(dir, "atlas.txt");
  if (!readable(png) || !readable(index)) return false;
  SDL_Surface* s = IMG_Load(png.c_str());
  if (!s) {
    log::warning("icon atlas " + png + " unreadable: " + IMG_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  float scale = 1;
  s = fit_texture_limit(s, std::max(info.max_texture_width, info.max_texture_height), scale);
  if (!s) return false;
  tex_ = SDL_CreateTextureFromSurface(r, s);
  pixels_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!tex_ || !pixels_ || !read_index(index, scale)) {
    unload();
    return false;
  }
  SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex_, SDL_ScaleModeLinear);
  folder_ = dir;
  return true;
}

bool icon_atlas::load(SDL_Renderer* r, const std::vector<std::string>& dirs) {
  unload();
  for (auto& d : dirs)
    if (load_from(r, d)) return true;
  log::warning("icon atlas not found (atlas.png and atlas.txt, searched " + std::to_string(dirs.size()) +
               " folders): drawing shapes instead of icons");
  return false;
}

const icon_entry* icon_atlas::find(const std::string& name) {
  auto it = icons_.find(name);
  if (it != icons_.end()) return &it->second;
  // insert reports false for a name already in the set, which keeps a lookup repeated every frame
  // from flooding the log. Without a texture, or for an empty name, the lookup fails silently.
  if (tex_ && !name.empty() && reported_.insert(name).second)
    log::warning("icon '" + name + "' is not in the atlas (add it to assets/icons.txt): drawing a shape");
  return nullptr;
}

}  // namespace platform::sdl
