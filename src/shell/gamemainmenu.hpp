#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_dropdown.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_text.hpp"
#include "save/date_time.hpp"
#include "shell/ui_sprite.hpp"
#include "shell/zhanbei_UI.hpp"

// The main menu: six tabs with their panels (the sixth the run history), the coin count, language and volumes, the
// survival map choice and the mode buttons. It also starts a new day of the ad counter.
class gamemainmenu : public platform::behaviour {
 public:
  static constexpr const char* not_open_notice = "未开放,敬请期待";
  static constexpr const char* locked_map_notice = "该地图未解锁,需要单人生存模式通关 森林 才能解锁";
  static constexpr const char* not_open_notice_en = "Not open yet, stay tuned";
  static constexpr const char* locked_map_notice_en = "This map is locked: survive a run on Forest to unlock it";
  static constexpr const char* survivor_scene = "survivor_scene";
  static constexpr int32_t tab_count = 6;
  static constexpr int32_t volume_tab = 4;  // the panel with the volume sliders

  // Widgets (editor).
  platform::object_ref<platform::ui_text> glod_coin_text;
  // The draw's other prizes, shown beside the coins.
  platform::object_ref<platform::ui_text> four_speed_paper_text, legend_fragment_text;
  platform::object_ref<zhanbei_UI> zhanbei_ui;  // the battle-preparation screen
  platform::object_ref<platform::ui_button> solider_button, hero_button;
  platform::object_ref<platform::ui_dropdown> language_select;                      // option index = language value
  std::vector<platform::object_ref<platform::ui_button>> buttons;                   // the six tab buttons
  std::vector<ui_sprite> button_open_sprites, button_close_sprites;                 // per tab: selected / not selected
  std::vector<platform::object_ref<platform::game_object>> buttonopen_gameobjects;  // per tab: its panel
  platform::object_ref<platform::ui_button> shop_button, classical_room_button, classical_room_test_button,
      survivour_room_button, end_button;
  std::vector<platform::object_ref<platform::ui_button>> map_buttons;  // index = map id; child 0 is the mark
  std::vector<ui_sprite> map_select_state;                             // [0] map not selected, [1] selected
  // Per map: a lock with its condition, shown while the map is locked.
  std::vector<platform::object_ref<platform::game_object>> map_lock_marks;
  platform::object_ref<platform::ui_slider> music_slider, music_effect_slider;
  platform::object_ref<platform::ui_text> music_slider_text, music_effect_slider_text;
  // The settings tab's switch of the defense entries: child 0 shows while on, child 1 while off.
  platform::object_ref<platform::ui_button> defense_open_button;
  std::vector<ui_sprite> defense_open_sprites;  // [0] off, [1] on
  // Buttons that change the coins (the lucky draw): the count is read again on the next frame.
  std::vector<platform::object_ref<platform::ui_button>> coin_refresh_buttons;
  // Today's date at local midnight; tests put in a day of their own.
  std::function<date_time()> today = today_local;

  const char* type_name() const override { return "gamemainmenu"; }
  void start() override;
  void update() override;
  // Escape and the gamepad's B: close the battle-preparation screen or the open drop-down list, else
  // back to the first tab.
  void back_pressed();
  // Highlights the session's map and locks the maps the save has not opened.
  void show_map_state();
  void reflect(platform::reflector& r) override;

  void UI_start();
  void hero_button_click();
  // Soldier mode of the preparation screen while the defense entries are open, else the notice.
  void solider_button_click();
  // Flips the saved switch of the defense entries (kept in the game's settings file).
  void defense_open_button_click();
  // Shows the switch as the setting stands (held on, not clickable, under --defense-open).
  void show_defense_open();
  void map_button_click(int32_t index);
  // Tab button `a`: saves the volumes when the volume panel was open, then shows tab `a`.
  void tab_button_click(int32_t a);
  void survivour_room_button_click();
  void music_volume_change(float v);
  void music_effect_volume_change(float v);
  // A slider let go: both volumes are saved.
  void save_volumes();
  void show_glod_coin();
  // The tab whose panel is shown, or -1.
  int32_t shown_tab() const;

  static std::string volume_label(float v);  // 7.5 -> "75%", 9.516 -> "95%"
  static float volume_db(float v);           // 7.5 -> 10 dB
  static date_time today_local();

 private:
  void show_tab(int32_t a);
  void show_zhanbei(int32_t type);
  void reset_daily_ads();
  void wire(platform::object_ref<platform::ui_button>& b, std::function<void(gamemainmenu&)> action);
  bool coins_changed_ = false;
};
