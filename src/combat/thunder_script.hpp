#pragma once
#include <cstdint>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/random_source.hpp"

namespace platform {
class line_renderer;
}

// One lightning link: a line of PosSize + 2 points from startPos to endPos whose interior points
// arc, wave and wiggle every frame (the two ends stay put). The chain weapon moves it.
class thunder_script : public platform::behaviour {
 public:
  int32_t PosSize = 8;                              // interior points
  bool useArcing = false;                           // bend the whole line
  bool useSine = true;                              // a travelling wave on the interior points
  bool useWiggle = true;                            // random shaking of the interior points
  bool X = false;                                   // the distortions move x
  bool Y = true;                                    // the distortions move y
  bool Z = false;                                   // the distortions move z
  float _ArcingPowParam1 = 0.1f;                    // the arc's curvature
  float _SineScaleX = 5;                            // waves along the line (set from the length when moved)
  float _SineScaleY = 0.15f;                        // wave height
  float _CenterOffset = 0;                          // shifts the arc's peak along the line
  float _Adjust = 0;                                // the arc's constant part
  float _RandomSize = 0.02f;                        // wiggle step (times a whole number 0..9)
  float _Speed = 10;                                // wave phase changes per second
  platform::line_renderer* lineRenderer = nullptr;  // its line
  std::vector<platform::vec3> posList;              // undistorted points, first at startPos, last at endPos
  platform::vec3 startPos{};                        // where the link starts
  platform::vec3 endPos{};                          // where it ends
  float fps = 0;                                    // wave phase 0..1
  float sineRandom = 0;                             // phase offset of the sine

  // Moves the link; long links (over 10 units) get 5 waves, shorter ones half their length.
  void change_position(platform::vec3 s, platform::vec3 e);
  // Rebuilds the undistorted points.
  void LerpPos();

  const char* type_name() const override { return "thunder_script"; }
  void start() override;
  void update() override;
  void reflect(platform::reflector& r) override;

 private:
  bool started_ = false;
  platform::random_source look_{20261224};  // the jitter is cosmetic: its own random source
  void find_line();
};
