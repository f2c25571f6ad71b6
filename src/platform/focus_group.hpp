#pragma once
#include "platform/component.hpp"

namespace platform {

// Marks a container whose controls the keyboard's Tab steps through one after another (in reading
// order among themselves), at the container's own place in the screen's reading order: a panel's
// entries are not mixed with the controls beside it.
class focus_group : public component {
 public:
  const char* type_name() const override { return "focus_group"; }
};

}  // namespace platform
