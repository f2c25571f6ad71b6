/*
 * Shows the saved run history as rows of text widgets, for survival runs or for defense battles.
 * Opening the tab, turning a page, switching the mode and changing the language all end in
 * refresh, which loads the file again, rebuilds runs_ and refills both boxes. Page, mode and runs_
 * are the shared state: refresh settles the mode first, then runs_, then clamps the page, because
 * page_count depends on runs_ and fill picks its columns by mode. The name tables are read once
 * per refresh and handed down to the rows, where a name that cannot be found gives way to its id.
 */
#include "shell/run_history_panel.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "data/defense_map_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/survivor_arm_data_textasset.hpp"
#include "data/survivor_player_data_textasset.hpp"
#include "data/table_files.hpp"
#include "data/table_lookup.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "save/game_settings.hpp"
#include "save/run_history.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"
#include "shell/widget_factory.hpp"

using namespace platform;

namespace {

// The language is looked up at the call, so a text already on screen stays in the old language
// until refresh builds it again.
std::string tr(const char* zh, const char* en) { return local_manager::pick(zh, en); }

// Column centres and widths across the 1700-pixel panel.
struct column {
  // x is the column's centre measured from the centre of the box, so a column reaches width / 2 to
  // each side of it.
  float x, width;
};
// The order and number of entries must match column_titles and cells, since fill pairs the three
// by index. The first column, centred on -705 and 270 wide, runs from -840 to -570.
constexpr std::array<column, 11> columns{{{-705, 270},
                                          {-515, 130},
                                          {-370, 170},
                                          {-200, 170},
                                          {-70, 90},
                                          {50, 150},
                                          {190, 120},
                                          {305, 100},
                                          {420, 120},
                                          {560, 150},
                                          {705, 130}}};

// A battle row's columns: date, map, hero, level, result, waves, kills, coins.
constexpr std::array<column, 8> battle_columns{
    {{-610, 300}, {-370, 180}, {-150, 260}, {50, 100}, {210, 160}, {370, 120}, {530, 140}, {690, 160}}};

// 7 gives "07" and 42 stays "42"; a number of three digits is not cut.
std::string pad2(int32_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Minutes and seconds without an hour part: 125 gives "02:05" and 3725 gives "62:05". A negative
// time counts as 0.
std::string minutes(int32_t s) {
  s = std::max(0, s);
  return pad2(s / 60) + ":" + pad2(s % 60);
}

// A survival table in the language shown; none when the file cannot be read.
std::optional<std::string> name_table(const char* zh_table, const char* en_table) {
  // The failure is swallowed here so that the tab still opens; table_name then falls back to ids.
  try {
    return game_library::table_files::survivor_table(local_manager::english() ? en_table : zh_table);
  } catch (const std::exception&) { return std::nullopt; }
}

// A name from a survival table; the id when the table has none.
template <class Record>
std::string table_name(const std::optional<std::string>& text, const char* zh_table, int32_t id) {
  if (!text) return std::to_string(id);
  // One bad id or record costs only its own name, not the whole list. The name given in zh_table
  // goes with the lookup even when the text came from the English table.
  try {
    return game_library::table_record<Record>(*text, id, zh_table).name;
  } catch (const std::exception&) { return std::to_string(id); }
}

}  // namespace

std::vector<std::string> run_history_panel::column_titles() {
  return {tr("日期", "Date"),  tr("地图", "Map"),    tr("角色", "Character"), tr("武器", "Weapon"),
          tr("难度", "Tier"),  tr("结果", "Result"), tr("时间", "Time"),      tr("等级", "Level"),
          tr("击杀", "Kills"), tr("得分", "Score"),  tr("金币", "Coins")};
}

// The survival tables fail one by one inside name_table, while the two defense tables share one
// try: when the hero table throws, the map table is not read either and both show ids.
run_history_panel::name_tables run_history_panel::read_name_tables() {
  name_tables t{name_table("player_data", "player_data_en"), name_table("arm_data", "arm_data_en"), {}, {}};
  try {
    t.heroes = game_library::table_files::defense_table(local_manager::english() ? 1 : 0, "hero");
    t.maps = game_library::table_files::ours_table("defense_maps");
  } catch (const std::exception&) {}
  return t;
}

std::vector<std::string> run_history_panel::battle_column_titles() {
  return {tr("日期", "Date"),   tr("地图", "Map"),   tr("英雄", "Hero"),  tr("等级", "Level"),
          tr("结果", "Result"), tr("波次", "Waves"), tr("击杀", "Kills"), tr("金币", "Coins")};
}

std::vector<std::string> run_history_panel::battle_cells(const run_history_entry& e, const name_tables& names) {
  // Keeps characters 0 to 9 and 11 to 15 and puts a space for the one between:
  // "YYYY-MM-DDThh:mm:ss" becomes "YYYY-MM-DD hh:mm". A text under 16 characters is shown as it
  // stands, which also keeps substr within its range.
  std::string date = e.date.size() >= 16 ? e.date.substr(0, 10) + " " + e.date.substr(11, 5) : e.date;
  // The id is set first and replaced only when the lookup succeeds, so an exception leaves a
  // usable cell.
  std::string map = std::to_string(e.map);
  if (names.maps) try {
      map = game_library::table_record<game_library::defense_map_textasset>(*names.maps, e.map, "defense_maps")
                .shown_name(local_manager::english());
    } catch (const std::exception&) {}
  std::string hero = std::to_string(e.hero);
  if (names.heroes) try {
      // The hero id is used as a position in the list; the range test keeps a negative or too
      // large id from the file out of the index.
      const auto list = game_library::hero_textasset::get_hero_list(*names.heroes);
      if (e.hero >= 0 && static_cast<size_t>(e.hero) < list.size()) hero = list[static_cast<size_t>(e.hero)].name;
    } catch (const std::exception&) {}
  // A result that is none of the three words, an unknown one included, reads as a defeat.
  const std::string result = e.result == "victory"   ? tr("胜利", "Victory")
                             : e.result == "retreat" ? tr("撤退", "Retreat")
                             : e.result == "left"    ? tr("离开", "Left")
                                                     : tr("失败", "Defeat");
  // Same order as battle_column_titles and battle_columns; the result has to stay at index 4,
  // which fill tints.
  return {date,
          map,
          hero,
          std::to_string(e.level),
          result,
          std::to_string(e.waves),
          std::to_string(e.kills),
          std::to_string(e.coins)};
}

std::vector<std::string> run_history_panel::cells(const run_history_entry& e, const name_tables& names) {
  std::string date = e.date.size() >= 16 ? e.date.substr(0, 10) + " " + e.date.substr(11, 5) : e.date;
  // Survival maps 0 and 1 have their names here in the code; another number is shown as such.
  const std::string map = e.map == 0   ? tr("森林", "Forest")
                          : e.map == 1 ? tr("暗夜", "Dark Night")
                                       : std::to_string(e.map);
  const bool won = e.result == "victory";
  // Same order as column_titles and columns, with the result at index 5 for the tint in fill. A
  // result other than "victory" or "abandoned" reads as a defeat.
  return {date,
          map,
          table_name<game_library::survivor_player_data_textasset>(names.characters, "player_data", e.character),
          table_name<game_library::survivor_arm_data_textasset>(names.weapons, "arm_data", e.weapon),
          std::to_string(e.difficulty),
          won                       ? tr("胜利", "Victory")
          : e.result == "abandoned" ? tr("放弃", "Left")
                                    : tr("失败", "Defeat"),
          minutes(e.time),
          std::to_string(e.level),
          std::to_string(e.kills),
          std::to_string(e.score),
          std::to_string(e.coins)};
}

// Wired when first shown, so a click in the frame the tab opens already turns the page.
void run_history_panel::wire() {
  // on_enable comes here at each showing; without this test the listeners would pile up and one
  // click would turn several pages.
  if (wired_) return;
  wired_ = true;
  // The listeners hold this reference and test it at the click instead of capturing a bare this,
  // so a click that finds no panel does nothing.
  object_ref<run_history_panel> self(this);
  if (auto* b = previous_button.get())
    b->add_listener([self] {
      if (auto* p = self.get()) p->turn_page(-1);
    });
  if (auto* b = next_button.get())
    b->add_listener([self] {
      if (auto* p = self.get()) p->turn_page(1);
    });
  if (auto* b = mode_button.get())
    b->add_listener([self] {
      if (auto* p = self.get()) p->switch_mode();
    });
}

void run_history_panel::switch_mode() {
  // A value other than 0 goes back to 0. The page restarts because the two modes have lists of
  // different lengths, and refresh may still put the mode back to 0 when battles are not offered.
  mode = mode == 0 ? 1 : 0;
  page = 0;
  refresh();
}

void run_history_panel::on_enable() {
  // Wiring comes before the fill, and each showing starts again at the newest entries.
  wire();
  page = 0;
  refresh();
}

void run_history_panel::update() {
  // Compares on each frame but rebuilds once per language change, because refresh stores the
  // language it built with. Without that store the file would be loaded every frame.
  if (built_english_ != local_manager::english()) refresh();
}

int32_t run_history_panel::page_count() const {
  // Division rounded up, with at least one page: 12 runs give 17 / 6 = 2, 13 give 18 / 6 = 3, and
  // none give 5 / 6 = 0, raised to 1 so that clamping the page has a valid range.
  return std::max<int32_t>(1, (static_cast<int32_t>(runs_.size()) + rows_per_page - 1) / rows_per_page);
}

void run_history_panel::turn_page(int32_t by) {
  // A step past either end stays on the end page. The limit comes from the runs_ of the last
  // refresh; the refresh below clamps again against the newly loaded file.
  page = std::clamp(page + by, 0, page_count() - 1);
  refresh();
}

void run_history_panel::refresh() {
  // Stored before the loading and filling, so that update does not start another refresh for the
  // same language.
  built_english_ = local_manager::english();
  run_history h = run_history::load();
  // Only the file name of the kept copy goes into the tip, not its folder.
  if (!h.kept_aside.empty())
    data_transform::global_tips(tr("战绩记录已损坏，已另存为 ", "The run history was damaged and is kept as ") +
                                h.kept_aside.filename().string());
  // Battles have a switch of their own once the defense entries are open or a battle was fought.
  const bool any_battle = !h.of_mode(run_history_entry::defense_mode).empty();
  const bool switchable = any_battle || game_settings::defense_is_open();
  if (auto* b = mode_button.get()) b->owner().set_active(switchable);
  // Must come before the mode is read below and in fill: a panel left on battles falls back to
  // survival runs when the switch is hidden.
  if (!switchable) mode = 0;
  const bool battles = mode == 1;
  const std::vector<run_history_entry> shown =
      h.of_mode(battles ? run_history_entry::defense_mode : run_history_entry::survival_mode);
  // Copied in reverse so that index 0 is the newest entry and page 0 starts there.
  runs_.assign(shown.rbegin(), shown.rend());
  // The new list can be shorter than the one the page was chosen from, so the page is clamped
  // again once runs_ is in place.
  page = std::clamp(page, 0, page_count() - 1);
  const name_tables names = read_name_tables();
  const std::string none = battles ? tr("还没有战斗", "No battles yet") : tr("还没有战绩", "No runs yet");
  if (battles) fill_best_battles(best_rows.get(), h.best_battles(), names);
  else fill(best_rows.get(), h.best_runs(), names, none);
  // Both ends are capped at the size of the list. With 14 runs, page 2 starts at min(14, 12) = 12
  // and ends at min(14, 18) = 14, which gives two rows; an empty list gives an empty range.
  const auto from = runs_.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(runs_.size()),
                                                             static_cast<std::ptrdiff_t>(page) * rows_per_page);
  const auto to = runs_.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(runs_.size()),
                                                           static_cast<std::ptrdiff_t>(page + 1) * rows_per_page);
  fill(recent_rows.get(), std::vector<run_history_entry>(from, to), names, none);
  // The label names the mode being shown, not the one a click leads to.
  if (auto* b = mode_button.get())
    if (auto* t = b->owner().get_component_in_children<ui_text>(true))
      t->text = battles ? tr("防守模式", "Defense") : tr("生存模式", "Survival");
  if (auto* t = best_title.get()) t->text = battles ? tr("最佳战斗", "Best battles") : tr("最佳战绩", "Best runs");
  if (auto* t = recent_title.get())
    t->text = battles ? tr("最近战斗", "Recent battles") : tr("最近战绩", "Recent runs");
  if (auto* t = page_text.get()) t->text = std::to_string(page + 1) + " / " + std::to_string(page_count());
  if (auto* b = previous_button.get()) b->interactable = page > 0;
  // On the last of 3 pages the page is 2, and 3 < 3 turns the button off; a single page turns both
  // buttons off.
  if (auto* b = next_button.get()) b->interactable = page + 1 < page_count();
}

