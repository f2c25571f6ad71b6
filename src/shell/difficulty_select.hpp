#pragma once
#include <cstdint>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_text.hpp"

// The difficulty tier on the map tab: lower and higher among the tiers a victory has opened, kept in
// the game's settings file at once. The row shows once a tier above 0 is open.
class difficulty_select : public platform::behaviour {
 public:
  platform::object_ref<platform::game_object> difficulty_row;
  platform::object_ref<platform::ui_button> lower_button, higher_button;
  platform::object_ref<platform::ui_text> difficulty_text;  // "难度 2"
  platform::object_ref<platform::ui_text> difficulty_info;  // what the tier changes

  const char* type_name() const override { return "difficulty_select"; }
  void start() override;
  void on_enable() override { show(); }
  void reflect(platform::reflector& r) override;

  // Moves the chosen tier by `by` within the open ones and saves it.
  void change(int32_t by);
  void show();
  // "难度 2" / "Tier 2", and what it does to monsters and coins.
  static std::string tier_label(int32_t tier);
  static std::string tier_info(int32_t tier);
};
