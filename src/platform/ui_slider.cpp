/*
 * Keeps a slider's value in range and tells listeners about changes and, separately, about the
 * player letting go.
 */
#include "platform/ui_slider.hpp"

#include "platform/reflector.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

float ui_slider::clamp(float v) const {
  // Ordering the bounds first allows min_value above max_value; std::clamp requires low <= high.
  v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
  return whole_numbers ? std::round(v) : v;
}

void ui_slider::set_value(float v) {
  v = clamp(v);
  if (v == value_) return;
  value_ = v;
  // Iterating a copy lets a listener register another one without upsetting this loop.
  auto copy = listeners_;
  for (auto& l : copy) l(value_);
}

void ui_slider::release() {
  auto copy = release_listeners_;
  for (auto& l : copy) l(value_);
}

void ui_slider::set_value_without_notify(float v) { value_ = clamp(v); }

void ui_slider::reflect(reflector& r) {
  r.field("min_value", min_value);
  r.field("max_value", max_value);
  r.field("whole_numbers", whole_numbers);
  r.field("interactable", interactable);
  r.shown("value", value_);  // set through `set PATH value V`, which moves it as the player would
}

}  // namespace platform
