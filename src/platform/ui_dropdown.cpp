#include "platform/ui_dropdown.hpp"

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

}  // namespace platform
