/*
 * Changes the saved settings from buttons: a click loads them, alters one value, saves, applies
 * and redraws, and no copy is held between clicks. Choosing a key spans several frames:
 * control_click notes the control and turns the menu's keyboard focus off, update watches the
 * input from the next frame on, and take_key or cancel_wait ends the wait and turns the focus back
 * on. Both leave the frame number in taken_frame_, which tells the main menu that this frame's key
 * press is already used.
 */
#include "shell/game_settings_panel.hpp"

#include <cctype>
#include <stdexcept>

#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"
#include "session/data_transform.hpp"
#include "session/game_options.hpp"
#include "session/local_manager.hpp"
#include "shell/menu_settings.hpp"

using namespace platform;

namespace {
// A child named "label" decides the result even when it carries no text; only without such a child
// are the other children searched. show skips a null result.
ui_text* key_button_text(ui_button& b) {
  game_object& o = b.owner();
  if (game_object* label = o.find_child("label")) return label->get_component<ui_text>();
  return o.get_component_in_children<ui_text>(true);
}
}  // namespace

void game_settings_panel::start() {
  // The listeners hold this reference rather than `this`, so a click that finds the panel gone
  // does nothing.
  object_ref<game_settings_panel> self(this);
  for (int32_t i = 0; i < toggle_count; ++i)
    if (ui_button* b = toggle_buttons[static_cast<size_t>(i)].get())
      b->add_listener([self, i] {
        if (auto* p = self.get()) p->toggle_click(i);
      });
  for (int32_t c = 0; c < game_settings::control_count; ++c)
    if (ui_button* b = control_buttons[static_cast<size_t>(c)].get())
      b->add_listener([self, c] {
        if (auto* p = self.get()) p->control_click(c);
      });
  show();
}

void game_settings_panel::on_enable() { show(); }

// Hiding the panel in the middle of a wait must end it: control_click turned the keyboard focus
// off, and the rest of the menu would stay without it.
void game_settings_panel::on_disable() {
  if (waiting_control >= 0) cancel_wait();
}

// Returns a reference into `s`, so one mapping serves both show, which reads the switch, and
// toggle_click, which flips it in place before saving. An index outside the switches, toggle_count
// included, throws.
bool& game_settings_panel::option(game_settings& s, int32_t which) {
  switch (which) {
    case pain_num_toggle: return s.show_pain_num;
    case fullscreen_toggle: return s.fullscreen;
    case fps_toggle: return s.show_fps;
    case auto_fire_toggle: return s.auto_fire;
    case keep_auto_aim_toggle: return s.keep_auto_aim;
    case hp_bar_toggle: return s.show_hp_bar;
    default: throw std::out_of_range("no settings switch " + std::to_string(which));
  }
}

void game_settings_panel::save_and_apply(const game_settings& s) {
  // A refused write tells the player; the option still applies for this session.
  menu_settings::save(s, /*log_refusal=*/true);
  if (game_options* o = game_options::find()) o->apply(s);
  show();
}

void game_settings_panel::toggle_click(int32_t which) {
  game_settings s = game_settings::load();
  bool& v = option(s, which);
  v = !v;
  save_and_apply(s);
}

void game_settings_panel::set_focus_keys(bool on) { world().ui().keyboard_focus = on; }

void game_settings_panel::control_click(int32_t control) {
  // Checked before any state changes, so a bad index starts no wait and leaves the focus alone.
  if (control < 0 || control >= game_settings::control_count)
    throw std::out_of_range("no control " + std::to_string(control));
  waiting_control = control;
  wait_frame_ = world().time().frame_count;
  // The menu's keys must not move the focus or press a button while the key is being chosen.
  set_focus_keys(false);
  show();
}

void game_settings_panel::cancel_wait() {
  waiting_control = -1;
  taken_frame_ = world().time().frame_count;
  set_focus_keys(true);
  show();
}

// Two tests, so the answer holds whichever update runs first. If Escape ends a wait in frame 200
// and the menu asks before this panel's update, the control is still waiting; if it asks
// afterwards, waiting_control is -1 but taken_frame_ is 200.
bool game_settings_panel::took_key_this_frame() const {
  return waiting_control >= 0 || taken_frame_ == world().time().frame_count;
}

