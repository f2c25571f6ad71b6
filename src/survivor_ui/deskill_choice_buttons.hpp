#pragma once
#include <cstdint>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_text.hpp"

class survivor_ui_manager;

// Three more ways out of a talent choice, on its panel: reroll (six new cards), banish (the chosen
// card's talent is never offered again this run) and skip (no talent, a little experience back).
// Reroll and banish have a few uses a run; skip has no limit. They draw from the game's one random
// source like the panel itself, so a run where they are never pressed draws exactly as before.
class deskill_choice_buttons : public platform::behaviour {
 public:
  platform::object_ref<survivor_ui_manager> ui_manager;
  platform::object_ref<platform::ui_button> reroll_button;
  platform::object_ref<platform::ui_button> banish_button;
  platform::object_ref<platform::ui_button> skip_button;
  int32_t reroll_num = 3;  // rerolls left in this run
  int32_t banish_num = 3;  // banishes left in this run
  int32_t skip_count = 0;  // choices skipped in this run

  // Share of the experience the current level needs that a skip gives back.
  static constexpr float skip_exp_share = 0.2f;
  static constexpr int32_t uses_per_run = 3;

  const char* type_name() const override { return "deskill_choice_buttons"; }
  void on_enable() override;
  void reflect(platform::reflector& r) override;

  void reroll();
  void banish();
  void skip();
  // The labels with the uses left; a button with none left cannot be pressed.
  void show_uses();
  // The experience a skip at `level` gives back.
  static float skip_refund(int32_t level);

 private:
  survivor_ui_manager* hud();
  void set_label(const platform::object_ref<platform::ui_button>& b, const std::string& s, bool usable);
};
