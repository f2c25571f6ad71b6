// The preparation screen's progression: a hero's next level bought with coins, and the battle map.
#include <cmath>
#include <stdexcept>
#include <string>

#include "data/defense_map_textasset.hpp"
#include "data/hero_strength_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/hero_upgrade_textasset.hpp"
#include "data/table_lookup.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "save/defense_progress.hpp"
#include "save/game_settings.hpp"
#include "save/player_data.hpp"
#include "save/save_error.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"
#include "shell/zhanbei_UI.hpp"

using namespace platform;
using game_library::defense_map_textasset;
using game_library::hero_textasset;
using game_library::hero_upgrade_textasset;

namespace {

// Throws rather than returning an empty list when there is no localization manager, since the hero
// table is read from its text asset. The list comes back by value, so a caller keeps it in a local
// for as long as it holds a reference to one of its rows.
std::vector<hero_textasset> heroes_shown() {
  if (!local_manager::instance) throw std::runtime_error("the preparation screen needs the localization manager");
  return hero_textasset::get_hero_list(local_manager::instance->hero_text_asset);
}

// Replaces only the first "{0}"; a text without one comes back unchanged.
std::string with_number(std::string s, int32_t n) {
  if (size_t at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, std::to_string(n));
  return s;
}

// Null when there are too few children or the child holds no text, so callers test the result
// before writing to it.
ui_text* text_child(game_object& o, int32_t i) {
  return i < o.child_count() ? o.child(i)->get_component_in_children<ui_text>() : nullptr;
}

// A named child of a map button; the builder makes them all.
game_object& part(game_object& button, const char* name) {
  game_object* o = button.find_child(name);
  if (!o) throw std::runtime_error(std::string("a map button has no '") + name + "'");
  return *o;
}

// "通关 原野 后解锁": what opens map `id` (a victory on the one before it).
std::string opens_with(const std::vector<defense_map_textasset>& maps, int32_t id) {
  // Map 2 is opened by maps[1]. Map 0 has nothing before it and yields "?", as does an id more
  // than one past the end of the table.
  const std::string before = id > 0 && id - 1 < static_cast<int32_t>(maps.size())
                                 ? maps[static_cast<size_t>(id - 1)].shown_name(local_manager::english())
                                 : std::string("?");
  return local_manager::pick("通关 " + before + " 后解锁", "Win on " + before + " to unlock");
}

// The record as the screen shows it; a fresh one when the data folder cannot give it.
player_data shown_record() {
  // For display and for checking whether a map is open. upgrade_hero loads its own record instead,
  // so the fresh one made here on a failure is never saved over the player's progress.
  try {
    return player_data::load();
  } catch (const save_error& e) {
    log::error(e.what());
    return player_data{};
  }
}

// Rounds because the gains are float differences: 1.15f - 1.0f times 100 lands just under 15,
// which a plain cast would show as 14%.
std::string percent(float f) { return std::to_string(static_cast<int>(std::lround(f * 100))) + "%"; }

}  // namespace

std::string zhanbei_UI::level_gain(const game_library::hero_strength_textasset::at_level& from,
                                   const game_library::hero_strength_textasset::at_level& to) {
  std::string s;
  // The separator goes in front of every part except the first, so any subset of the stats below
  // joins cleanly.
  auto add = [&s](const std::string& part) { s += (s.empty() ? "" : local_manager::pick("，", ", ")) + part; };
  if (to.base_hp > from.base_hp)
    add(local_manager::pick("基地生命 +", "base HP +") + percent(to.base_hp - from.base_hp));
  if (to.hp > from.hp) add(local_manager::pick("全军生命 +", "army HP +") + percent(to.hp - from.hp));
  if (to.attack > from.attack) add(local_manager::pick("全军攻击 +", "attack +") + percent(to.attack - from.attack));
  if (to.population > from.population)
    add(local_manager::pick("人口 +", "population +") + std::to_string(to.population - from.population));
  return s;
}

// The one condition behind both the upgrade panel and the map row, so they can't disagree about
// the mode.
bool zhanbei_UI::progress_shown() const { return now_type == hero_mode && game_settings::defense_is_open(); }

