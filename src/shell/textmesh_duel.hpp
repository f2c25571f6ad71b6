#pragma once
#include "platform/behaviour.hpp"

// Puts its object's world-space text above sprites of lower order (drawing order 3).
class textmesh_duel : public platform::behaviour {
 public:
  static constexpr int drawing_order = 3;
  const char* type_name() const override { return "textmesh_duel"; }
  void start() override;
};
