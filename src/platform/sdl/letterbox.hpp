#pragma once
#include "platform/math.hpp"

namespace platform::sdl {

// Where the 1920x1080 reference canvas lands in an output of any size: scaled to fit, centred,
// black bars on the two other sides.
struct letterbox {
  float scale = 1;     // output pixels per canvas pixel
  float x = 0, y = 0;  // top-left corner of the canvas in output pixels
  float w = 0, h = 0;  // size of the canvas in output pixels

  static letterbox fit(int output_w, int output_h);
  // Output pixel (origin top-left) to canvas pixel (origin bottom-left); outside the canvas too.
  vec2 to_canvas(vec2 output) const;
  vec2 to_output(vec2 canvas) const;
};

}  // namespace platform::sdl
