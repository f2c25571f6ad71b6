#pragma once
#include <functional>
#include <vector>

#include "platform/component.hpp"

namespace platform {

class ui_slider : public component {
 public:
  float min_value = 0;
  float max_value = 1;
  bool whole_numbers = false;
  bool interactable = true;
  const char* type_name() const override { return "ui_slider"; }
  void reflect(reflector& r) override;
  float value() const { return value_; }
  void set_value(float v);  // clamps, rounds, notifies on change
  void set_value_without_notify(float v);
  void on_value_changed(std::function<void(float)> f) { listeners_.push_back(std::move(f)); }
  // The player lets go: the pointer that dragged it is released, or a key step is done.
  void on_released(std::function<void(float)> f) { release_listeners_.push_back(std::move(f)); }
  void release();
  float normalized() const { return max_value > min_value ? (value_ - min_value) / (max_value - min_value) : 0; }

 private:
  float clamp(float v) const;
  float value_ = 0;
  std::vector<std::function<void(float)>> listeners_;
  std::vector<std::function<void(float)>> release_listeners_;
};

}  // namespace platform
