/*
 * Handles the three extra buttons on the talent panel by passing the work to the HUD manager,
 * which holds the drawn cards and the selected id. Enabling the panel rewires the buttons and
 * refreshes their labels. Reroll and banish spend a counter and then refresh the labels, while
 * skip adds experience to the player and closes the choice.
 */
#include "survivor_ui/deskill_choice_buttons.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "session/local_manager.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor_ui/survivor_ui_manager.hpp"

using namespace platform;

// Wired whenever the panel shows: a level-up opens it and a click may come in the same frame.
void deskill_choice_buttons::on_enable() {
  // The listeners hold a reference that is checked at each click, not a bare `this`, so a click
  // after this component is gone does nothing.
  object_ref<deskill_choice_buttons> self(this);
  auto wire = [&](const object_ref<ui_button>& b, void (deskill_choice_buttons::*f)()) {
    if (ui_button* button = b.get()) {
      // on_enable runs each time the panel shows; without clearing first, listeners would pile up
      // and one click would spend several uses.
      button->remove_all_listeners();
      button->add_listener([self, f] {
        if (auto* d = self.get()) (d->*f)();
      });
    }
  };
  wire(reroll_button, &deskill_choice_buttons::reroll);
  wire(banish_button, &deskill_choice_buttons::banish);
  wire(skip_button, &deskill_choice_buttons::skip);
  // The uses left, in the language chosen.
  show_uses();
}

survivor_ui_manager* deskill_choice_buttons::hud() {
  if (!ui_manager) ui_manager = world().find_object_of_type<survivor_ui_manager>(true);
  return ui_manager.get();
}

float deskill_choice_buttons::skip_refund(int32_t level) {
  // A negative level counts as 0. If the level needs 100 experience, the refund is 20.
  return skip_exp_share * survivor_player::exp_needed(std::max(0, level));
}

void deskill_choice_buttons::reroll() {
  survivor_ui_manager* ui = hud();
  // Checked here as well as on the button, so a direct call cannot take the count below zero.
  if (!ui || reroll_num <= 0) return;
  --reroll_num;
  ui->redraw_deskill_cards();
  // Clears text about the replaced cards, including the hint banish leaves when no card was
  // chosen.
  if (ui_text* t = ui->deskill_info.get()) t->text = "";
  show_uses();
}

void deskill_choice_buttons::banish() {
  survivor_ui_manager* ui = hud();
  if (!ui || banish_num <= 0) return;
  const auto& drawn = ui->drawn_deskill();
  auto it = std::find(drawn.begin(), drawn.end(), ui->now_select_deskill_id);
  // The selected id must be among the cards now drawn; a stale or negative one shows the hint and
  // spends no use.
  if (ui->now_select_deskill_id < 0 || it == drawn.end()) {
    if (ui_text* t = ui->deskill_info.get())
      t->text = local_manager::pick("请先点一张要放逐的天赋", "First tap the talent to banish");
    return;
  }
  --banish_num;
  // Passes the card's position, not its talent id: with 4, 9, 2 drawn and 9 selected, it passes 1.
  ui->banish_deskill_card(static_cast<int32_t>(it - drawn.begin()));
  show_uses();
}

void deskill_choice_buttons::skip() {
  survivor_ui_manager* ui = hud();
  survivor_player* p = survivor_player::instance;
  if (!ui || !p) return;
  ++skip_count;
  // Below the next level's mark: the refund never opens another choice by itself.
  const float need = survivor_player::exp_needed(p->level);
  // With 100 needed, 70 becomes 90 and 85 stops at 99. The outer max keeps experience already
  // above the cap, so a skip never takes any away.
  p->exp = std::max(p->exp, std::min(p->exp + skip_refund(p->level), need - 1));
  ui->finish_deskill_choice();
}

void deskill_choice_buttons::set_label(const object_ref<ui_button>& b, const std::string& s, bool usable) {
  ui_button* button = b.get();
  if (!button) return;
  // Set before the label lookup, so a button without a text child is still enabled or disabled.
  button->interactable = usable;
  if (auto* t = button->owner().get_component_in_children<ui_text>(true)) t->text = s;
}

void deskill_choice_buttons::show_uses() {
  set_label(reroll_button, local_manager::pick("重抽", "Reroll") + " (" + std::to_string(std::max(0, reroll_num)) + ")",
            reroll_num > 0);
  set_label(banish_button, local_manager::pick("放逐", "Banish") + " (" + std::to_string(std::max(0, banish_num)) + ")",
            banish_num > 0);
  set_label(skip_button, local_manager::pick("跳过", "Skip"), true);
}

void deskill_choice_buttons::reflect(platform::reflector& r) {
  r.field("ui_manager", ui_manager);
  r.field("reroll_button", reroll_button);
  r.field("banish_button", banish_button);
  r.field("skip_button", skip_button);
  // The saved range ends at uses_per_run, so raising the starting count means raising that
  // constant too.
  r.field("reroll_num", reroll_num, {0, uses_per_run});
  r.field("banish_num", banish_num, {0, uses_per_run});
  r.field("skip_count", skip_count, counter_range);
}
