#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/skill.hpp"
#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_text.hpp"

// One hero skill slot of the battle screen. It shows the skill's name and description, counts the
// cool-down on every fixed step (0.02 s at a time, summed in single precision) and shows what is
// left of it on its slider, lets the skill be used only once the cool-down has passed, and carries
// out the skill, which the hero and the skill's id choose.
//
// Layout: the slot's own button opens its child 1 (the action panel, closing every other slot's
// panels); the skill's name is the activation button; the second child of the name's parent is
// an info button that opens and closes the slot's child 2 (the description). Slots share a parent.
class skill_button : public platform::behaviour {
 public:
  game_library::skill this_skill;                             // the skill bound to the slot
  platform::object_ref<platform::ui_text> skill_name;         // the skill's name; its object is the activation button
  platform::object_ref<platform::ui_text> skill_info;         // the skill's description
  platform::object_ref<platform::ui_slider> skill_cd_slider;  // cool-down left: 1 just used, 0 ready
  std::array<float, 4> skill_values{};                        // [0]: the health cost saved while frenzy runs
  std::array<int32_t, 4> during_time_timers{-1, -1, -1, -1};  // [0]: fixed steps left of a running effect; -1 none

  const char* type_name() const override { return "skill_button"; }
  void start() override;         // wires the slot's button and the info button
  void fixed_update() override;  // the cool-down, then the effect timer
  void reflect(platform::reflector& r) override;

  // Binds the slot to skill `s` of hero `select_hero` at `hero_level`: texts, cool-down (ready at
  // once) and the action of the activation button.
  void start_skill(game_library::skill s, int32_t select_hero, int32_t hero_level);
  void skill_cd_process();
  void skill_during_time_process();
  void summon_hero();  // the hero copy: made at the origin, followed by the camera

  // Ours: what a slot does, by hero and skill id.
  enum class skill_action : int32_t { none, shield_burst, shield_for_all, hero_copy, frenzy };
  static skill_action action_of(int32_t hero, int32_t skill_id);
  // The cool-down change the action brings at set-up.
  static float cd_change(skill_action a, int32_t hero_level);
  static constexpr const char* copy_alive_notice = "哈罗德的投射未阵亡前不能使用该技能";
  static constexpr float burst_scale = 12;  // a shield's blast is as wide as a rocket's (1.8 units)

  skill_action this_action = skill_action::none;         // chosen by start_skill
  platform::object_ref<platform::ui_image> skill_image;  // the slot's picture
  std::vector<std::string> action_sprites;               // picture per action, in skill_action order
  platform::ui_button* activation_button() const;        // the button on the name's object

  // The actions.
  void shield_burst();
  void shield_for_all();
  void hero_copy();
  void frenzy();

 private:
  void use();
  void open_action_panel();
  void toggle_info_panel();
  void end_effect();
};
