#pragma once
#include <string>

#include "platform/behaviour.hpp"

// A text element with its words in both languages, for texts that have no line of the UI table:
// it shows the one of the language chosen, and follows a change of language at once.
class local_text : public platform::behaviour {
 public:
  std::string zh;  // Chinese words (editor)
  std::string en;  // English words (editor)
  const char* type_name() const override { return "local_text"; }
  void on_enable() override { refresh(true); }
  void update() override { refresh(false); }
  void reflect(platform::reflector& r) override;
  // Writes the words of the language shown into the object's text (when it changed, or `always`).
  void refresh(bool always);

 private:
  int shown_ = -1;  // 0 Chinese, 1 English, -1 not written yet
};
