#pragma once
#include <string>

#include "platform/behaviour.hpp"

// A label the code names in both languages (no line of the UI text table): it follows the language
// shown, also when the language is switched while it is on screen.
class two_language_text : public platform::behaviour {
 public:
  std::string zh;
  std::string en;

  const char* type_name() const override { return "two_language_text"; }
  void on_enable() override { refresh(); }
  void update() override { refresh(); }
  void reflect(platform::reflector& r) override;
  void refresh();
};
