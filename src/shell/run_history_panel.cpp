/*
 * Shows the saved runs as two tables of text widgets: the best runs and one page of the recent
 * ones. Being enabled wires the page buttons, returns to page 0 and calls refresh, which loads the
 * file, keeps the runs in runs_ and has fill rebuild both boxes. Page turns and a change of
 * language go through the same refresh, so they read the file again too. The columns table,
 * column_titles and cells share one column order and must change together.
 */
#include "shell/run_history_panel.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "data/survivor_arm_data_textasset.hpp"
#include "data/survivor_player_data_textasset.hpp"
#include "data/table_files.hpp"
#include "data/table_lookup.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "save/run_history.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"
#include "shell/widget_factory.hpp"

using namespace platform;

namespace {

std::string tr(const char* zh, const char* en) { return local_manager::pick(zh, en); }

// Column centres and widths across the 1700-pixel panel.
struct column {
  float x, width;
};
// Offsets from the box's middle: the first column spans -705 ± 135, so -840 to -570, and the last
// one ends at 705 + 65 = 770. fill uses one index for this table, the titles and the cells.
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

// 5 gives "05", while 123 stays "123".
std::string pad2(int32_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Seconds as minutes and seconds: 125 gives "02:05". Negative input counts as 0, and there is no
// hour part, so 3725 gives "62:05".
std::string minutes(int32_t s) {
  s = std::max(0, s);
  return pad2(s / 60) + ":" + pad2(s % 60);
}

// A survival table in the language shown; none when the file cannot be read.
std::optional<std::string> name_table(const char* zh_table, const char* en_table) {
  try {
    return game_library::table_files::survivor_table(local_manager::english() ? en_table : zh_table);
  } catch (const std::exception&) { return std::nullopt; }
}

// A name from a survival table; the id when the table has none.
template <class Record>
std::string table_name(const std::optional<std::string>& text, const char* zh_table, int32_t id) {
  if (!text) return std::to_string(id);
  // A failed lookup ends as the id, so one bad record costs a name and not the whole table.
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

run_history_panel::name_tables run_history_panel::read_name_tables() {
  return {name_table("player_data", "player_data_en"), name_table("arm_data", "arm_data_en")};
}

std::vector<std::string> run_history_panel::cells(const run_history_entry& e, const name_tables& names) {
  // Cuts by position: "yyyy-mm-ddThh:mm:ss" becomes "yyyy-mm-dd hh:mm", with the character at
  // index 10 replaced by a space. A text shorter than 16 is shown unchanged, which also keeps
  // substr within range.
  std::string date = e.date.size() >= 16 ? e.date.substr(0, 10) + " " + e.date.substr(11, 5) : e.date;
  const std::string map = e.map == 0   ? tr("森林", "Forest")
                          : e.map == 1 ? tr("暗夜", "Dark Night")
                                       : std::to_string(e.map);
  // A result that is neither "victory" nor "abandoned" is shown as a defeat.
  const bool won = e.result == "victory";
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
  // on_enable calls this at each showing; without the guard a second showing would add the
  // listeners again and one click would turn two pages.
  if (wired_) return;
  wired_ = true;
  object_ref<run_history_panel> self(this);
  if (auto* b = previous_button.get())
    b->add_listener([self] {
      if (auto* p = self.get()) p->turn_page(-1);
    });
  if (auto* b = next_button.get())
    b->add_listener([self] {
      if (auto* p = self.get()) p->turn_page(1);
    });
}

void run_history_panel::on_enable() {
  wire();
  // Must come before refresh, which picks the rows by page.
  page = 0;
  refresh();
}

void run_history_panel::update() {
  // The rows hold finished text, so a switch of language needs a rebuild. refresh stores the new
  // language, which keeps this from firing again on the next frame.
  if (built_english_ != local_manager::english()) refresh();
}

int32_t run_history_panel::page_count() const {
  // Rounds up, with at least one page: 0 runs give 1, 6 runs give 1, and 7 runs give (7 + 5) / 6 =
  // 2.
  return std::max<int32_t>(1, (static_cast<int32_t>(runs_.size()) + rows_per_page - 1) / rows_per_page);
}

void run_history_panel::turn_page(int32_t by) {
  // At either end the clamp leaves page where it was.
  page = std::clamp(page + by, 0, page_count() - 1);
  refresh();
}

void run_history_panel::refresh() {
  built_english_ = local_manager::english();
  run_history h = run_history::load();
  if (!h.kept_aside.empty())
    data_transform::global_tips(tr("战绩记录已损坏，已另存为 ", "The run history was damaged and is kept as ") +
                                h.kept_aside.filename().string());
  // The history is walked backwards, since runs_ is newest first and the paging relies on that.
  runs_.assign(h.runs.rbegin(), h.runs.rend());
  // The list may be shorter than at the last refresh. This has to follow the filling of runs_,
  // because page_count is computed from it.
  page = std::clamp(page, 0, page_count() - 1);
  const name_tables names = read_name_tables();
  fill(best_rows.get(), h.best_runs(), names, tr("还没有战绩", "No runs yet"));
  // With 8 runs, page 1 starts at 6 and ends at min(8, 12) = 8, so it shows two rows. Capping both
  // ends at the size keeps the iterators inside the list.
  const auto from = runs_.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(runs_.size()),
                                                             static_cast<std::ptrdiff_t>(page) * rows_per_page);
  const auto to = runs_.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(runs_.size()),
                                                           static_cast<std::ptrdiff_t>(page + 1) * rows_per_page);
  fill(recent_rows.get(), std::vector<run_history_entry>(from, to), names, tr("还没有战绩", "No runs yet"));
  if (auto* t = page_text.get()) t->text = std::to_string(page + 1) + " / " + std::to_string(page_count());
  // Taken from the clamped page, so both buttons are off when there is a single page.
  if (auto* b = previous_button.get()) b->interactable = page > 0;
  if (auto* b = next_button.get()) b->interactable = page + 1 < page_count();
}

// Column titles, then one row per run; the box's top edge is the first line.
void run_history_panel::fill(game_object* box, const std::vector<run_history_entry>& rows, const name_tables& names,
                             const std::string& empty) {
  if (!box) return;
  // Clears the rows of the previous refresh; otherwise each rebuild would lay new texts over the
  // old ones.
  world().destroy_children(*box);
  engine& e = world();
  const std::vector<std::string> titles = column_titles();
  const color head{0.98f, 0.8f, 0.32f, 1};
  for (size_t c = 0; c < columns.size(); ++c)
    widget_factory::text(e, *box, "title_" + std::to_string(c), {columns[c].x, 0}, {columns[c].width, row_height},
                         titles[c], 26)
        .tint = head;
  if (rows.empty()) widget_factory::text(e, *box, "empty", {0, -row_height}, {800, row_height}, empty, 28);
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string> text = cells(rows[r], names);
    const float y = -row_height * static_cast<float>(r + 1);
    const bool won = rows[r].result == "victory";
    for (size_t c = 0; c < columns.size(); ++c) {
      auto& t = widget_factory::text(e, *box, std::to_string(r) + "_" + std::to_string(c), {columns[c].x, y},
                                     {columns[c].width, row_height}, text[c], 26);
      // Column 5 is the result. The tests match those in cells, so word and colour agree.
      if (c == 5)
        t.tint = won                             ? color{0.55f, 0.9f, 0.55f, 1}
                 : rows[r].result == "abandoned" ? color{0.7f, 0.7f, 0.7f, 1}
                                                 : color{0.95f, 0.55f, 0.5f, 1};
    }
  }
}

void run_history_panel::reflect(platform::reflector& r) {
  r.field("best_rows", best_rows);
  r.field("recent_rows", recent_rows);
  r.field("page_text", page_text);
  r.field("previous_button", previous_button);
  r.field("next_button", next_button);
  r.field("page", page, {0, 100});
  r.shown("page_count", page_count());
  r.shown("runs", static_cast<int32_t>(runs_.size()));
}
