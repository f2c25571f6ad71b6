#pragma once
#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_text.hpp"

// Shows its slider's value in a text every frame.
class ordinary_slider : public platform::behaviour {
 public:
  platform::object_ref<platform::ui_text> value_text;  // (editor)
  platform::object_ref<platform::ui_slider> this_slider;
  bool display_value = false;  // (editor)

  const char* type_name() const override { return "ordinary_slider"; }
  void awake() override;
  void update() override;
  void reflect(platform::reflector& r) override;
};
