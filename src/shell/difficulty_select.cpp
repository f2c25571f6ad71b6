/*
 * Lets the player step the difficulty tier through two buttons and shows what the tier does. The
 * settings file holds the state: each step loads it, tries the new tier, saves it if accepted and
 * then redraws from a fresh load, so no copy of the tier is kept here.
 */
#include "shell/difficulty_select.hpp"

#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "save/game_settings.hpp"
#include "session/local_manager.hpp"
#include "shell/menu_settings.hpp"

using namespace platform;

std::string difficulty_select::tier_label(int32_t tier) {
  return local_manager::pick("难度 ", "Tier ") + std::to_string(tier);
}

std::string difficulty_select::tier_info(int32_t tier) {
  if (tier <= 0) return local_manager::pick("标准难度", "Standard");
  // Bonuses grow linearly: tier 2 gives 50% hp and attack, 10% speed and 40% coins.
  const std::string hp = std::to_string(25 * tier), speed = std::to_string(5 * tier), coins = std::to_string(20 * tier);
  return local_manager::pick("怪物生命攻击 +" + hp + "%  速度 +" + speed + "%  金币 +" + coins + "%",
                             "Monsters +" + hp + "% hp & attack, +" + speed + "% speed, coins +" + coins + "%");
}

void difficulty_select::start() {
  object_ref<difficulty_select> self(this);
  if (auto* b = lower_button.get())
    b->add_listener([self] {
      if (auto* d = self.get()) d->change(-1);
    });
  if (auto* b = higher_button.get())
    b->add_listener([self] {
      if (auto* d = self.get()) d->change(1);
    });
}

void difficulty_select::change(int32_t by) {
  game_settings s = game_settings::load();
  // Steps from the tier in effect, the same value show() displays, not from the raw stored field.
  const int32_t want = s.chosen_difficulty() + by;
  s.difficulty = want;
  // chosen_difficulty() doubles as the range check: if it does not give back the value just
  // written, the tier is not allowed, and the changed local copy is dropped unsaved.
  if (s.chosen_difficulty() != want) return;  // below 0 or not open yet
  menu_settings::save(s);
  show();
}

void difficulty_select::show() {
  const game_settings s = game_settings::load();
  const int32_t tier = s.chosen_difficulty();
  if (game_object* row = difficulty_row.get()) row->set_active(s.difficulty_unlocked > 0);
  if (auto* t = difficulty_text.get()) t->text = tier_label(tier);
  if (auto* t = difficulty_info.get()) t->text = tier_info(tier);
  if (auto* b = lower_button.get()) b->interactable = tier > 0;
  // With max_difficulty above 3 and 3 tiers unlocked, tier 2 can still go up and tier 3 cannot.
  if (auto* b = higher_button.get())
    b->interactable = tier < std::min(s.difficulty_unlocked, game_settings::max_difficulty);
}

void difficulty_select::reflect(platform::reflector& r) {
  r.field("difficulty_row", difficulty_row);
  r.field("lower_button", lower_button);
  r.field("higher_button", higher_button);
  r.field("difficulty_text", difficulty_text);
  r.field("difficulty_info", difficulty_info);
  r.shown("chosen", game_settings::load().chosen_difficulty());
}
