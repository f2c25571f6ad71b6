#pragma once
#include <cstdint>

#include "platform/behaviour.hpp"

// A text element that shows line `id` of the current UI text table.
class local_ui : public platform::behaviour {
 public:
  int32_t id = 0;  // line of the UI table (editor)
  const char* type_name() const override { return "local_ui"; }
  void on_enable() override { change_langage(); }
  void reflect(platform::reflector& r) override;
  // Refreshes the text; a missing manager or line leaves it as it was.
  void change_langage();
};
