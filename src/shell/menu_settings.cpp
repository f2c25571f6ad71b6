/*
 * Writes the settings file, turning a refused write into a notice for the player, and shows a
 * two-state button from a flag.
 */
#include "shell/menu_settings.hpp"

#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/ui_image.hpp"
#include "save/save_error.hpp"
#include "session/data_transform.hpp"

using namespace platform;

// Catches save_error only; another exception would reach the caller.
void menu_settings::save(const game_settings& s, bool log_refusal) {
  try {
    game_settings::save(s);
  } catch (const save_error& e) {
    if (log_refusal) log::error(e.what());
    data_transform::global_tips(data_transform::save_failure_notice(e));
  }
}

void menu_settings::show_switch(ui_button& b, bool on, const std::vector<ui_sprite>& sprites) {
  game_object& o = b.owner();
  // Children and sprites are handled apart: with fewer than two, that part stays as it is.
  if (o.child_count() >= 2) {
    o.child(0)->set_active(on);
    o.child(1)->set_active(!on);
  }
  if (sprites.size() >= 2)
    if (auto* img = o.get_component<ui_image>()) sprites[on ? 1 : 0].apply_to(*img);
}
