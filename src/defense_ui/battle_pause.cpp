/*
 * Keeps the pause overlay in step with the game manager's is_stop_time. Keys and the resume button
 * only ask the manager to toggle; update then compares its flag with whether pause_plane is active
 * and calls show when they differ, so a pause begun elsewhere is followed too. Leaving passes
 * through ask_leave, and back_menu runs only from the confirm button.
 */
#include "defense_ui/battle_pause.hpp"

#include <algorithm>

#include "data/soldiers_deskill.hpp"
#include "defense/game_manager.hpp"
#include "platform/engine.hpp"
#include "platform/input_state.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_system.hpp"
#include "session/local_manager.hpp"

using namespace platform;

namespace {
void pause_text(const object_ref<ui_text>& t, const std::string& s) {
  if (ui_text* p = t.get()) p->text = s;
}
// Old listeners are removed first, so wiring a button again leaves one action per click. A missing
// button is passed over.
void pause_wire(const object_ref<ui_button>& b, ui_button::action a) {
  if (ui_button* p = b.get()) {
    p->remove_all_listeners();
    p->add_listener(std::move(a));
  }
}
// Fills in the first {0} alone: "pays {0} coins" with 12 gives "pays 12 coins". A pattern without
// it comes back unchanged.
std::string pause_count(const std::string& pattern, int32_t n) {
  std::string s = pattern;
  if (const size_t at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, std::to_string(n));
  return s;
}
}  // namespace

void battle_pause::start() {
  pause_wire(resume_button, [this] {
    // stop_time toggles, so without the is_stop_time test a click while the battle runs would
    // pause it.
    if (game_manager* m = game_manager::instance; m && m->is_stop_time) m->stop_time();
  });
  pause_wire(menu_button, [this] { ask_leave(); });
  pause_wire(confirm_button, [] {
    if (game_manager* m = game_manager::instance) m->back_menu();
  });
  pause_wire(cancel_button, [this] {
    if (game_object* q = confirm_plane.get()) q->set_active(false);
  });
  show(false);
}

bool battle_pause::shown() const {
  const game_object* p = pause_plane.get();
  return p && p->active_self();
}

void battle_pause::update() {
  game_manager* m = game_manager::instance;
  if (!m) return;
  const input_state& in = world().input();
  // pad_b counts only while the overlay is up, so it cannot pause a running battle. The else
  // matters when the pause action shares a key with this line: two toggles in one frame would
  // cancel out.
  if (in.get_key_down("escape") || in.get_key_down("pause") || (in.get_key_down("pad_b") && shown())) back_pressed();
  else if (in.get_action_down("pause")) m->stop_time();
  // Comes after the input, so a toggle made above shows in the same frame.
  if (m->is_stop_time != shown()) show(m->is_stop_time);
}

void battle_pause::back_pressed() {
  // An open question takes the press for itself and the battle stays paused; the next press
  // resumes it.
  if (game_object* q = confirm_plane.get(); q && q->active_self()) {
    q->set_active(false);
    return;
  }
  if (game_manager* m = game_manager::instance) m->stop_time();
}

std::string battle_pause::held_deskill_list(const std::vector<int32_t>& held, const std::vector<std::string>& names) {
  if (held.empty()) return local_manager::pick("还没有天赋", "No talents yet");
  // One pass keeps each id at its first place, the next counts its repeats: held 3, 5, 3 gives
  // talent 3 with ×2, then talent 5.
  std::vector<int32_t> order;
  for (int32_t id : held)
    if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
  std::string out;
  for (int32_t id : order) {
    if (!out.empty()) out += "    ";
    // An id without a place in names is written as its number, which is what happens to all of
    // them when show had no local_manager to load names from.
    out += id >= 0 && static_cast<size_t>(id) < names.size() ? names[static_cast<size_t>(id)] : std::to_string(id);
    if (const auto n = std::count(held.begin(), held.end(), id); n > 1) out += " ×" + std::to_string(n);
  }
  return out;
}

void battle_pause::show(bool on) {
  game_manager* m = game_manager::instance;
  if (on && m) {
    // Names are later looked up by id as an index, so a talent's id has to equal its place in the
    // loaded list.
    std::vector<std::string> names;
    if (local_manager::instance)
      for (const auto& t : game_library::soldiers_deskill::get_soldiers_deskill_list(
               local_manager::instance->soldiers_deskill_textasset))
        names.push_back(t.name);
    pause_text(held_deskill_text, held_deskill_list(m->player_select_soldier_deskill, names));
    // Read when the overlay opens and not refreshed while it stays up; ask_leave reads the figure
    // again for its question.
    const int32_t coins = m->coins_leaving_pays();
    pause_text(leave_text, m->is_pain_room()
                               ? local_manager::pick("伤害测试不带走金币", "The damage-test room pays no coins")
                               : pause_count(local_manager::pick("现在返回主菜单可带走{0}金币",
                                                                 "Leaving for the menu now pays {0} coins"),
                                             coins));
  }
  // Closed on opening and on closing alike, so a question left open when the battle resumes is not
  // there at the next pause.
  if (game_object* q = confirm_plane.get()) q->set_active(false);
  if (game_object* p = pause_plane.get()) p->set_active(on);
  if (on)
    if (ui_button* b = resume_button.get()) world().ui().set_focus(&b->owner());
}

// Only opens the question. Without a game manager there is no coin figure to give, and it stays
// shut.
void battle_pause::ask_leave() {
  const game_manager* m = game_manager::instance;
  if (!m) return;
  pause_text(confirm_text, m->is_pain_room()
                               ? local_manager::pick("返回主菜单？", "Leave for the main menu?")
                               : pause_count(local_manager::pick("返回主菜单？本局带走{0}金币。",
                                                                 "Leave for the main menu? You take {0} coins."),
                                             m->coins_leaving_pays()));
  if (game_object* q = confirm_plane.get()) q->set_active(true);
  // Focus goes to the answer that stays, so leaving by keyboard or gamepad takes a move to the
  // other button first.
  if (ui_button* b = cancel_button.get()) world().ui().set_focus(&b->owner());
}

void battle_pause::reflect(reflector& r) {
  r.field("pause_plane", pause_plane);
  r.field("resume_button", resume_button);
  r.field("held_deskill_text", held_deskill_text);
  r.field("leave_text", leave_text);
  r.field("menu_button", menu_button);
  r.field("confirm_plane", confirm_plane);
  r.field("confirm_text", confirm_text);
  r.field("confirm_button", confirm_button);
  r.field("cancel_button", cancel_button);
  r.shown("shown", shown());
}
