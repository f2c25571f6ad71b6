/*
 * Fits the canvas into an output and converts points both ways, flipping y between the two.
 */
#include "platform/sdl/letterbox.hpp"

#include <algorithm>

#include "platform/camera.hpp"

namespace platform::sdl {

letterbox letterbox::fit(int output_w, int output_h) {
  letterbox lb;
  // At least 1, so the scale cannot become zero and to_canvas() can divide by it.
  float ow = static_cast<float>(std::max(1, output_w)), oh = static_cast<float>(std::max(1, output_h));
  // The tighter side decides: 1280x1024 gives 2/3, a 1280x720 picture and y 152.
  lb.scale = std::min(ow / canvas_width, oh / canvas_height);
  lb.w = canvas_width * lb.scale;
  lb.h = canvas_height * lb.scale;
  lb.x = (ow - lb.w) / 2;
  lb.y = (oh - lb.h) / 2;
  return lb;
}

vec2 letterbox::to_canvas(vec2 o) const { return {(o.x - x) / scale, canvas_height - (o.y - y) / scale}; }

vec2 letterbox::to_output(vec2 c) const { return {x + c.x * scale, y + (canvas_height - c.y) * scale}; }

}  // namespace platform::sdl
