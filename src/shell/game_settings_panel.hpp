#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_button.hpp"
#include "save/game_settings.hpp"
#include "shell/ui_sprite.hpp"

// The options of the settings tab that are the game's own: damage numbers, full screen, the
// frame-rate display, auto-fire, auto-aim kept from the last run, the health bar at the character
// and the keyboard controls. Each change is saved in the settings file at once
// and takes effect at once. A control button waits for the next key (or, for fire, a mouse button);
// a key another control holds swaps with it; Escape stops the wait (except for pause).
class game_settings_panel : public platform::behaviour {
 public:
  enum toggle : int32_t {
    pain_num_toggle,
    fullscreen_toggle,
    fps_toggle,
    auto_fire_toggle,
    keep_auto_aim_toggle,
    hp_bar_toggle,
    toggle_count
  };

  // Switches: child 0 shows while on, child 1 while off (editor).
  std::array<platform::object_ref<platform::ui_button>, toggle_count> toggle_buttons;
  std::vector<ui_sprite> toggle_sprites;  // [0] off, [1] on
  // One button per control, in the settings file's order; its child "label" shows the key.
  std::array<platform::object_ref<platform::ui_button>, game_settings::control_count> control_buttons;
  int32_t waiting_control = -1;  // the control waiting for its new key; -1 none

  const char* type_name() const override { return "game_settings_panel"; }
  void start() override;
  void update() override;
  void on_enable() override;
  void on_disable() override;
  void reflect(platform::reflector& r) override;

  void toggle_click(int32_t which);
  void control_click(int32_t control);
  // Gives `key` to the waiting control (a notice when it cannot take it) and ends the wait.
  void take_key(const std::string& key);
  void cancel_wait();
  // A key went to this panel in the frame now running, so the menu's Escape must not act on it.
  bool took_key_this_frame() const;
  // Shows every switch and key as saved.
  void show();
  // The key as the player reads it: "W", "Space", "鼠标左键" / "Left mouse".
  static std::string key_label(const std::string& key);

 private:
  static bool& option(game_settings& s, int32_t which);
  void save_and_apply(const game_settings& s);
  void set_focus_keys(bool on);
  int64_t wait_frame_ = -1;   // frame the wait began (its own press is not the new key)
  int64_t taken_frame_ = -1;  // frame a key was taken or the wait stopped
  bool shown_english_ = false;
};
