#include "platform/ui_dropdown.hpp"

#include "platform/reflector.hpp"

namespace platform {

void ui_dropdown::set_value(int v) {
  if (v < 0 || v >= static_cast<int>(options.size()) || v == value_) return;
  value_ = v;
  auto copy = listeners_;
  for (auto& l : copy) l(v);
}

void ui_dropdown::set_value_without_notify(int v) {
  if (v >= 0 && v < static_cast<int>(options.size())) value_ = v;
}

void ui_dropdown::reflect(reflector& r) {
  r.field("options", options);
  r.field("expanded", expanded);
  r.field("interactable", interactable);
  r.field("option_height", option_height);
  r.shown("value", value_);  // set through `set PATH value V`, which picks it as the player would
}

}  // namespace platform
