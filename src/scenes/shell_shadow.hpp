#pragma once
#include "platform/behaviour.hpp"

// The shadow of an arcing shell, on a child of the shell: it stays on the straight line from where
// the shell was fired to where it lands, under the shell, and shrinks as the shell rises.
class shell_shadow : public platform::behaviour {
 public:
  float shrink = 0.35f;  // the shadow's scale is 1 / (1 + shrink x the shell's height above the line)

  const char* type_name() const override { return "shell_shadow"; }
  void update() override;
  void reflect(platform::reflector& r) override;
};
