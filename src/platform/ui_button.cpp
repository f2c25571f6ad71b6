#include "platform/ui_button.hpp"

#include "platform/game_object.hpp"

namespace platform {

void ui_button::invoke() {
  auto copy = actions_;  // an action may replace the list
  for (auto& a : copy) a();
}

bool ui_button::click() {
  if (!interactable || !is_active_and_enabled()) return false;
  invoke();
  return true;
}

}  // namespace platform