void game_settings_panel::take_key(const std::string& key) {
  const int32_t c = waiting_control;
  if (c < 0) return;
  const auto control = static_cast<game_settings::control>(c);
  // For the pause control Escape goes on as a candidate key like any other.
  if (key == "escape" && control != game_settings::pause_run) return cancel_wait();
  if (!game_settings::key_allowed(control, key)) {
    data_transform::global_tips(local_manager::pick("这个按键不能使用：", "That key cannot be used: ") +
                                key_label(key));
    return cancel_wait();
  }
  // `s` is a local copy and `keys` refers into it, so a return from inside the swap loop drops the
  // edits and the saved settings stay as they were.
  game_settings s = game_settings::load();
  auto& keys = s.controls;
  // Copied by value because the swap needs it after the slot is compared and before it is
  // overwritten. With control 0 on "w" and control 1 on "s", giving "s" to control 0 puts "w" into
  // control 1, then "s" into control 0. Choosing the key already held finds no other holder and
  // just ends the wait.
  const std::string old = keys[static_cast<size_t>(c)];
  // A key another control holds: the two swap, when the old key suits the other control.
  for (size_t other = 0; other < keys.size(); ++other)
    if (static_cast<int32_t>(other) != c && keys[other] == key) {
      if (!game_settings::key_allowed(static_cast<game_settings::control>(other), old)) {
        data_transform::global_tips(local_manager::pick("这个按键已被占用：", "That key is in use: ") + key_label(key));
        return cancel_wait();
      }
      keys[other] = old;
    }
  keys[static_cast<size_t>(c)] = key;
  waiting_control = -1;
  taken_frame_ = world().time().frame_count;
  set_focus_keys(true);
  save_and_apply(s);
}

void game_settings_panel::update() {
  // The key names follow a change of language ("鼠标左键" / "Left mouse").
  if (const bool en = local_manager::english(); en != shown_english_) show();
  // A wait begun in frame 100 reads input from frame 101 on.
  if (waiting_control < 0 || world().time().frame_count == wait_frame_) return;
  const input_state& in = world().input();
  static constexpr const char* mouse_names[3] = {"mouse left", "mouse right", "mouse middle"};
  for (int b = 0; b < 3; ++b)
    if (in.mouse_down[b]) {
      // For fire a mouse button is the key; for the others a click elsewhere stops the wait.
      if (waiting_control == game_settings::fire) return take_key(mouse_names[b]);
      return cancel_wait();
    }
  // Gamepad buttons and "pause" are passed over and the wait goes on. rfind from position 0 tests
  // the start of the name only. The first other key ends the wait, hence the return.
  for (const std::string& k : in.keys_down)
    if (k.rfind("pad_", 0) != 0 && k != "pause") return take_key(k);
}

std::string game_settings_panel::key_label(const std::string& key) {
  if (key == "mouse left") return local_manager::pick("鼠标左键", "Left mouse");
  if (key == "mouse right") return local_manager::pick("鼠标右键", "Right mouse");
  if (key == "mouse middle") return local_manager::pick("鼠标中键", "Middle mouse");
  if (key == "space") return local_manager::pick("空格", "Space");
  std::string out = key;
  bool word_start = true;
  // Capitalises the first letter of each word: "left shift" becomes "Left Shift". The cast to
  // unsigned char is needed because toupper is undefined for negative char values.
  for (char& ch : out) {
    if (word_start) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    word_start = ch == ' ';
  }
  return out;
}

void game_settings_panel::show() {
  // Noted on every redraw, so update calls show once per change of language and not each frame.
  shown_english_ = local_manager::english();
  const game_settings s = game_settings::load();
  // option() needs a settings object it may write to, and `s` is const.
  game_settings copy = s;
  for (int32_t i = 0; i < toggle_count; ++i) {
    ui_button* b = toggle_buttons[static_cast<size_t>(i)].get();
    if (!b) continue;
    menu_settings::show_switch(*b, option(copy, i), toggle_sprites);
  }
  for (int32_t c = 0; c < game_settings::control_count; ++c) {
    ui_button* b = control_buttons[static_cast<size_t>(c)].get();
    if (!b) continue;
    if (ui_text* t = key_button_text(*b))
      t->text = c == waiting_control ? local_manager::pick("请按键…", "Press a key…")
                                     : key_label(s.controls[static_cast<size_t>(c)]);
  }
}

void game_settings_panel::reflect(platform::reflector& r) {
  r.field("toggle_buttons", toggle_buttons);
  r.field("toggle_sprites", toggle_sprites);
  r.field("control_buttons", control_buttons);
  r.field("waiting_control", waiting_control, {-1, game_settings::control_count - 1});
  // The options as saved.
  const game_settings s = game_settings::load();
  r.shown("show_pain_num", s.show_pain_num);
  r.shown("fullscreen", s.fullscreen);
  r.shown("show_fps", s.show_fps);
  r.shown("auto_fire", s.auto_fire);
  r.shown("keep_auto_aim", s.keep_auto_aim);
  r.shown("show_hp_bar", s.show_hp_bar);
  // The map sorts the controls by name, so they appear in that order and not in the order of the
  // settings file.
  std::map<std::string, std::string> keys;
  for (size_t c = 0; c < s.controls.size(); ++c) keys[game_settings::control_names[c]] = s.controls[c];
  r.shown("controls", keys);
}
