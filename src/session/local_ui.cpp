/*
 * Copies line id of the manager's current table into the object's text; without a manager, or with
 * id out of range, the text stays.
 */
#include "session/local_ui.hpp"

#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_text.hpp"
#include "session/local_manager.hpp"

void local_ui::change_langage() {
  local_manager* m = local_manager::instance;
  if (!m || id < 0 || static_cast<size_t>(id) >= m->now_use_ui_textasset.size()) return;
  if (auto* t = owner().get_component<platform::ui_text>()) t->text = m->now_use_ui_textasset[static_cast<size_t>(id)];
}

void local_ui::reflect(platform::reflector& r) { r.field("id", id); }
