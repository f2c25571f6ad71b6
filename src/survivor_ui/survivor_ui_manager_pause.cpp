#include "survivor_ui/survivor_ui_manager.hpp"

#include <algorithm>

#include "data/table_lookup.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/ui_system.hpp"
#include "save/game_settings.hpp"
#include "session/data_transform.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor_ui/survivor_run_details.hpp"

using namespace platform;

// The run's buttons: auto-aim, pause and the pause overlay, leaving a run.

void survivor_ui_manager::auto_attack_toggle() {
  is_auto_attack = !is_auto_attack;
  remember_auto_aim();
  ui_button* b = auto_attack_button.get();
  if (!b) return;
  game_object& o = b->owner();
  if (o.child_count() > 1)
    if (auto* t = o.child(1)->get_component<ui_text>())
      t->text = is_auto_attack ? tr("已开启", "On") : tr("已关闭", "Off");
  if (auto* image = o.get_component<ui_image>()) auto_attack_button_state[is_auto_attack ? 1 : 0].apply_to(*image);
}

// The next run may start as this one is left (the settings tab's "keep auto-aim").
void survivor_ui_manager::remember_auto_aim() {
  game_settings s = game_settings::load();
  if (s.last_auto_aim == is_auto_attack) return;
  s.last_auto_aim = is_auto_attack;
  try {
    game_settings::save(s);
  } catch (const std::exception& e) { log::warning(std::string("auto-aim not kept for the next run: ") + e.what()); }
}

void survivor_ui_manager::stop_toggle() {
  auto& speed = world().time().time_scale;
  ui_image* image = nullptr;
  if (ui_button* b = stop_button.get())
    if (b->owner().child_count() > 0) image = b->owner().child(0)->get_component<ui_image>();
  if (speed == 1) {
    if (image) stop_button_image[0].apply_to(*image);
    speed = 0;
    show_pause_plane(true);
  } else if (speed == 0 && (is_shown(pause_plane) || !is_shown(deskill_plane)) && !run_halted()) {
    // Neither a level-up's talent choice nor the end of a run can be left through the pause button;
    // a pause taken over a boss's talent choice goes back to it.
    speed = 1;
    if (image) stop_button_image[1].apply_to(*image);
    show_pause_plane(false);
  }
}

void survivor_ui_manager::show_pause_plane(bool on) {
  if (on) set_text(held_deskill_text, held_deskill_list());
  show(pause_confirm_plane, false);
  show(pause_plane, on);
}

void survivor_ui_manager::back_pressed() {
  if (is_shown(pause_confirm_plane)) return close_pause_confirm();
  stop_toggle();
}

std::string survivor_ui_manager::held_deskill_list() {
  const std::vector<int32_t>& held = player().player_deskill;
  if (held.empty()) return tr("还没有天赋", "No talents yet");
  const auto list = game_library::parse_table<game_library::survivor_deskill>(shown_deskill_table(), "deskill");
  std::vector<int32_t> order;
  for (int32_t id : held)
    if (!contains(order, id)) order.push_back(id);
  // No-break spaces inside an entry: a line breaks between two talents, never inside one.
  static const std::string no_break = "\u00A0";
  std::string out;
  for (int32_t id : order) {
    const auto n = std::count(held.begin(), held.end(), id);
    if (!out.empty()) out += "    ";
    std::string entry =
        id >= 0 && static_cast<size_t>(id) < list.size() ? list[static_cast<size_t>(id)].name : std::to_string(id);
    if (n > 1) entry += " ×" + std::to_string(n);
    for (size_t at = entry.find(' '); at != std::string::npos; at = entry.find(' ', at + no_break.size()))
      entry.replace(at, 1, no_break);
    out += entry;
  }
  return out;
}

void survivor_ui_manager::ask_leave_run(bool restart) {
  leave_restart_ = restart;
  set_text(pause_confirm_text,
           restart ? tr("重新开始这一局？本局不会获得奖励。", "Restart this run? It pays nothing.")
                   : tr("返回主菜单？本局不会获得奖励。", "Leave for the main menu? The run pays nothing."));
  show(pause_confirm_plane, true);
  if (ui_button* b = pause_cancel_button.get()) world().ui().set_focus(&b->owner());
}

void survivor_ui_manager::close_pause_confirm() { show(pause_confirm_plane, false); }

// Leaving pays nothing: the scene goes, the save is not touched.
void survivor_ui_manager::leave_run(bool restart) {
  if (auto* details = owner().get_component<survivor_run_details>()) details->run_left(run_score());
  show(pause_confirm_plane, false);
  show(pause_plane, false);
  if (restart) {
    if (data_transform* d = data_transform::find()) {
      d->is_special = true;
      d->arm = static_cast<int32_t>(run_manager().arm_type);
      d->select_character = run_manager().player_id;
    }
    world().load_scene("survivor_scene");
  } else {
    world().load_scene(1);
  }
  start_sequence(restore_speed_at_end_of_frame());
}
