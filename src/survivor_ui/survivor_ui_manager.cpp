/*
 * Drives the HUD during a run: it wires the buttons at start, refreshes bars, texts and key
 * handling each frame, and reports its state through reflect. Which panel is open is read from the
 * panels' own visibility, and the key handling, run_halted and shown_panel build on that. update
 * stands still until a player exists, because player() and run_manager() throw when their object
 * is missing. The small widget helpers accept unset references, so a HUD that lacks a widget still
 * runs.
 */
#include "survivor_ui/survivor_ui_manager.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/table_lookup.hpp"
#include "platform/app_settings.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/physics_world.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_system.hpp"
#include "save/game_settings.hpp"
#include "session/local_manager.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor/survivor_summon.hpp"

using namespace platform;

namespace {
// A whole number as the HUD prints hp: rounded, halves away from zero.
std::string whole_text(float v) {
  // NaN is the one value that differs from itself; it is caught here because clamping and rounding
  // it would give no usable number.
  if (!(v == v)) return "0";
  // The clamp keeps llround within the range of long long, infinities included. 2.5 gives "3" and
  // -2.5 gives "-3".
  return std::to_string(static_cast<long long>(std::llround(std::clamp(v, -9.0e15f, 9.0e15f))));
}
}  // namespace

bool survivor_ui_manager::contains(const std::vector<int32_t>& list, int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// Takes out the first match and leaves further copies: removing 3 from 3, 5, 3 leaves 5, 3. A
// value that is not in the list changes nothing.
void survivor_ui_manager::remove_one(std::vector<int32_t>& list, int32_t v) {
  auto it = std::find(list.begin(), list.end(), v);
  if (it != list.end()) list.erase(it);
}

std::string survivor_ui_manager::tr(const char* zh, const char* en) { return local_manager::pick(zh, en); }

// A body can own several colliders inside the circle, so a monster is added only if it is not in
// the list yet; otherwise a caller would treat it twice. Colliders whose body carries no
// survivor_enemy are passed over. The order is that of the physics query, not of distance.
std::vector<survivor_enemy*> survivor_ui_manager::monsters_around(engine& e, vec2 centre, float radius, uint32_t mask) {
  std::vector<survivor_enemy*> out;
  for (collider2d* c : e.physics().overlap_circle_all(centre, radius, mask))
    if (auto* m = c->body_object().get_component<survivor_enemy>())
      if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
  return out;
}

// ---- set-up ----

void survivor_ui_manager::start() {
  // The HUD first shows when the run starts: the run's spider count and cap start afresh.
  survivor_summon::reset_run_counts();
  manager = world().find_object_of_type<survivor_mode_manager>(true);
  // The two handles are hidden through their owning objects on anything but Android.
  if (!world().input().is_android()) {
    if (auto* j = left_handle.get()) j->owner().set_active(false);
    if (auto* j = right_handle.get()) j->owner().set_active(false);
  }
  wire_buttons();
  const game_settings options = game_settings::load();
  // Copied from the saved options when the HUD starts, so the file is not read again during play.
  show_pain_num = options.show_pain_num;
  auto_fire = options.auto_fire;
  // A run starts with auto-aim off, unless the player asked to keep it as the last run left it.
  if (options.keep_auto_aim && options.last_auto_aim && !is_auto_attack) auto_attack_toggle();
  deskill_start();
}

// The next scene's menus take the keyboard again.
void survivor_ui_manager::on_destroy() { world().ui().keyboard_focus = true; }

// Connects buttons to methods through set_button_action, so running it again replaces the actions
// and does not double them.
void survivor_ui_manager::wire_buttons() {
  set_button_action(sure_select, [this] { sure_select_deskill(); });
  set_button_action(change_bullet_button, [] {
    // Player and arm are looked up at the press, and a press without either does nothing.
    if (survivor_player* p = survivor_player::instance)
      if (survivor_arm* arm = p->this_arm.get()) arm->to_change_bullet();
  });
  set_button_action(auto_attack_button, [this] { auto_attack_toggle(); });
  set_button_action(stop_button, [this] { stop_toggle(); });
  set_button_action(relife_button, [this] { relife(); });
  // Turning down the revive pays out first and hides the plane afterwards, so run_halted still
  // sees an open panel while reward() runs. The advert plane's return button keeps the same order.
  set_button_action(return_button, [this] {
    reward();
    show(relife_plane, false);
  });
  set_button_action(ad_button, [this] { open_ad_plane(); });
  set_button_action(ad_return_button, [this] {
    reward();
    show(ad_plane, false);
  });
  set_button_action(to_ad_button, [this] { to_ad(); });
  set_button_action(open_relife_button, [this] {
    // The press has no effect unless the run is marked as failed.
    if (run_failed_) open_relif_plane();
  });
  set_button_action(resume_button, [this] { stop_toggle(); });
  // Restart and main menu share one confirmation; the argument is true for a restart.
  set_button_action(pause_restart_button, [this] { ask_leave_run(true); });
  set_button_action(pause_menu_button, [this] { ask_leave_run(false); });
  // leave_restart_ is read when the confirm button is pressed, not when it is wired, so it
  // reflects the latest choice.
  set_button_action(pause_confirm_button, [this] { leave_run(leave_restart_); });
  set_button_action(pause_cancel_button, [this] { close_pause_confirm(); });
}

// Searches again if the reference is empty, so it also works before start has filled it. Throwing
// instead of returning null lets callers use the reference without a test.
survivor_mode_manager& survivor_ui_manager::run_manager() {
  if (!manager) manager = world().find_object_of_type<survivor_mode_manager>(true);
  survivor_mode_manager* m = manager.get();
  if (!m) throw std::runtime_error("the HUD found no run manager");
  return *m;
}

// For code that runs with a player present. Where there may be none, test
// survivor_player::instance first, as update and run_halted do.
survivor_player& survivor_ui_manager::player() const {
  survivor_player* p = survivor_player::instance;
  if (!p) throw std::runtime_error("the HUD found no player");
  return *p;
}

// Parses the whole table on each call, so code that needs several records should keep the result.
// It reads the manager's table whatever the language; shown_deskill_table picks the one for
// display.
std::vector<game_library::survivor_deskill> survivor_ui_manager::deskills() {
  return game_library::parse_table<game_library::survivor_deskill>(run_manager().deskill_textasset, "deskill");
}

// Names and descriptions on the cards: the English table with English chosen.
const std::string& survivor_ui_manager::shown_deskill_table() {
  // Without an English table the manager's own is used, so the cards still have text. The result
  // refers to a string held elsewhere and must not outlive its owner.
  if (local_manager::english() && !english_deskill_textasset.empty()) return english_deskill_textasset;
  return run_manager().deskill_textasset;
}

// ---- small widget helpers ----

bool survivor_ui_manager::is_shown(const object_ref<game_object>& p) const {
  // A panel inside a hidden parent counts as not shown, even if it is active itself.
  game_object* o = p.get();
  return o && o->active_in_hierarchy();
}

void survivor_ui_manager::show(const object_ref<game_object>& p, bool on) {
  if (game_object* o = p.get()) o->set_active(on);
}

void survivor_ui_manager::set_text(const object_ref<ui_text>& t, const std::string& s) {
  if (ui_text* text = t.get()) text->text = s;
}

// Every button of the HUD holds exactly one action.
void survivor_ui_manager::set_button_action(const object_ref<ui_button>& b, ui_button::action a) {
  ui_button* button = b.get();
  if (!button) return;
  // Without this a second wiring would stack the actions, and a toggle such as the pause button
  // would run twice per press and undo itself. It also drops listeners that other code has added
  // to the button before.
  button->remove_all_listeners();
  button->add_listener(std::move(a));
}

// ---- every frame ----

void survivor_ui_manager::update() {
  // The display methods below call player(), which throws without one, so the frame ends here
  // until the player exists.
  if (!survivor_player::instance) return;
  display_hp_slider();
  display_exp_slider();
  display_time();
  display_bullet_num();
  input_state& in = world().input();
  // The keyboard moves the menu focus only while play stands still (the arrows walk otherwise), or
  // while a talent choice is open (a boss's leaves the clock running).
  world().ui().keyboard_focus = world().time().time_scale == 0 || run_halted() || is_shown(deskill_plane);
  if (is_shown(deskill_plane)) preview_focused_card();
  // Gamepad B counts as back only while the pause plane is open. The else below matters when one
  // key serves both the back and the pause action: back_pressed handles it and stop_toggle does
  // not run in the same frame.
  if (in.get_key_down("escape") || in.get_key_down("pause") || (in.get_key_down("pad_b") && is_shown(pause_plane)))
    back_pressed();
  else if (in.get_action_down("pause")) stop_toggle();
  // The keys chosen for the run's buttons work them while play goes on.
  if (world().time().time_scale != 0 && !run_halted()) {
    if (in.get_action_down("reload"))
      if (survivor_arm* arm = player().this_arm.get()) arm->to_change_bullet();
    if (in.get_action_down("auto_aim")) auto_attack_toggle();
  }
  if (settings().debug_keys && in.get_key_down("p")) {
    // Debug key: every talent at once.
    for (int32_t id = 0; id <= 48; ++id) use_deskill(id);
    deskill_start();
  }
}

std::string survivor_ui_manager::pad2(int32_t v) {
  std::string s = std::to_string(v);
  // Pads but does not cut: 7 becomes "07" and 125 stays "125".
  return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

// Expects zero or more seconds. 605 gives "10:05"; minutes do not roll over into hours, so 6000
// gives "100:00".
std::string survivor_ui_manager::time_text(int32_t seconds) { return pad2(seconds / 60) + ":" + pad2(seconds % 60); }

// 7 of 30 rounds reads "07  |  30".
std::string survivor_ui_manager::bullet_text(int32_t now, int32_t max) { return pad2(now) + "  |  " + pad2(max); }

void survivor_ui_manager::display_hp_slider() {
  survivor_player& p = player();
  // This writes to the player and not just to the bar: hp below zero is put back to 0 in the game
  // state before it is drawn.
  if (p.hp < 0) p.hp = 0;
  if (ui_slider* s = hp_slider.get()) {
    // Refreshed together with the value each frame, so the bar follows a change of the maximum hp.
    s->max_value = p.final_max_hp();
    s->set_value_without_notify(p.hp);
  }
  set_text(hp_text, whole_text(p.hp));
}

void survivor_ui_manager::display_exp_slider() {
  survivor_player& p = player();
  // Only the value is set here; the bar's upper end comes from set_exp_max, which has to be called
  // when the amount needed for a level changes.
  if (ui_slider* s = exp_slider.get()) s->set_value_without_notify(p.exp);
  set_text(level_text, "LV " + std::to_string(p.level));
}

void survivor_ui_manager::set_exp_max(float max) {
  if (ui_slider* s = exp_slider.get()) s->max_value = max;
}

void survivor_ui_manager::display_time() {
  const survivor_mode_manager& m = run_manager();
  // Past 12:00 the endless run counts up from there.
  if (m.is_endless && m.game_time > run_seconds) return set_text(timer_ui, "+" + time_text(m.game_time - run_seconds));
  // Before that the clock counts down: 125 seconds into a run of 12:00 it reads "09:55".
  set_text(timer_ui, time_text(run_seconds - m.game_time));
}

void survivor_ui_manager::display_bullet_num() {
  survivor_arm* arm = player().this_arm.get();
  // Without an arm the text keeps its last content.
  if (arm) set_text(bullet_num_text, bullet_text(arm->now_bullet_num, arm->final_bullet_num()));
}

// ---- state for the console and the bot ----

bool survivor_ui_manager::run_halted() const {
  survivor_player* p = survivor_player::instance;
  // A dead player halts the run even before a panel opens, and ad_running_ covers an advert
  // whatever the panels show. The pause and talent planes are not part of this, so update checks
  // the time scale and the talent plane separately.
  return (p && p->is_dead) || is_shown(reward_plane) || is_shown(relife_plane) || is_shown(ad_plane) || ad_running_;
}

// The order of the tests is the priority when several panels are open: with both the revive and
// the reward plane showing, the answer is relife.
survivor_ui_manager::panel survivor_ui_manager::shown_panel() const {
  if (is_shown(ad_plane)) return panel::ad;
  if (is_shown(relife_plane)) return panel::relife;
  if (is_shown(reward_plane)) return panel::reward;
  if (is_shown(pause_plane)) return panel::pause;
  if (is_shown(deskill_plane)) return panel::deskill;
  return panel::none;
}

const char* survivor_ui_manager::panel_name(panel p) {
  // These strings go out through reflect as shown_panel, so changing one changes what its readers
  // have to compare with.
  switch (p) {
    case panel::deskill: return "deskill";
    case panel::reward: return "reward";
    case panel::relife: return "relife";
    case panel::ad: return "ad";
    case panel::pause: return "pause";
    default: return "none";
  }
}

// Lists the fields under fixed names, and adds through shown the values that are worked out or
// private. A new field has to be entered here to appear.
void survivor_ui_manager::reflect(platform::reflector& r) {
  r.field("manager", manager);
  r.field("left_handle", left_handle);
  r.field("right_handle", right_handle);
  r.field("pain_num_text", pain_num_text);
  r.field("hp_slider", hp_slider);
  r.field("hp_text", hp_text);
  r.field("exp_slider", exp_slider);
  r.field("level_text", level_text);
  r.field("timer_ui", timer_ui);
  r.field("jitui_enemys", jitui_enemys);
  r.field("sure_select", sure_select);
  r.field("deskill_info", deskill_info);
  r.field("deskill_transform", deskill_transform);
  r.field("deskill_perfab", deskill_perfab);
  r.field("deskill_plane", deskill_plane);
  r.field("now_select_deskill_id", now_select_deskill_id, {-1, 48});
  r.field("is_second_select_deskill", is_second_select_deskill);
  r.field("deskill_pool", deskill_pool, {0, 48});
  r.field("banished_deskill", banished_deskill, {0, 48});
  r.field("deskill_button_select_sprites", deskill_button_select_sprites);
  r.field("bullet_num_text", bullet_num_text);
  r.field("change_bullet_button", change_bullet_button);
  r.field("is_auto_attack", is_auto_attack);
  r.field("auto_attack_button", auto_attack_button);
  r.field("auto_attack_button_state", auto_attack_button_state);
  r.field("stop_button", stop_button);
  r.field("stop_button_image", stop_button_image);
  r.field("reward_plane", reward_plane);
  r.field("reward_plane_title", reward_plane_title);
  r.field("reward_button", reward_button);
  r.field("restart_button", restart_button);
  r.field("open_relife_button", open_relife_button);
  r.field("survivour_timer_text", survivour_timer_text);
  r.field("survivour_timer_level", survivour_timer_level);
  r.field("kill_enemy_text", kill_enemy_text);
  r.field("reward_text", reward_text);
  r.field("relife_plane", relife_plane);
  r.field("relife_coin_num_text", relife_coin_num_text);
  r.field("relife_button", relife_button);
  r.field("return_button", return_button);
  r.field("ad_button", ad_button);
  r.field("ad_plane", ad_plane);
  r.field("now_ad_num", now_ad_num);
  r.field("to_ad_button", to_ad_button);
  r.field("ad_return_button", ad_return_button);
  r.field("pause_plane", pause_plane);
  r.field("resume_button", resume_button);
  r.field("pause_restart_button", pause_restart_button);
  r.field("pause_menu_button", pause_menu_button);
  r.field("held_deskill_text", held_deskill_text);
  r.field("pause_confirm_plane", pause_confirm_plane);
  r.field("pause_confirm_text", pause_confirm_text);
  r.field("pause_confirm_button", pause_confirm_button);
  r.field("pause_cancel_button", pause_cancel_button);
  r.field("english_deskill_textasset", english_deskill_textasset);
  r.field("pain_num_count", pain_num_count, counter_range);
  r.field("last_pain_nums", last_pain_nums);
  r.field("deskill_plane_open_count", deskill_plane_open_count, counter_range);
  r.field("reward_count", reward_count, counter_range);
  r.field("parked_pain_nums", parked_pain_nums);
  r.field("show_pain_num", show_pain_num);
  r.field("auto_fire", auto_fire);
  // What is on screen, worked out from the panels and texts.
  r.shown("shown_panel", std::string(panel_name(shown_panel())));
  r.shown("drawn_deskill", drawn_deskill_);
  r.shown("run_halted", run_halted());
  r.shown("ad_running", ad_running_);
  r.shown("reward_paid", reward_paid_);
  r.shown("paid_coins", paid_coins_);
  // The texts of the HUD's text fields, as the player reads them.
  std::map<std::string, std::string> texts;
  // Holds pointers to the references, so nothing is copied. A new text widget needs an entry here
  // besides its r.field line, or its words will be absent from texts.
  const std::pair<const char*, const object_ref<ui_text>*> text_fields[] = {
      {"hp_text", &hp_text},
      {"level_text", &level_text},
      {"timer_ui", &timer_ui},
      {"bullet_num_text", &bullet_num_text},
      {"deskill_info", &deskill_info},
      {"reward_plane_title", &reward_plane_title},
      {"survivour_timer_text", &survivour_timer_text},
      {"survivour_timer_level", &survivour_timer_level},
      {"kill_enemy_text", &kill_enemy_text},
      {"reward_text", &reward_text},
      {"relife_coin_num_text", &relife_coin_num_text},
      {"now_ad_num", &now_ad_num},
      {"held_deskill_text", &held_deskill_text},
      {"pause_confirm_text", &pause_confirm_text}};
  // An unset reference leaves its name out of the map, which tells a missing widget from one whose
  // text is empty.
  for (auto& [name, t] : text_fields)
    if (*t) texts[name] = (*t)->text;
  r.shown("texts", texts);
}
