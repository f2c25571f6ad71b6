/*
 * Turns a battle report into the texts of a result panel and answers the panel's buttons. show()
 * stores a copy of the report and calls fill(), which rebuilds the title, the summary and the
 * three columns from it; update() calls fill() again after a language change. Listeners come from
 * wire(), which start() and show() both call, so either may run first. In the menu, start() also
 * takes the session's last battle, once, and supplies a play-again action if none was set. A name
 * that cannot be looked up is replaced by its id.
 */
#include "defense_ui/battle_result.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/defense_map_textasset.hpp"
#include "data/enemy_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/soldiers_deskill.hpp"
#include "data/solider_textasset.hpp"
#include "data/table_lookup.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"

using namespace platform;

namespace {

std::string tr(const std::string& zh, const std::string& en) { return local_manager::pick(zh, en); }

// A name from one of the battle's tables in the language shown; the id when there is none.
template <class Record>
std::string name_in(const std::string local_manager::*table, const char* table_name, int32_t id) {
  if (!local_manager::instance) return std::to_string(id);
  try {
    // The member pointer picks which of the manager's tables is read. A lookup that throws ends in
    // the catch below, so one bad row costs a name and not the whole panel.
    return game_library::table_record<Record>(local_manager::instance->*table, id, table_name).name;
  } catch (const std::exception&) { return std::to_string(id); }
}

std::string map_name(int32_t id) {
  try {
    return game_library::defense_map_textasset::row(game_library::defense_map_textasset::load(), id)
        .shown_name(local_manager::english());
  } catch (const std::exception&) { return std::to_string(id); }
}

std::string hero_name(int32_t id) {
  if (!local_manager::instance) return std::to_string(id);
  try {
    const auto heroes = game_library::hero_textasset::get_hero_list(local_manager::instance->hero_text_asset);
    // The hero id is a position in the list. The sign is tested before the cast, because a
    // negative id would turn into a huge unsigned index.
    if (id >= 0 && static_cast<size_t>(id) < heroes.size()) return heroes[static_cast<size_t>(id)].name;
  } catch (const std::exception&) {}
  return std::to_string(id);
}

// Whole numbers with thousands apart: 12345 -> "12,345".
std::string whole(double v) {
  // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3. The
  // sign is split off so that the grouping below counts digits only.
  const long long n = std::llround(v);
  const std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out = n < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in 12345 that is at
    // i = 2, with three left. The test i > 0 keeps 123 from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The largest entries first (the lower id of equal ones).
template <class V>
std::vector<std::pair<int32_t, V>> largest(const std::map<int32_t, V>& m) {
  std::vector<std::pair<int32_t, V>> v(m.begin(), m.end());
  // The map hands out its ids in ascending order and a stable sort keeps that order among equals:
  // {1: 5, 2: 9, 3: 5} becomes 2, 1, 3. A plain sort would not promise this.
  std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return v;
}

// The text with empty lines after it up to `lines` in all: a column's first line stays at its top.
std::string padded(std::string s, int32_t lines) {
  // Counting starts at 1 because a text without a line break is already one line. A text that has
  // `lines` lines or more comes back unchanged.
  int32_t n = 1;
  for (char c : s) n += c == '\n' ? 1 : 0;
  for (; n < lines; ++n) s += '\n';
  return s;
}

}  // namespace

std::string battle_result::title_of(const std::string& result, bool freeplay) {
  // Must be tested before the plain victory below, which would match as well and hide the
  // different wording.
  if (result == "victory" && freeplay) return tr("胜利！（继续的波次已结束）", "Victory! (the extra waves are over)");
  if (result == "victory") return tr("胜利！", "Victory!");
  if (result == "defeat") return tr("战败", "Defeat");
  if (result == "retreat") return tr("撤退", "Retreat");
  if (result == "left") return tr("离开战斗", "Battle left");
  // A result word not listed above is shown as it stands.
  return result;
}

std::string battle_result::summary() const {
  std::string s = map_name(report.map) + " · " + hero_name(report.hero) + tr(" 等级 ", " level ") +
                  std::to_string(report.hero_level) + "\n" + tr("清除波次 ", "Waves cleared ") +
                  std::to_string(report.waves_cleared) + tr(" · 获得金币 ", " · gold earned ") +
                  whole(report.gold_earned) + tr(" · 入账金币 ", " · coins credited ") + whole(report.coins_credited);
  // A negative opened_map means that no map was opened; map 0 is a real id and gets its line.
  if (report.opened_map >= 0) s += "\n" + tr("新地图已解锁：", "New map open: ") + map_name(report.opened_map);
  return s;
}

std::string battle_result::kills() const {
  std::string s = "<color=#f5cc52>" + tr("击杀", "Slain") + "</color>";
  const auto rows = largest(report.kills_by_kind);
  if (rows.empty()) s += "\n" + tr("无", "none");
  int32_t rest = 0, lines = 0;
  for (const auto& [kind, n] : rows) {
    // Rows past max_lines are added up instead of listed. With nine kinds, the last two having 2
    // and 1 kills, seven are named and the closing line says 3.
    if (++lines > max_lines) {
      rest += n;
      continue;
    }
    s += '\n';
    s += name_in<game_library::enemy_textasset>(&local_manager::enemys_data_textasset, "enemys_data", kind);
    s += " ×" + std::to_string(n);
  }
  if (rest > 0) s += "\n" + tr("其他 ×", "others ×") + std::to_string(rest);
  return s;
}

std::string battle_result::damage() const {
  std::string s = "<color=#f5cc52>" + tr("伤害", "Damage") + "</color>";
  const auto rows = largest(report.damage_by_soldier);
  if (rows.empty()) s += "\n" + tr("无", "none");
  int32_t lines = 0;
  // Kept as a double so that the sum is rounded once, in whole(): two hidden rows of 0.4 make 0.8
  // and show as 1, not as 0.
  double rest = 0;
  for (const auto& [kind, d] : rows) {
    if (++lines > max_lines) {
      rest += d;
      continue;
    }
    // Damage by the hero is stored under a negative key, which has no row in the soldier table.
    const std::string who = kind < 0 ? tr("英雄", "Hero")
                                     : name_in<game_library::solider_textasset>(&local_manager::soldiers_data_textasset,
                                                                                "soldiers_data", kind);
    s += '\n';
    s += who + "  " + whole(d);
  }
  if (rest > 0) s += "\n" + tr("其他  ", "others  ") + whole(rest);
  return s;
}

std::string battle_result::talents() const {
  std::string s = "<color=#f5cc52>" + tr("天赋", "Talents") + "</color>";
  if (report.talents.empty()) s += "\n" + tr("无", "none");
  // Each talent once, with how often it was taken, in the order first taken.
  std::vector<std::pair<int32_t, int32_t>> counted;
  for (int32_t id : report.talents) {
    // A linear search keeps the order of first picks, which a map would sort away: 5, 3, 5 gives 5
    // twice, then 3 once.
    auto it = std::find_if(counted.begin(), counted.end(), [id](const auto& c) { return c.first == id; });
    if (it == counted.end()) counted.emplace_back(id, 1);
    else ++it->second;
  }
  int32_t lines = 0;
  for (const auto& [id, n] : counted) {
    if (++lines > max_lines) {
      s += "\n…";
      break;
    }
    s += '\n';
    s += name_in<game_library::soldiers_deskill>(&local_manager::soldiers_deskill_textasset, "soldiers_deskill", id);
    if (n > 1) s += " ×" + std::to_string(n);
  }
  return s;
}

void battle_result::wire() {
  // Without this guard the second call would add the listeners again and one click would run
  // on_again twice.
  if (wired_) return;
  wired_ = true;
  // The listeners hold a reference they resolve at each click, not `this`, and do nothing when it
  // resolves to null.
  object_ref<battle_result> self(this);
  if (auto* b = again_button.get())
    b->add_listener([self] {
      // on_again is read at the click, so it may be set after wiring, as start() does.
      if (auto* p = self.get(); p && p->on_again) p->on_again();
    });
  if (auto* b = continue_button.get())
    b->add_listener([self] {
      auto* p = self.get();
      if (!p) return;
      // Hides first, so that anything on_continue shows is not switched off again afterwards.
      p->hide();
      if (p->on_continue) p->on_continue();
    });
  // In the menu the panel's own button closes it; in the battle it is the back-to-menu button.
  if (in_menu)
    if (auto* b = menu_button.get())
      b->add_listener([self] {
        if (auto* p = self.get()) p->hide();
      });
}

void battle_result::start() {
  wire();
  if (!in_menu) return;
  data_transform* d = data_transform::find();
  if (!d || !d->show_last_battle) return;
  d->show_last_battle = false;  // once: the menu shown again later has nothing new to say
  const battle_report r = d->last_battle;
  if (!on_again) {
    object_ref<battle_result> self(this);
    // Only the map id is captured; its scene is looked up at the click, and a failure there
    // becomes a tip on the screen.
    on_again = [self, map = r.map] {
      auto* p = self.get();
      if (!p) return;
      try {
        p->world().load_scene(
            game_library::defense_map_textasset::row(game_library::defense_map_textasset::load(), map).scene);
      } catch (const std::exception& e) { data_transform::global_tips(e.what()); }
    };
  }
  // A battle that was already left has no waves to go on with, so the continue button stays off.
  show(r, false);
}

void battle_result::update() {
  if (shown() && shown_english_ != local_manager::english()) fill();
}

void battle_result::show(const battle_report& r, bool can_continue) {
  // show() may come before start(), so the buttons are wired here too.
  wire();
  report = r;
  if (auto* b = continue_button.get()) b->owner().set_active(can_continue);
  if (auto* b = menu_button.get()) b->owner().set_active(true);
  if (auto* p = result_plane.get()) p->set_active(true);
  fill();
}

void battle_result::fill() {
  // Remembers the language the texts are made in; update() compares against it and refills only on
  // a difference.
  shown_english_ = local_manager::english();
  if (auto* t = title_text.get()) t->text = title_of(report.result, report.freeplay);
  if (auto* t = summary_text.get()) t->text = summary();
  if (auto* t = kills_text.get()) t->text = padded(kills(), max_lines + 1);
  if (auto* t = damage_text.get()) t->text = padded(damage(), max_lines + 1);
  if (auto* t = talents_text.get()) t->text = padded(talents(), max_lines + 1);
}

void battle_result::hide() {
  if (auto* p = result_plane.get()) p->set_active(false);
  // In the battle the button is the back-to-menu button: hidden again while the waves go on.
  if (auto* b = menu_button.get()) b->owner().set_active(false);
  if (auto* b = continue_button.get()) b->owner().set_active(false);
}

bool battle_result::shown() const { return result_plane && result_plane->active_self(); }

// wired_ and shown_english_ are not listed: wire() and fill() set them while running.
void battle_result::reflect(reflector& r) {
  r.field("result_plane", result_plane);
  r.field("title_text", title_text);
  r.field("summary_text", summary_text);
  r.field("kills_text", kills_text);
  r.field("damage_text", damage_text);
  r.field("talents_text", talents_text);
  r.field("menu_button", menu_button);
  r.field("again_button", again_button);
  r.field("continue_button", continue_button);
  r.field("in_menu", in_menu);
  r.field("report", report);
  r.field("on_again", on_again);
  r.field("on_continue", on_continue);
  r.shown("shown", shown());
}
