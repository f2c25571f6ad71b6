/*
 * Darkens the drawn world to the global light's level and brightens it again around point lights.
 * world_level() comes first in a frame: it decides whether one flat colour is enough and stores
 * that in flat_, which draw() reads. Otherwise draw() builds a small light map in a render target
 * and multiplies it over the picture. The batch serves both the screen and the map, so its flushes
 * and transform changes must keep their order around each target switch.
 */
#include "platform/sdl/light_layer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/light2d.hpp"
#include "platform/log.hpp"
#include "platform/sdl/draw_batch.hpp"
#include "platform/sdl/runtime_atlas.hpp"

namespace platform::sdl {
namespace {
// Adding 0.5 rounds to the nearest step: 0.5 becomes 128.
Uint8 level(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

light_layer::~light_layer() { release(); }

void light_layer::release() {
  if (map_) SDL_DestroyTexture(map_);
  map_ = nullptr;
  w_ = h_ = 0;
}

bool light_layer::ensure_map(SDL_Renderer* r, int w, int h) {
  // The texture is kept between frames and rebuilt only when the size changes.
  if (map_ && w == w_ && h == h_) return true;
  release();
  if (!SDL_RenderTargetSupported(r)) return false;
  map_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!map_) return false;
  // Modulate blending multiplies the screen by the map: white leaves a pixel as it is, black
  // blanks it.
  SDL_SetTextureBlendMode(map_, SDL_BLENDMODE_MOD);
  SDL_SetTextureScaleMode(map_, SDL_ScaleModeLinear);
  w_ = w;
  h_ = h;
  return true;
}

color light_layer::world_level(const engine& e) {
  flat_ = false;
  const light2d* global = nullptr;
  bool points = false;
  e.each_component<light2d>([&](const light2d& l) {
    if (!l.enabled()) return;
    if (l.kind == light2d::global) {
      if (!global) global = &l;
    } else if (l.intensity > 0 && l.point_light_outer_radius > 0) {
      points = true;
    }
  });
  // White means no flat darkening: either no global light dims the scene, or point lights need the
  // real map.
  if (!global || points) return {1, 1, 1, 1};
  const float k = global->intensity;
  const color amb{global->tint.r * k, global->tint.g * k, global->tint.b * k, 1};
  if (amb.r >= 0.999f && amb.g >= 0.999f && amb.b >= 0.999f) return {1, 1, 1, 1};
  flat_ = true;
  return {std::clamp(amb.r, 0.0f, 1.0f), std::clamp(amb.g, 0.0f, 1.0f), std::clamp(amb.b, 0.0f, 1.0f), 1};
}

void light_layer::draw(SDL_Renderer* r, draw_batch& batch, runtime_atlas& shapes, const engine& e, const camera& cam) {
  // A flat darkening already sits in the world's colours; drawing a map as well would darken
  // twice.
  active_ = flat_;
  if (flat_) return;
  const light2d* global = nullptr;
  std::vector<const light2d*> points;
  for (auto* l : e.find_components<light2d>()) {
    if (!l->enabled()) continue;
    if (l->kind == light2d::global) {
      if (!global) global = l;
    } else if (l->intensity > 0 && l->point_light_outer_radius > 0) {
      points.push_back(l);
    }
  }
  if (!global) return;
  float k = global->intensity;
  color amb{global->tint.r * k, global->tint.g * k, global->tint.b * k, 1};
  if (amb.r >= 0.999f && amb.g >= 0.999f && amb.b >= 0.999f) return;
  active_ = true;
  // World quads still waiting must reach the screen before it is darkened.
  batch.flush();
  letterbox screen = batch.transform();
  SDL_Rect view = to_pixels(screen);
  // Half the view per axis means a quarter of the pixels, and linear scaling smooths the enlarged
  // copy. Tiny views keep at least one pixel.
  if (!ensure_map(r, std::max(1, view.w / 2), std::max(1, view.h / 2))) {
    if (!warned_) log::warning("render targets unsupported: the dark map has no light holes");
    warned_ = true;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // The fallback lays black over the view with the average missing light as alpha: an ambient of
    // 0.2 in all channels gives 0.8, or 204. The global light's tint is lost.
    SDL_SetRenderDrawColor(r, 0, 0, 0, level(1 - (amb.r + amb.g + amb.b) / 3));
    SDL_RenderFillRect(r, &view);
    batch.count_call();
    return;
  }
  draw_map(r, batch, shapes, amb, points, cam);
  // draw_map() leaves the batch on the map's transform, so later drawing needs the screen's back.
  batch.set_transform(screen);
  // The copy covers exactly the picture; some renderers restore the clip short after a target switch.
  SDL_RenderSetClipRect(r, nullptr);
  SDL_RenderCopy(r, map_, nullptr, &view);
  SDL_RenderSetClipRect(r, &view);
  batch.count_call();
}

void light_layer::draw_map(SDL_Renderer* r, draw_batch& batch, runtime_atlas& shapes, color ambient,
                           const std::vector<const light2d*>& points, const camera& cam) {
  SDL_SetRenderTarget(r, map_);
  SDL_SetRenderDrawColor(r, level(ambient.r), level(ambient.g), level(ambient.b), 255);
  SDL_RenderClear(r);
  batch.count_call();
  // The map holds the canvas without bars, so its offset stays 0. A 1280x720 view gives a 640x360
  // map and a scale of 1/3.
  letterbox map_space;
  map_space.scale = static_cast<float>(w_) / canvas_width;
  map_space.w = static_cast<float>(w_);
  map_space.h = static_cast<float>(h_);
  batch.set_transform(map_space);
  // The camera shows twice its orthographic size in height: at size 5, 1080 canvas pixels make 108
  // per world unit, and a radius of 3 becomes 324.
  float ppu = canvas_height / (2 * cam.orthographic_size);
  for (auto* l : points) {
    vec2 c = cam.world_to_screen(l->owner().position());
    float rad = l->point_light_outer_radius * ppu;
    float k = std::min(1.0f, l->intensity);
    rect box{c.x - rad, c.y - rad, 2 * rad, 2 * rad};
    // Discs add to the ambient level and to each other but saturate at white, so lights restore
    // the drawn colours and never exceed them.
    batch.quad_rect(shapes.texture(), SDL_BLENDMODE_ADD, box, shapes.glow(),
                    to_sdl({l->tint.r * k, l->tint.g * k, l->tint.b * k, 1}));
  }
  // The discs must be drawn while the map is still the target, or they would land on the screen.
  batch.flush();
  SDL_SetRenderTarget(r, nullptr);
}

}  // namespace platform::sdl