// Column titles, then one row per run; the box's top edge is the first line.
void run_history_panel::fill(game_object* box, const std::vector<run_history_entry>& rows, const name_tables& names,
                             const std::string& empty) {
  if (!box) return;
  // The old widgets go first, since each fill creates the same names again from "title_0" on.
  world().destroy_children(*box);
  engine& e = world();
  const bool battles = mode == 1;
  const std::vector<std::string> titles = battles ? battle_column_titles() : column_titles();
  const std::vector<column> cols = battles ? std::vector<column>(battle_columns.begin(), battle_columns.end())
                                           : std::vector<column>(columns.begin(), columns.end());
  // Index of the result among the columns, counted from 0; it has to follow any change in the
  // column order.
  const size_t result_column = battles ? 4 : 5;
  const color head{0.98f, 0.8f, 0.32f, 1};
  for (size_t c = 0; c < cols.size(); ++c)
    widget_factory::text(e, *box, "title_" + std::to_string(c), {cols[c].x, 0}, {cols[c].width, row_height}, titles[c],
                         26)
        .tint = head;
  // The message takes the line of the first row, under the titles, which are drawn for an empty
  // list too.
  if (rows.empty()) widget_factory::text(e, *box, "empty", {0, -row_height}, {800, row_height}, empty, 28);
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string> text = battles ? battle_cells(rows[r], names) : cells(rows[r], names);
    const float y = -row_height * static_cast<float>(r + 1);
    // The tint is chosen by the stored word and not by the translated cell, so it is the same in
    // both languages: green for a win, grey for a run broken off, red for the rest.
    const bool won = rows[r].result == "victory";
    const bool grey = rows[r].result == "abandoned" || rows[r].result == "left" || rows[r].result == "retreat";
    for (size_t c = 0; c < cols.size(); ++c) {
      auto& t = widget_factory::text(e, *box, std::to_string(r) + "_" + std::to_string(c), {cols[c].x, y},
                                     {cols[c].width, row_height}, text[c], 26);
      if (c == result_column)
        t.tint = won ? color{0.55f, 0.9f, 0.55f, 1} : grey ? color{0.7f, 0.7f, 0.7f, 1} : color{0.95f, 0.55f, 0.5f, 1};
    }
  }
}

