#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace platform {
class engine;
}

// The same bodies and shapes as a scene's physics world, in a Box2D world of their own with the
// same layer filtering: stepping it is the floor the game's own step is measured against.
class box2d_mirror {
 public:
  explicit box2d_mirror(platform::engine& e);
  void step();  // one 0.02 s step

 private:
  std::unique_ptr<b2World> world_;
  std::vector<b2Body*> movers_;  // the monsters
  b2Body* player_ = nullptr;
  std::vector<float> speeds_;
};
