#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/survivor_arm_data_textasset.hpp"
#include "data/survivor_player_data_textasset.hpp"
#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/object_template.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_text.hpp"

class survivor_mode_manager;

// The screen that opens the survivor scene: pick a character (locked ones can be bought with coins)
// and a weapon in a five-slot carousel, then start the run. When the session asks for an
// immediate restart it starts the run at once with the previous choice and removes itself.
class survivor_select_character_ui : public platform::behaviour {
 public:
  platform::object_ref<platform::ui_text> coin_text;
  platform::object_ref<survivor_mode_manager> manager;
  platform::object_ref<platform::ui_button> start_button;
  std::vector<std::string> character_sprite;                        // portrait icon per character id
  platform::object_ref<platform::game_object> character_transform;  // holds one item per character
  // Character item: child 0 the lock mark, child 1 the portrait, child 2 the selection frame.
  const platform::object_template* character_ui_perfab = nullptr;
  platform::object_ref<platform::ui_slider> hp_slider;
  platform::object_ref<platform::ui_text> hp_text;
  std::vector<platform::object_ref<platform::ui_text>> ability_text;  // the two ability texts
  platform::object_ref<platform::ui_text> name_text;
  int32_t select_character_id = 0;  // the chosen unlocked character
  std::vector<game_library::survivor_player_data_textasset> survivor_player_data_textasset_list;
  platform::object_ref<platform::ui_button> left_button;
  platform::object_ref<platform::ui_button> right_button;
  int32_t select_arm_index = 0;  // the chosen weapon
  std::vector<game_library::survivor_arm_data_textasset> survivor_arm_data_textasset_list;
  std::vector<platform::object_ref<platform::ui_text>> arm_info_texts;  // nine weapon statistics
  std::vector<std::string> arm_sprites;                                 // weapon picture icon per weapon
  // Five carousel slots: child 0 a name text, child 1 a picture.
  std::vector<platform::object_ref<platform::game_object>> arm_gameobjects;
  platform::object_ref<platform::game_object> unlock_ask_plane;  // the purchase question
  platform::object_ref<platform::ui_button> sure_unlock_button;
  platform::object_ref<platform::ui_button> cancel_unlock_button;
  int32_t now_select_unlock_character = 0;
  // Back to the main menu (its own click action loads scene 1); Escape and the gamepad's B press it.
  platform::object_ref<platform::ui_button> back_button;
  // Shown under the carousel while the chosen weapon cannot fire yet.
  platform::object_ref<platform::ui_text> arm_lock_text;
  // The texts shown with English chosen: the character and weapon tables' names and abilities.
  std::string english_player_data_textasset, english_arm_data_textasset;

  static constexpr const char* not_open_notice = "未开放,敬请期待";
  static constexpr const char* not_open_notice_en = "Not open yet, stay tuned";

  static constexpr int32_t carousel_slots = 5;

  const char* type_name() const override { return "survivor_select_character_ui"; }
  void start() override;
  void update() override;
  void reflect(platform::reflector& r) override;

  std::string process_coin_text() const;
  void character_creat();
  void arm_info_set();
  int32_t get_character_money() const;
  static int32_t character_price(int32_t character);
  // The accuracy word shown for a weapon's spread.
  static std::string stability_word(float stability);
  // Coins with their leading zeros in grey, five digits wide.
  static std::string coin_markup(int32_t coins);

  // Button actions.
  void character_click(int32_t a);
  void arm_left();
  void arm_right();
  void start_game();
  void sure_unlock();
  void cancel_unlock();
  // Escape / gamepad B: closes the purchase question, else presses the back button.
  void go_back();

 private:
  void connect_buttons();
  void make_character_item(int32_t i, bool unlocked);
  void clear_character_items();
  void show_arm_slot(int32_t slot, int32_t arm);
  void show_arm_info(const game_library::survivor_arm_data_textasset& a);
  void set_info_text(size_t i, const std::string& s);
  void use_english_texts();
  void begin_run(int32_t arm, int32_t character);
  void ask_unlock(int32_t character);
  survivor_mode_manager& run_manager() const;
  int32_t shown_character_ = 0;  // the character whose name and values the screen shows
};
