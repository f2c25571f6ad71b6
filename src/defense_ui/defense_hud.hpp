#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "defense/defense_hud_listener.hpp"
#include "platform/animator.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "platform/object_template.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_text.hpp"

namespace platform {
class game_object;
}  // namespace platform

// The battle screen: the gold, wave, frame-rate and population texts, the wave, speed, pause and leave
// buttons, the coupon question and the retreat offer, the hero's skill slots, the soldier panel, the
// talent cards and the build spots. It sits on the battle manager's object and shows what the manager
// tells it (defense_hud_listener); its buttons call the manager's actions.
class defense_hud : public defense_hud_listener {
 public:
  // Texts and buttons.
  platform::object_ref<platform::ui_text> glod_coin_text;        // gold display
  platform::object_ref<platform::ui_text> wave_text;             // wave display
  platform::object_ref<platform::ui_text> fps_text;              // frame-rate display
  platform::object_ref<platform::ui_button> wave_button;         // starts the next wave; hidden while one runs
  platform::object_ref<platform::ui_button> game_speed_button;   // cycles the speed; its child text shows it
  platform::object_ref<platform::ui_button> stop_button;         // pause toggle
  std::array<std::string, 2> stop_button_image;                  // icons on the pause button: paused, running
  platform::object_ref<platform::ui_button> four_speed_button;   // spends a coupon; parent = the question panel
  platform::object_ref<platform::ui_button> back_menu_button;    // leaves; shown at the end of the battle
  platform::object_ref<platform::ui_button> return_menu_button;  // leaves at any time
  platform::object_ref<platform::game_object> fall_back_plane;   // retreat offer
  platform::object_ref<platform::ui_button> fall_back_button;    // retreat confirm

  // Soldier talent choice.
  platform::object_ref<platform::game_object> soldier_deskill_plane;             // the choice panel
  const platform::object_template* soldier_deskill_button_perfab = nullptr;      // one card: a button with a text child
  platform::object_ref<platform::game_object> soldier_deskill_button_transform;  // parent of the cards
  platform::object_ref<platform::ui_button> sure_select_soldier_deskill_button;  // confirm
  platform::object_ref<platform::ui_text> soldier_deskill_info_text;             // description of the card last tapped
  std::array<platform::color, 2> soldier_deskill_button_select_tints{};          // card background: untapped, tapped

  // Soldier panel.
  const platform::object_template* soldier_button_perfab = nullptr;            // one summon_solider_button entry
  platform::object_ref<platform::game_object> soldiers_transform;              // parent of the entries
  platform::object_ref<platform::ui_text> now_man_num_text;                    // population text
  platform::object_ref<platform::ui_button> summon_soldier_plane_open_button;  // slides the panel in and out
  platform::object_ref<platform::ui_button> summon_return_solider_button;      // summon list / dismiss list
  std::array<std::string, 2> summon_return_solider_button_bg;       // icons on the switch: summon list, dismiss list
  platform::object_ref<platform::animator> summon_soldier_plane_a;  // the panel; flag "enter" = panel in

  // Hero skill slots, filled in order; and the build spots of the field.
  std::vector<platform::object_ref<platform::ui_button>> skill_button_list;
  std::vector<platform::object_ref<platform::game_object>> all_building_spaces;

  const char* type_name() const override { return "defense_hud"; }
  void reflect(platform::reflector& r) override;

  void hud_start(game_manager& battle) override;
  void display_glod_coin(int32_t glod_coin) override;
  void display_wave(int32_t wave, bool is_start_wave, int32_t wave_timer) override;
  void display_fps(double fps) override;
  void display_now_man_num(int32_t free_places) override;
  void show_wave_button(bool on) override;
  void show_back_menu_button() override;
  void display_game_speed(float game_speed) override;
  void display_stop_time(bool paused) override;
  void ask_four_speed(int32_t coupons) override;
  void close_four_speed_question() override;
  void offer_fall_back(int32_t glod_coin) override;
  void close_fall_back() override;
  bool enable_skill(int32_t slot, const game_library::skill& s, int32_t select_hero, int32_t hero_level) override;
  bool toggle_soldier_panel() override;
  bool build_soldier_list(bool dismiss_list) override;
  void open_soldier_deskill_cards(const std::vector<game_library::soldiers_deskill>& cards) override;
  void close_soldier_deskill_plane() override;
  void building_start(const std::vector<int32_t>& can_build_id) override;
  void building_update() override;

 private:
  game_manager* battle_ = nullptr;           // set by hud_start
  std::array<int32_t, 4> shown_wave_key_{};  // what the wave text shows now (wave, timer, language)

  game_manager& battle() const;
  void add_soldier_deskill_card(int32_t position, const game_library::soldiers_deskill& talent);
  void soldier_deskill_card_click(platform::game_object& card, int32_t id);
};
