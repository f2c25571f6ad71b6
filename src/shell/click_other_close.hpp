#pragma once
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"

// A press on its own object (a full-screen backdrop behind a pop-up) hides every object in close_obj.
// The object takes presses through an image with raycast_target; a button on it (for simulated
// clicks) does the same.
class click_other_close : public platform::behaviour {
 public:
  std::vector<platform::object_ref<platform::game_object>> close_obj;  // (editor)

  const char* type_name() const override { return "click_other_close"; }
  void reflect(platform::reflector& r) override;
  void start() override;
  void update() override;
  void close_all();
};
