#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/object_template.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_text.hpp"

// The battle-preparation screen of the main menu. Hero mode lists the defense heroes with their
// description, skills, upgrade levels and soldier kinds, unlocks a locked hero for legend fragments and
// confirms the hero of the next battle (the save's now_select_hero). Soldier mode lists the soldier
// kinds with their health, speed, weapons and upgrade levels. Showing the screen builds its list afresh;
// hiding it clears the description and the four stat fields. Items made here are named by their index.
class zhanbei_UI : public platform::behaviour {
 public:
  static constexpr int32_t hero_mode = 1;
  static constexpr int32_t solider_mode = 2;
  static constexpr int32_t list_length = 10;  // the list is filled with "未开放" items up to this
  static constexpr int32_t weapon_slots = 8;  // icon slots, the empty ones transparent
  static constexpr float skill_label_size = 44;
  static constexpr int32_t placeholder_line = 18;  // UI line of an empty stat field
  static constexpr int32_t confirm_line = 36;      // UI line of the confirm word
  static constexpr const char* not_open_label = "未开放";
  static constexpr const char* locked_text = "未解锁，需要{0}传奇碎片解锁";
  static constexpr const char* too_few_fragments_notice = "传奇碎片不足无法解锁";
  static constexpr const char* back_label = "返回";
  static constexpr const char* upgrade_label = "升级";
  // The same labels and notices when English is chosen.
  static constexpr const char* not_open_label_en = "Not open";
  static constexpr const char* locked_text_en = "Locked: {0} legend fragments unlock it";
  static constexpr const char* too_few_fragments_notice_en = "Not enough legend fragments to unlock";
  static constexpr const char* back_label_en = "Back";
  static constexpr const char* upgrade_label_en = "Upgrade ";

  int32_t now_type = 0;  // 1 hero mode, 2 soldier mode; set by the opener before the screen is shown
  platform::object_ref<platform::game_object> unlock_plane;           // shown while the selected hero is locked
  platform::object_ref<platform::ui_button> unlock_button;            // its text child shows the cost
  platform::object_ref<platform::game_object> select_item_transform;  // the list of heroes or soldiers
  // Generic list item: a button with a text child; child 1 is the in-use marker, child 2 the highlight.
  const platform::object_template* ordinary_select_item_perfab = nullptr;
  platform::object_ref<platform::ui_button> sure_select_hero;          // hero mode: confirm; soldier mode: back
  platform::object_ref<platform::game_object> skill_transform;         // the hero's three skill items
  platform::object_ref<platform::ui_text> data1, data2, data3, data4;  // four stat fields
  platform::object_ref<platform::ui_text> info_text;                   // description area
  platform::object_ref<platform::game_object> add_solider_transform;   // the weapon icon slots
  const platform::object_template* add_solider_perfab = nullptr;       // one icon slot; child 0 is its image
  std::vector<std::string> arm_small_sprites;                          // small weapon picture per weapon id
  platform::object_ref<platform::game_object> update_transform;        // the upgrade-level items
  platform::object_ref<platform::ui_button> up_level_button;           // hidden when a skill item is tapped

  const char* type_name() const override { return "zhanbei_UI"; }
  void on_enable() override;
  void on_disable() override;
  void reflect(platform::reflector& r) override;

  // Fill the detail areas; also run by the list items.
  void select_hero(int32_t id);
  void select_solider(int32_t id);
  void select_skill(int32_t hero_id, int32_t id);
  // Spends the hero's legend fragments on unlocking it (at level 0), or says there are too few.
  void unlock_hero(int32_t id);
  // Saves hero `id` for the next battle and hides the screen. A hero without a level (still locked)
  // cannot lead a battle: then nothing changes, the save is not written and the screen stays.
  void confirm_hero(int32_t id);
  void hide();

  // "<color=#ffffff><size=50>" title "</size></color>\n" text: the description area's frame.
  static std::string titled(const std::string& title, const std::string& text);

 private:
  void build_hero_list();
  void build_solider_list();
  // A list item under `box` named by its index there, labelled `label`; its marker and highlight hidden.
  platform::game_object& add_item(platform::game_object& box, const std::string& label);
  // Shows the highlight of list item `index` only.
  void highlight_item(int32_t index);
  void mark_saved_item(int32_t index);
  void fill_icon_slots(const std::vector<int32_t>& arm_ids);
  void set_confirm(platform::ui_button::action a, const std::string& label);
  std::string ui_line(int32_t line) const;
};
