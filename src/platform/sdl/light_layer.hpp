#pragma once
#include <SDL.h>

#include <vector>

#include "platform/math.hpp"

namespace platform {
class engine;
class camera;
class light2d;
}  // namespace platform

namespace platform::sdl {

class draw_batch;
class runtime_atlas;

// The dark map: a light map (half the canvas resolution) cleared to the global light's level,
// with each point light added as a soft disc of its outer radius, multiplied over the world.
// A scene without a global light, or with one at full intensity, stays as drawn. Without a point
// light the map would be flat: the world is then drawn at the global level instead (world_level),
// which is the same picture without a pass over every pixel.
class light_layer {
 public:
  ~light_layer();
  // The colour the world's colours are multiplied by this frame (white but for a flat dark map).
  color world_level(const engine& e);
  void draw(SDL_Renderer* r, draw_batch& batch, runtime_atlas& shapes, const engine& e, const camera& cam);
  void release();
  bool active_last_frame() const { return active_; }

 private:
  bool ensure_map(SDL_Renderer* r, int w, int h);
  void draw_map(SDL_Renderer* r, draw_batch& batch, runtime_atlas& shapes, color ambient,
                const std::vector<const light2d*>& points, const camera& cam);
  SDL_Texture* map_ = nullptr;
  int w_ = 0, h_ = 0;
  bool active_ = false;
  bool warned_ = false;
  bool flat_ = false;  // this frame's darkening is folded into the world's colours
};

}  // namespace platform::sdl
