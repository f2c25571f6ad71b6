#pragma once
#include <cstdint>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/random_source.hpp"

namespace platform {
class line_renderer;
}

// A jagged line between two points relative to its object: pointNumber interior points shaken
// anew every step, the two ends fixed.
class Flash : public platform::behaviour {
 public:
  platform::vec3 startPos{1, 0, 0};                 // first point, relative to its own position
  platform::vec3 endPos{-1, 0, 0};                  // last point, relative to its own position
  platform::line_renderer* lineRenderer = nullptr;  // its line
  int32_t pointNumber = 5;                          // interior points
  float timer = 0;                                  // reset every step
  float offset = 1;                                 // vertical jitter, from -offset/2 to +offset/2

  const char* type_name() const override { return "Flash"; }
  void start() override;
  void fixed_update() override;
  void reflect(platform::reflector& r) override;

 private:
  platform::random_source look_{20261225};  // the jitter is cosmetic: its own random source
};
