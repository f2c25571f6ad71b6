#pragma once
#include <functional>
#include <vector>

#include "platform/component.hpp"

namespace platform {

// A button in the world: a pointer press whose world point lies on a collider of its object runs
// its actions in order (the ui system routes the presses no screen widget takes). It starts with one
// action that does nothing, so a fresh button is pressable and harmless.
class world_space_button : public component {
 public:
  using action = std::function<void()>;
  std::vector<action> onClick{action([] {})};  // run in order on a press; may be replaced by an action

  const char* type_name() const override { return "world_space_button"; }
  void reflect(reflector& r) override;
  // What a press does: runs the actions unless the button is inactive. False if nothing ran.
  bool press();
};

}  // namespace platform
