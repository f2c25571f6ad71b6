#pragma once
#include <algorithm>
#include <cstdint>

namespace platform::sdl {

// A colour channel in 0..1 as a byte, rounded to nearest.
inline uint8_t colour_byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace platform::sdl