// Level 3 marks items 0 to 2; level 0 clears every mark, which show_upgrade uses when it hides the
// panel. Items without a second child have no marker and are skipped.
void zhanbei_UI::mark_reached_levels(int32_t level) {
  game_object* ups = update_transform.get();
  if (!ups) return;
  // Item i is level i + 1 (level 0 is not listed): reached levels carry the in-use mark.
  for (int32_t i = 0; i < ups->child_count(); ++i)
    if (ups->child(i)->child_count() > 1) ups->child(i)->child(1)->set_active(i + 1 <= level);
}

// Redraws the upgrade panel from the saved record. The panel is hidden for a negative id, outside
// hero mode, while the defense is closed, and for a locked hero, which is one with no entry in
// hero_level.
void zhanbei_UI::show_upgrade(int32_t id) {
  // Cleared first, so a hidden panel or a hero at the top level leaves a price of 0.
  upgrade_price = 0;
  game_object* plane = upgrade_plane.get();
  const player_data p = shown_record();
  const auto level = p.hero_level.find(id);
  const bool shown = id >= 0 && progress_shown() && level != p.hero_level.end();
  if (plane) plane->set_active(shown);
  mark_reached_levels(shown ? level->second : 0);
  // Past this point the iterator is known to point at an entry, so reading level->second is valid.
  if (!shown) return;
  const std::vector<hero_textasset> heroes = heroes_shown();
  game_library::check_table_row(id, heroes.size(), "hero");
  const hero_textasset& h = heroes[static_cast<size_t>(id)];
  const int32_t now = level->second;
  const int32_t top = defense_progress::top_level(h);
  std::string head = local_manager::pick("等级 ", "Level ") + std::to_string(now) + " / " + std::to_string(top);
  std::string text;
  std::string button_label;
  if (now >= top) {
    head += local_manager::pick(" · 已满级", " · max level");
    button_label = local_manager::pick(top_label, top_label_en);
  } else {
    // The name and text lists are indexed by level, with entry 0 for level 0: a hero at level 2
    // shows entry 3. A list that is too short gives an empty text.
    const auto next = static_cast<size_t>(now + 1);
    const std::string title = next < h.update_item_name.size() ? h.update_item_name[next] : std::string();
    head += local_manager::pick(" · 下一级：", " · next: ") + title;
    text = next < h.update_item.size() ? h.update_item[next] : std::string();
    upgrade_price = hero_upgrade_textasset::price_of(hero_upgrade_textasset::load(), now + 1);
    const auto strength = game_library::hero_strength_textasset::row(game_library::hero_strength_textasset::load(), id);
    const std::string gain = level_gain(strength.at(now), strength.at(now + 1));
    if (!gain.empty()) text += "\n<color=#9fd8a0>" + gain + "</color>";
    button_label = with_number(local_manager::pick(buy_label, buy_label_en), upgrade_price);
  }
  if (ui_text* t = upgrade_text.get()) t->text = "<color=#f5cc52>" + head + "</color>\n" + text;
  if (ui_button* b = upgrade_button.get()) {
    // Only the top level disables the button. With too few coins it stays clickable, and
    // upgrade_hero answers with a notice.
    b->interactable = now < top;
    if (ui_text* t = text_child(b->owner(), 0)) t->text = button_label;
  }
}

