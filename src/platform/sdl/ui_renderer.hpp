#pragma once
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/rect_transform.hpp"
#include "platform/ui_image.hpp"

namespace platform {
class engine;
class camera;
class game_object;
class ui_button;
class ui_dropdown;
class ui_image;
class ui_joystick;
class ui_slider;
class ui_text;
}  // namespace platform

namespace platform::sdl {

class draw_batch;
class icon_atlas;
class runtime_atlas;
class sprite_cache;
class text_renderer;

// Draws the widgets: screen canvases over the world in the ui system's order (open drop-down lists
// and the gamepad focus on top), and world-space canvases at their world positions.
class ui_renderer {
 public:
  ui_renderer(draw_batch& b, runtime_atlas& shapes, icon_atlas& icons, text_renderer& text)
      : batch_(b), shapes_(shapes), icons_(icons), text_(text) {}
  // Rounded corners then draw as images of `c` at their exact size.
  void use_images(sprite_cache* c) { images_ = c; }
  void draw_screen(engine& e);
  void draw_world(engine& e, const camera& cam);

 private:
  // Widget units to canvas pixels: offset + p * scale (identity on screen canvases).
  struct space {
    vec2 offset{};
    float scale = 1;
    bool world = false;
  };
  rect to_canvas(const rect& r, const space& sp) const;
  void draw_widget(game_object& o, const space& sp, bool defer_lists);
  void draw_image(const ui_image& img, const rect& r, const ui_button* button);
  void draw_slider(const ui_slider& s, const rect& r, const ui_image* img);
  void draw_dropdown(const ui_dropdown& d, const rect& r, float scale);
  void draw_dropdown_list(const ui_dropdown& d, const rect& r, float scale);
  void draw_joystick(const ui_joystick& j, const rect& r);
  void draw_text(const ui_text& t, const rect& r, const space& sp);
  void panel(const rect& r, image_shape shape, color c);
  void rounded(const rect& r, float radius, color c);
  bool corner(float x0, float y0, float x1, float y1, bool right, bool top, color c);
  void frame(const rect& r, float thickness, color c);
  void icon(const std::string& name, const rect& r, color tint, float fill);
  draw_batch& batch_;
  runtime_atlas& shapes_;
  icon_atlas& icons_;
  text_renderer& text_;
  sprite_cache* images_ = nullptr;
  std::vector<game_object*> order_;
  std::vector<game_object*> open_lists_;
};

}  // namespace platform::sdl
