/*
 * An entry works in one of two modes, which start chooses by type_id after copying the hero and
 * level that the prices depend on. A summon entry checks population and gold on a tap, then pays
 * and creates the soldier. A dismiss entry opens its confirm on a tap, and the confirm refunds
 * gold, reverses the soldier's effects on the manager and removes it. update keeps hp_bili current
 * for that refund. Both modes keep a price in shown_price, but with different meanings.
 */
#include "defense_ui/summon_solider_button.hpp"

#include <cstdio>
#include <stdexcept>

#include "combat/creature.hpp"
#include "combat/hero.hpp"
#include "combat/player.hpp"
#include "combat/summon_arm.hpp"
#include "data/arm_textasset.hpp"
#include "data/solider_textasset.hpp"
#include "data/table_lookup.hpp"
#include "defense/game_manager.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"

using namespace platform;

namespace {
game_manager& entry_manager() {
  if (!game_manager::instance) throw std::runtime_error("no battle manager in the scene");
  return *game_manager::instance;
}

const local_manager& panel_tables() {
  if (!local_manager::instance) throw std::runtime_error("no localization manager in the scene");
  return *local_manager::instance;
}

int32_t entry_weapon_price(int32_t arm_id) {
  return game_library::table_record<game_library::arm_textasset>(panel_tables().arms_data_textassets, arm_id,
                                                                 "arms_data")
      .price;
}

std::string entry_one_decimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

void entry_text(const object_ref<ui_text>& t, const std::string& s) {
  if (auto* p = t.get()) p->text = s;
}

// Hero 3's soldiers 2, 5 and 7 lend their whole side a bonus while they stand; a soldier sent
// away takes it back as one that dies does.
void take_back_shared_bonus(const creature& c, const game_manager& m, game_library::zengyi& side) {
  // The recovery share depends on the level at the time of the dismissal: 2 below level 2,
  // otherwise 4.
  if (m.select_hero != 3) return;
  switch (c.id) {
    case 7: side.hp -= 0.1f; break;
    case 2: side.attack -= 0.05f; break;
    case 5: side.recovery_value -= m.hero_level < 2 ? 2.0f : 4.0f; break;
    default: break;
  }
}
}  // namespace

// Hero 2 pays 40 percent at any level, hero 0 pays 80 percent from level 3, and others pay in
// full. The cast drops the fraction: a price of 99 becomes 39 for hero 2 and 79 for hero 0 at
// level 3.
int32_t summon_solider_button::summon_price(int32_t price, int32_t hero, int32_t level) {
  if (hero == 2) return static_cast<int32_t>(static_cast<float>(price) * 0.4f);
  if (hero == 0 && level >= 3) return static_cast<int32_t>(static_cast<float>(price) * 0.8f);
  return price;
}

// The share is taken from what this hero would pay, not from the list price, and is cut to whole
// coins again. For hero 0 at level 3 and half health, 100 becomes 80, and 0.8 * 80 * 0.5 refunds
// 32.
int32_t summon_solider_button::dismiss_refund(int32_t price, int32_t hero, int32_t level, float hp_ratio) {
  float ratio = hero == 0 ? 0.8f : 0.7f;
  return static_cast<int32_t>(ratio * static_cast<float>(summon_price(price, hero, level)) * hp_ratio);
}

// Both ids must be 0: weapon 0 with soldier 3 is a real entry, while weapon 0 with soldier 0
// cannot be offered.
bool summon_solider_button::empty_slot() const { return this_info.x == 0 && this_info.y == 0; }

void summon_solider_button::start() {
  if (auto* bg = owner().get_component<ui_image>()) bg->tint = backgrounds[type_id == 0 ? 0 : 1];
  select_hero = entry_manager().select_hero;
  hero_level = entry_manager().hero_level;
  if (type_id == 1) start_summon_entry();
  else start_dismiss_entry();
}

void summon_solider_button::start_summon_entry() {
  auto* tap = owner().get_component<ui_button>();
  // An empty slot turns its picture transparent and returns before a listener is added, so a tap
  // on it does nothing.
  if (empty_slot()) {
    if (auto* img = arm_image.get()) img->tint = {1, 1, 1, 0};
    entry_text(solider_name, "");
    entry_text(price_text, "");
    entry_text(hp_text, "");
    shown_price = 0;
    return;
  }
  if (auto* img = arm_image.get()) {
    if (this_info.x >= 0 && static_cast<size_t>(this_info.x) < all_arm_sprites.size())
      img->icon = all_arm_sprites[static_cast<size_t>(this_info.x)];
  }
  if (auto* p = price_p.get()) p->set_active(true);
  if (auto* h = hp_text.get()) h->owner().set_active(false);
  entry_text(solider_name, game_library::table_record<game_library::solider_textasset>(
                               panel_tables().soldiers_data_textasset, this_info.y, "soldiers_data")
                               .name);
  // Worked out once, and summon charges this same number, so the player pays what the entry shows
  // even if the level changes later.
  shown_price = summon_price(entry_weapon_price(this_info.x), select_hero, hero_level);
  entry_text(price_text, std::to_string(shown_price));
  if (tap) tap->add_listener([this] { summon(); });
}

