#include "platform/world_space_button.hpp"

#include <exception>

#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/reflector.hpp"

namespace platform {

bool world_space_button::press() {
  if (!is_active_and_enabled()) return false;
  const auto copy = onClick;  // an action may replace the list, its own entry included
  // As a screen button's click: an action that fails is logged with the button and the game goes on.
  try {
    for (const auto& a : copy)
      if (a) a();
  } catch (const std::exception& e) {
    log::exception(e.what(), "world_space_button.press on '" + owner().path() + "'");
  } catch (...) { log::exception("unknown exception", "world_space_button.press on '" + owner().path() + "'"); }
  return true;
}

void world_space_button::reflect(reflector& r) { r.field("onClick", onClick); }

}  // namespace platform
