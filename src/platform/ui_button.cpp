#include "platform/ui_button.hpp"

#include "platform/reflector.hpp"

#include "platform/game_object.hpp"
#include "platform/log.hpp"

namespace platform {

void ui_button::invoke() {
  auto copy = actions_;  // an action may replace the list
  for (auto& a : copy) a();
}

namespace {
// A press runs inside the frame: an action that fails is logged with the button, as an error in
// any other callback is, and the game goes on.
template <class F>
void guarded(ui_button& b, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log::exception(e.what(), std::string("ui_button.") + what + " on '" + b.owner().path() + "'");
  } catch (...) {
    log::exception("unknown exception", std::string("ui_button.") + what + " on '" + b.owner().path() + "'");
  }
}
}  // namespace

bool ui_button::click() {
  if (!interactable || !is_active_and_enabled()) return false;
  guarded(*this, "click", [this] { invoke(); });
  return true;
}

bool ui_button::submit() {
  if (!on_submit) return click();
  if (!interactable || !is_active_and_enabled()) return false;
  const action a = on_submit;  // it may replace itself
  guarded(*this, "submit", a);
  return true;
}

void ui_button::reflect(reflector& r) {
  r.field("interactable", interactable);
  r.field("pressed", pressed);
  r.field("focus_last_resort", focus_last_resort);
  r.field("on_submit", on_submit);
  r.shown("actions", static_cast<int32_t>(actions_.size()));
}

}  // namespace platform