// Buys one level: check the level, check the coins, save, then announce and redraw. It looks the
// price up again instead of relying on the upgrade_price left by the last redraw.
void zhanbei_UI::upgrade_hero(int32_t id) {
  const std::vector<hero_textasset> heroes = heroes_shown();
  game_library::check_table_row(id, heroes.size(), "hero");
  const hero_textasset& h = heroes[static_cast<size_t>(id)];
  player_data p = player_data::load();
  auto level = p.hero_level.find(id);
  if (level == p.hero_level.end()) return;  // a locked hero is unlocked first, with fragments
  const int32_t top = defense_progress::top_level(h);
  if (level->second >= top) {
    data_transform::global_tips(local_manager::pick(top_label, top_label_en));
    return;
  }
  const int32_t next = level->second + 1;
  const int32_t price = hero_upgrade_textasset::price_of(hero_upgrade_textasset::load(), next);
  // Having exactly the price is enough: 100 coins buy a level costing 100 and leave 0.
  if (p.glod_coin < price) {
    data_transform::global_tips(local_manager::pick(too_few_coins_notice, too_few_coins_notice_en));
    return;
  }
  // Coins and level change together in the local record and go out in a single save. If that save
  // throws, the local record is dropped and neither the success message nor the redraw happens.
  p.glod_coin -= price;
  level->second = next;
  try {
    player_data::save(p);
  } catch (const save_error& e) {
    data_transform::global_tips(data_transform::save_failure_notice(e));
    return;
  }
  const std::string title =
      static_cast<size_t>(next) < h.update_item_name.size() ? h.update_item_name[static_cast<size_t>(next)] : "";
  data_transform::global_tips(local_manager::pick(h.name + " 升到 " + std::to_string(next) + " 级：" + title,
                                                  h.name + " reached level " + std::to_string(next) + ": " + title));
  show_upgrade(id);
}

// Refreshes the map row, and on its first call wires the buttons, even if the row is then hidden.
void zhanbei_UI::show_maps() {
  // select_map calls this method again, so without the flag listeners would pile up and one click
  // would buy several levels.
  if (!maps_wired_) {
    // Wired once: the menu adds actions of its own to these buttons (the coin count after an upgrade).
    maps_wired_ = true;
    object_ref<zhanbei_UI> self(this);
    if (ui_button* b = upgrade_button.get())
      b->add_listener([self] {
        // The hero is read at click time, so this single listener serves whichever hero is
        // selected; a negative shown_hero means none.
        if (auto* s = self.get(); s && s->shown_hero >= 0) s->upgrade_hero(s->shown_hero);
      });
    for (size_t i = 0; i < map_buttons.size(); ++i)
      if (ui_button* b = map_buttons[i].get())
        b->add_listener([self, i] {
          if (auto* s = self.get()) s->select_map(static_cast<int32_t>(i));
        });
  }
  game_object* row = map_row.get();
  const bool shown = progress_shown();
  if (row) row->set_active(shown);
  if (!shown) return;
  const std::vector<defense_map_textasset> maps = defense_map_textasset::load();
  const player_data p = shown_record();
  const int32_t chosen = defense_progress::chosen_map(p, static_cast<int32_t>(maps.size()));
  for (size_t i = 0; i < map_buttons.size(); ++i) {
    ui_button* b = map_buttons[i].get();
    if (!b) continue;
    game_object& o = b->owner();
    const auto id = static_cast<int32_t>(i);
    // A button's index is its map id. With 4 buttons and 3 maps, button 3 is switched off and its
    // parts are left untouched.
    const bool exists = i < maps.size();
    o.set_active(exists);
    if (!exists) continue;
    part(o, "chosen").set_active(id == chosen);
    const bool locked = !defense_progress::map_open(p, id);
    game_object& lock = part(o, "lock");
    lock.set_active(locked);
    if (ui_text* t = lock.get_component_in_children<ui_text>(true)) t->text = locked ? opens_with(maps, id) : "";
    if (ui_text* t = part(o, "label").get_component<ui_text>()) t->text = maps[i].shown_name(local_manager::english());
  }
}

// Ids outside the table are ignored silently, while a locked map gets a notice naming the map to
// win first.
void zhanbei_UI::select_map(int32_t id) {
  const std::vector<defense_map_textasset> maps = defense_map_textasset::load();
  if (id < 0 || id >= static_cast<int32_t>(maps.size())) return;
  if (!defense_progress::map_open(shown_record(), id)) {
    data_transform::global_tips(local_manager::pick("该地图未解锁：", "This map is locked: ") + opens_with(maps, id));
    return;
  }
  // The whole settings record is loaded and one field changed, so the other settings are written
  // back as they were. A failed save shows a notice and still goes on to the redraw.
  game_settings s = game_settings::load();
  s.defense_map = id;
  try {
    game_settings::save(s);
  } catch (const save_error& e) { data_transform::global_tips(data_transform::save_failure_notice(e)); }
  show_maps();
}
