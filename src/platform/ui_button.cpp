#include "platform/ui_button.hpp"

#include "platform/reflector.hpp"

#include "platform/game_object.hpp"
#include "platform/log.hpp"

namespace platform {

void ui_button::invoke() {
  auto copy = actions_;  // an action may replace the list
  for (auto& a : copy) a();
}

bool ui_button::click() {
  if (!interactable || !is_active_and_enabled()) return false;
  // A press runs inside the frame: an action that fails is logged with the button, as an error in
  // any other callback is, and the game goes on.
  try {
    invoke();
  } catch (const std::exception& e) {
    log::exception(e.what(), "ui_button.click on '" + owner().path() + "'");
  } catch (...) { log::exception("unknown exception", "ui_button.click on '" + owner().path() + "'"); }
  return true;
}

void ui_button::reflect(reflector& r) {
  r.field("interactable", interactable);
  r.field("pressed", pressed);
  r.shown("actions", static_cast<int32_t>(actions_.size()));
}

}  // namespace platform
