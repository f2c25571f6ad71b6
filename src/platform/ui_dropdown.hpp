#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/component.hpp"

namespace platform {

// A drop-down list: a click opens it, a click on an option picks it and closes it.
class ui_dropdown : public component {
 public:
  std::vector<std::string> options;
  bool expanded = false;
  bool interactable = true;
  float option_height = 70;  // pixels of each option row below the box
  const char* type_name() const override { return "ui_dropdown"; }
  void reflect(reflector& r) override;
  int value() const { return value_; }
  void set_value(int v);  // notifies on change; out of range is ignored
  void set_value_without_notify(int v);
  void on_value_changed(std::function<void(int)> f) { listeners_.push_back(std::move(f)); }

 private:
  int value_ = 0;
  std::vector<std::function<void(int)>> listeners_;
};

}  // namespace platform
