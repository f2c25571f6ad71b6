#pragma once
#include <gtest/gtest.h>

#include "platform/engine.hpp"

// A fresh world driven by 0.02 s frames (one fixed step per frame at speed 1).
class engine_fixture : public ::testing::Test {
 protected:
  platform::engine world{42};
  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }
};
