#pragma once
#include <cstdint>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"

// Builds the battlefield's navmesh once the scene is up (its obstacles are in the physics world by
// then), so the creatures' path agents can walk it.
class battlefield_nav : public platform::behaviour {
 public:
  platform::vec2 field_min{-24, -13.5f};  // lower-left corner of the walkable field (world units)
  platform::vec2 field_max{24, 13.5f};    // upper-right corner (world units)
  float agent_radius = 0.4f;              // clearance of every walker (world units)
  int32_t obstacle_layer = 8;             // colliders of this layer are cut out
  int32_t max_agents = 2560;              // walkers the crowd holds at once

  const char* type_name() const override { return "battlefield_nav"; }
  void start() override;
  void reflect(platform::reflector& r) override;
};
