#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_text.hpp"

// The advertising SDK's toast pop-up: a short text at the bottom of the screen for 2 s of real time.
class ad_sdk_toast : public platform::behaviour {
 public:
  static constexpr float show_seconds = 2.0f;
  platform::object_ref<platform::game_object> panel;
  platform::object_ref<platform::ui_text> text;

  const char* type_name() const override { return "ad_sdk_toast"; }
  void reflect(platform::reflector& r) override;
  void update() override;
  void show(const std::string& s);
  // The text on screen now (empty while hidden) and every toast so far (checks, console).
  std::string current() const;
  const std::vector<std::string>& history() const { return history_; }

 private:
  double shown_at_ = 0;
  std::vector<std::string> history_;
};