// The best battles as a table: a row per battle map, a column per hero; a cell gives how the best
// battle there ended, its waves and its coins.
void run_history_panel::fill_best_battles(game_object* box, const std::vector<run_history_entry>& best,
                                          const name_tables& names) {
  if (!box) return;
  world().destroy_children(*box);
  engine& e = world();
  const color head{0.98f, 0.8f, 0.32f, 1};
  // The position in each list is the id that the battles refer to. When a table is absent or
  // fails, its list stays short and is filled up below.
  std::vector<std::string> heroes, maps;
  try {
    if (names.heroes)
      for (const auto& h : game_library::hero_textasset::get_hero_list(*names.heroes)) heroes.push_back(h.name);
    if (names.maps)
      for (const auto& m : game_library::parse_table<game_library::defense_map_textasset>(*names.maps, "defense_maps"))
        maps.push_back(m.shown_name(local_manager::english()));
  } catch (const std::exception&) {}
  // Lengthens both lists until each battle has a row and a column, with the number as the name:
  // two known maps and a battle on map 4 add "2", "3" and "4". A negative id counts as 0 here and
  // matches no cell later.
  for (const auto& b : best) {
    while (maps.size() <= static_cast<size_t>(std::max(0, b.map))) maps.push_back(std::to_string(maps.size()));
    while (heroes.size() <= static_cast<size_t>(std::max(0, b.hero))) heroes.push_back(std::to_string(heroes.size()));
  }
  // Hero columns are centred on -360, -30, 300 and so on; at 320 wide and 330 apart they leave 10
  // pixels between them.
  constexpr float map_x = -680, first_hero_x = -360, hero_step = 330;
  widget_factory::text(e, *box, "title_0", {map_x, 0}, {260, row_height}, tr("地图", "Map"), 26).tint = head;
  for (size_t h = 0; h < heroes.size(); ++h)
    widget_factory::text(e, *box, "title_" + std::to_string(h + 1),
                         {first_hero_x + hero_step * static_cast<float>(h), 0}, {320, row_height}, heroes[h], 26)
        .tint = head;
  for (size_t m = 0; m < maps.size(); ++m) {
    const float y = -row_height * static_cast<float>(m + 1);
    widget_factory::text(e, *box, std::to_string(m) + "_0", {map_x, y}, {260, row_height}, maps[m], 26);
    for (size_t h = 0; h < heroes.size(); ++h) {
      // The grey dash remains when no battle was fought with this hero on this map.
      std::string cell = "—";
      color tint{0.7f, 0.7f, 0.7f, 1};
      // There is no break, so if two entries fit the same cell the later one is shown.
      for (const auto& b : best)
        if (b.map == static_cast<int32_t>(m) && b.hero == static_cast<int32_t>(h)) {
          const bool won = b.result == "victory";
          // A win reads "Victory · 120 coins"; another ending gives the waves instead of its name,
          // as in "7 waves · 120 coins".
          cell = (won ? tr("胜利", "Victory") : std::to_string(b.waves) + tr(" 波", " waves")) + " · " +
                 std::to_string(b.coins) + tr(" 金币", " coins");
          tint = won ? color{0.55f, 0.9f, 0.55f, 1} : color{0.9f, 0.9f, 0.9f, 1};
        }
      widget_factory::text(e, *box, std::to_string(m) + "_" + std::to_string(h + 1),
                           {first_hero_x + hero_step * static_cast<float>(h), y}, {320, row_height}, cell, 24)
          .tint = tint;
    }
  }
}

void run_history_panel::reflect(platform::reflector& r) {
  r.field("best_rows", best_rows);
  r.field("recent_rows", recent_rows);
  r.field("page_text", page_text);
  r.field("previous_button", previous_button);
  r.field("next_button", next_button);
  // Whatever value the page holds, the next refresh brings it back within the real pages.
  r.field("page", page, {0, 100});
  r.field("mode_button", mode_button);
  r.field("mode", mode, {0, 1});
  r.field("best_title", best_title);
  r.field("recent_title", recent_title);
  // Derived from runs_, so both numbers tell the state at the last refresh, not that of the file
  // now.
  r.shown("page_count", page_count());
  r.shown("runs", static_cast<int32_t>(runs_.size()));
}