void summon_solider_button::summon() {
  game_manager& m = entry_manager();
  // Both refusals come before any change, so a refused tap costs neither gold nor a place. Gold
  // equal to the price is enough.
  if (m.now_man_num >= m.max_man_num) {
    data_transform::global_tips("人口已达上限");
    return;
  }
  if (m.glod_coin < shown_price) {
    data_transform::global_tips(panel_tables().line(16));
    return;
  }
  m.add_glod_coin(-shown_price);
  ++m.now_man_num;
  m.refresh_now_man_num_text();
  // x is drawn before y in statements of their own; swapping them would give other positions from
  // the same random sequence. The soldier appears within 3 units of the origin on each axis.
  float x = world().random().range_float(-3, 3);
  float y = world().random().range_float(-3, 3);
  m.creat_creature(this_info.y, game_library::creature_team::player, {x, y}, this_info.x, true);
}

void summon_solider_button::start_dismiss_entry() {
  creature* c = solider_c.get();
  if (!c) {
    if (auto* img = arm_image.get()) img->tint = {1, 1, 1, 0};
    entry_text(solider_name, "");
    shown_price = 0;
    return;
  }
  if (auto* img = arm_image.get()) {
    if (c->arm_id >= 0 && static_cast<size_t>(c->arm_id) < all_arm_sprites.size())
      img->icon = all_arm_sprites[static_cast<size_t>(c->arm_id)];
  }
  entry_text(solider_name, c->creature_name);
  // Here shown_price is the weapon's full price, because dismiss applies the refund rules itself;
  // storing the refund would apply them twice. A creature without a weapon (negative id) counts as
  // 0.
  shown_price = c->arm_id >= 0 ? entry_weapon_price(c->arm_id) : 0;
  // The label assumes full health, but the payment uses hp_bili: for hero 1 a weapon of 100 shows
  // 70 and pays 35 at half health.
  entry_text(price_text, std::to_string(dismiss_refund(shown_price, select_hero, hero_level, 1)));
  if (auto* tap = owner().get_component<ui_button>()) tap->add_listener([this] { select_for_dismiss(); });
  if (owner().child_count() > 4)
    if (auto* confirm = owner().child(4)->get_component<ui_button>()) confirm->add_listener([this] { dismiss(); });
}

void summon_solider_button::select_for_dismiss() {
  // The hero in person is listed with the soldiers but is not sent away.
  if (const creature* c = solider_c.get(); c && world().as<hero>(*c)) return;
  // Closes the confirm of every entry, this one included, so that only one is open at a time. Its
  // own must therefore be opened after the loop.
  if (game_object* holder = owner().parent())
    for (game_object* entry : holder->children())
      if (entry->child_count() > 4) entry->child(4)->set_active(false);
  if (owner().child_count() > 4) owner().child(4)->set_active(true);
}

void summon_solider_button::dismiss() {
  creature* c = solider_c.get();
  // The soldier may have gone between the opening of the confirm and the tap on it; then nothing
  // is paid or counted.
  if (!c) return;
  game_manager& m = entry_manager();
  m.add_glod_coin(dismiss_refund(shown_price, select_hero, hero_level, hp_bili));
  // Only soldiers that took a population place give one back.
  const auto* soldier = world().as<player>(*c);
  if (soldier && soldier->remove_maxmannum) --m.now_man_num;
  if (soldier) take_back_shared_bonus(*c, m, m.player_zengyi);
  // A summoner sent away takes its units with it, as its death would.
  summon_arm::destroy_summons_of(*c);
  m.refresh_now_man_num_text();
  // The list entry goes before the object is destroyed, so the manager's list keeps no reference
  // to a dismissed soldier. The loop stops at once because erase shifts the later entries.
  for (size_t i = 0; i < m.players.size(); ++i)
    if (m.players[i].get() == c) {
      m.players.erase(m.players.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  world().destroy(c->owner());
  m.is_return = true;
  m.summon_return_solider_button_click();
}

void summon_solider_button::update() {
  if (type_id != 0) return;
  creature* c = solider_c.get();
  // An entry whose creature is gone stays in the panel with its health text blank.
  if (!c) {
    entry_text(hp_text, "");
    return;
  }
  // At 0 health the entry removes itself, and returning here keeps a ratio of 0 or less out of
  // hp_bili.
  if (c->hp <= 0) {
    world().destroy(owner());
    return;
  }
  // Refreshed each frame for dismiss: 15 of 60 health gives 0.25, and the refund shrinks by the
  // same factor.
  hp_bili = c->hp / c->final_maxhp();
  entry_text(hp_text, entry_one_decimal(c->hp) + "/" + entry_one_decimal(c->final_maxhp()));
}

void summon_solider_button::reflect(reflector& r) {
  r.field("type_id", type_id, {0, 1});
  r.field("backgrounds", backgrounds);
  r.field("all_arm_sprites", all_arm_sprites);
  r.field("solider_name", solider_name);
  r.field("price_text", price_text);
  r.field("hp_text", hp_text);
  r.field("price_p", price_p);
  r.field("arm_image", arm_image);
  r.field("return_button", return_button);
  r.field("this_info", this_info);
  r.field("solider_c", solider_c);
  r.field("select_hero", select_hero, {0, 3});
  r.field("hero_level", hero_level, {0, 100});
  r.field("hp_bili", hp_bili);
  r.field("shown_price", shown_price);
}
