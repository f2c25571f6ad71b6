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
// A scene without a global light, or with one at full intensity, stays as drawn.
class light_layer {
 public:
  ~light_layer();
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
};

}  // namespace platform::sdl
