#pragma once
#include <cstdint>
#include <vector>

#include "platform/math.hpp"

namespace platform {
class engine;
class camera;
class sprite_renderer;
class line_renderer;
}  // namespace platform

namespace platform::sdl {

class draw_batch;
class icon_atlas;
class runtime_atlas;
class sprite_cache;

// Draws the scene's sprites and line renderers, back to front by sorting order. Within one order
// the icon sprites go before the shapes, so each texture stays one batch.
class world_renderer {
 public:
  world_renderer(draw_batch& b, icon_atlas& icons, runtime_atlas& shapes) : batch_(b), icons_(icons), shapes_(shapes) {}
  // Unturned sprites and every disc or ring then draw as images of `c` at their exact size.
  void use_images(sprite_cache* c) { images_ = c; }
  // `level` multiplies every colour (the global light folded in; white leaves them).
  void draw(const engine& e, const camera& cam, color level = {1, 1, 1, 1});
  int drawn_last_frame() const { return drawn_; }

 private:
  struct item {
    int order;
    int texture;  // 0 icon atlas, 1 shapes
    uint32_t seq;
    const sprite_renderer* sprite;
    const line_renderer* line;
  };
  void collect(const engine& e);
  void draw_sprite(const sprite_renderer& s, const camera& cam, double time);
  void draw_line(const line_renderer& l, const camera& cam);
  void draw_shape(int shape, const vec2 (&corners)[4], color tint, color outline, bool with_outline);
  bool draw_image(const sprite_renderer& s, color tint, vec2 center, float w, float h, float rotation, bool mirror_x,
                  bool mirror_y, color outline);
  bool visible(vec2 center, float radius) const;
  color lit(color c) const { return {c.r * level_.r, c.g * level_.g, c.b * level_.b, c.a}; }
  draw_batch& batch_;
  icon_atlas& icons_;
  runtime_atlas& shapes_;
  sprite_cache* images_ = nullptr;
  color level_{1, 1, 1, 1};
  double game_time_ = 0;  // for hit flashes
  std::vector<item> items_;
  int drawn_ = 0;
};

}  // namespace platform::sdl
