/*
 * Turns the live state of the mode manager, the player and the run statistics into widgets built
 * on demand and into records that outlast the run. Opening the details view rebuilds its rows and
 * chart from scratch and then shows the plane, so the figures stay as they were at that moment
 * until it is opened again. The end of a run and an early exit both build an entry from the
 * current state and hand it to one recorder, whose recorded_ flag decides between adding a history
 * line and replacing the last one. Scene references may be unset, so they are checked before use.
 */
#include "survivor_ui/survivor_run_details.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <vector>

#include "data/survivor_arm_data_textasset.hpp"
#include "data/survivor_enemy_data_textasset.hpp"
#include "data/table_files.hpp"
#include "data/table_lookup.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/rect_transform.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_image.hpp"
#include "save/date_time.hpp"
#include "save/game_settings.hpp"
#include "save/run_history.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"
#include "shell/widget_factory.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor/survivor_run_stats.hpp"
#include "survivor_ui/survivor_ui_manager.hpp"

using namespace platform;
using W = widget_factory;

namespace {

// Vertical step between damage rows. The first row sits at y 230 and the second at 180; the tenth,
// the last that max_damage_rows allows, lands at -220.
constexpr float row_height = 50;
// The chart is centred on its box, so x runs from -380 to 380 and y from -90 to 90.
constexpr float chart_width = 760;
constexpr float chart_height = 180;
// Indexed by the numeric value of damage_source in fill_damage, so the order has to follow that
// enum. There are nine colours: a source with a value of 9 or more would read past the end.
constexpr color bar_colors[] = {{0.96f, 0.8f, 0.32f, 1},  {0.95f, 0.55f, 0.3f, 1},  {0.7f, 0.5f, 0.9f, 1},
                                {0.5f, 0.8f, 0.95f, 1},   {0.45f, 0.75f, 0.95f, 1}, {0.6f, 0.85f, 0.45f, 1},
                                {0.85f, 0.65f, 0.45f, 1}, {0.95f, 0.4f, 0.3f, 1},   {0.55f, 0.9f, 0.85f, 1}};

// The default covers the weapon and any source without a case of its own. fill_damage asks
// weapon_name for the weapon row instead, so the generic word is a fallback there.
std::string source_name(damage_source s) {
  switch (s) {
    case damage_source::crit_fan: return local_manager::pick("暴击散射", "Crit fan");
    case damage_source::death_burst: return local_manager::pick("死亡爆裂", "Death burst");
    case damage_source::reload_kill: return local_manager::pick("换弹斩杀", "Reload kill");
    case damage_source::drones: return local_manager::pick("无人机", "Drones");
    case damage_source::spiders: return local_manager::pick("蜘蛛", "Spiders");
    case damage_source::summon_ram: return local_manager::pick("召唤物冲撞", "Summon ram");
    case damage_source::burning: return local_manager::pick("燃烧", "Burning");
    case damage_source::blasts: return local_manager::pick("冲击波", "Blasts");
    default: return local_manager::pick("武器", "Weapon");
  }
}

// The monster table has Chinese names only; these are the English ones, by kind.
constexpr const char* english_monster_names[survivor_run_stats::kind_count] = {
    "Zombie", "Runner", "Rotting maw", "Armoured beast", "Rock giant", "Three-headed viper", "Lava lord"};

// The position is the centre of the rectangle, so a bar that must start at a fixed left edge has
// to be shifted by half its width. Raycasts are switched off so that these decorations take no
// pointer input.
ui_image& flat_rect(engine& e, game_object& parent, const std::string& name, vec2 center, vec2 size, color tint) {
  ui_image& img = W::image(e, parent, name, center, size, tint);
  img.shape = image_shape::rect;
  img.raycast_target = false;
  return img;
}

}  // namespace

// Hooks the buttons up and hides what must not show yet: the continue button waits for run_ended,
// the details plane for open_details.
void survivor_run_details::start() {
  if (auto* b = details_button.get()) b->add_listener([this] { open_details(); });
  if (auto* b = details_back_button.get()) b->add_listener([this] { close_details(); });
  if (auto* b = continue_button.get()) {
    b->add_listener([this] {
      // The HUD is looked up at the press, not when the listener is added, and a missing one makes
      // the press do nothing.
      if (survivor_ui_manager* h = hud()) h->continue_run();
    });
    b->owner().set_active(false);
  }
  if (game_object* p = details_plane.get()) p->set_active(false);
}

// The keys count only while the view is shown; otherwise this component leaves them alone.
void survivor_run_details::update() {
  auto& in = world().input();
  if (details_shown() && (in.get_key_down("escape") || in.get_key_down("pad_b"))) close_details();
}

// Searched for at each call and not cached. The result can be null, so callers test it before use.
survivor_mode_manager* survivor_run_details::manager() const {
  return world().find_object_of_type<survivor_mode_manager>(true);
}

// Works only while the HUD component sits on the same game object as this one.
survivor_ui_manager* survivor_run_details::hud() const { return owner().get_component<survivor_ui_manager>(); }

// Asks for the state in the hierarchy, so a plane that is active under a hidden parent counts as
// not shown.
bool survivor_run_details::details_shown() const {
  game_object* p = details_plane.get();
  return p && p->active_in_hierarchy();
}

// ---- the end of the run ----

run_history_entry survivor_run_details::entry_now(const survivor_mode_manager& m, const char* result,
                                                  int32_t count) const {
  // The player may already be gone when the entry is built; the level is then recorded as 0 while
  // the rest still comes from the manager.
  const survivor_player* p = survivor_player::instance;
  run_history_entry e;
  e.date = date_time::now_local().to_iso();
  e.map = m.map_id;
  e.character = m.player_id;
  e.weapon = static_cast<int32_t>(m.arm_type);
  e.difficulty = m.difficulty;
  e.result = result;
  e.time = m.game_time;
  e.level = p ? p->level : 0;
  e.kills = m.kill_monster_num;
  e.score = count;
  // Coins are worked out from score and difficulty, as for a run that pays. run_left overwrites
  // this with 0.
  e.coins = survivor_ui_manager::coins(count, m.difficulty);
  return e;
}

// May run more than once for the same run, after a revive or a continuation. Each call brings the
// history line up to date and decides afresh whether the continue button shows.
void survivor_run_details::run_ended(bool won, int32_t count) {
  survivor_mode_manager* m = manager();
  if (!m) return;
  survivor_player* p = survivor_player::instance;
  record_history(entry_now(*m, won ? "victory" : "defeat", count));
  if (won) unlock_next_tier(m->difficulty);
  // A won run may go on, once: an endless run that ends has nothing left to continue.
  const bool can_continue = won && !m->is_endless && !(p && p->is_dead);
  // Set in both directions: a button shown by an earlier victory is hidden again when the
  // continued run ends.
  if (auto* b = continue_button.get()) b->owner().set_active(can_continue);
}

// A run left through the pause menu before its end pays nothing; its line says it was left. A run
// that already has its line (it reached the end panel) keeps it.
void survivor_run_details::run_left(int32_t count) {
  survivor_mode_manager* m = manager();
  if (!m || recorded_) return;
  run_history_entry e = entry_now(*m, "abandoned", count);
  // entry_now has already filled in coins for the score, so they must be cleared before the entry
  // is stored.
  e.coins = 0;
  record_history(e);
}

// The first end of a run adds its line; a later one (after a revive or the continuation) brings
// that line up to date.
void survivor_run_details::record_history(const run_history_entry& e) {
  // The history is loaded again for each write, so the entry is applied to what is stored now and
  // not to an old copy.
  run_history h = run_history::load();
  // A non-empty path means the damaged file was set aside. The player is told its name, and
  // recording goes on with whatever load returned.
  if (!h.kept_aside.empty())
    data_transform::global_tips(
        local_manager::pick("战绩记录已损坏，已另存为 ", "The run history was damaged and is kept as ") +
        h.kept_aside.filename().string());
  // Replacing the last line relies on it being this run's, so no other line may be added between
  // two ends of one run. If the loaded list is empty there is nothing to replace and the entry is
  // added.
  if (recorded_ && !h.runs.empty()) h.runs.back() = e;
  else h.add(e);
  try {
    run_history::save(h);
    // Set only once save has returned. If the first write throws, the flag stays false and the
    // next end adds a line; setting it earlier would make that end overwrite the line of a
    // previous run.
    recorded_ = true;
    ++history_writes;
  } catch (const std::exception& ex) {
    platform::log::warning(std::string("the run history was not written: ") + ex.what());
    data_transform::global_tips(local_manager::pick("战绩记录无法保存", "The run history cannot be saved"));
  }
}

void survivor_run_details::unlock_next_tier(int32_t tier) {
  game_settings s = game_settings::load();
  // A false result ends here with neither a write nor a message. Otherwise s already holds the new
  // tier in memory and still has to be saved.
  if (!s.unlock_after_victory(tier)) return;
  try {
    game_settings::save(s);
    // Comes after the save, so a failed write does not announce a tier that was not stored.
    data_transform::global_tips(local_manager::pick("已解锁难度 ", "Difficulty unlocked: ") +
                                std::to_string(s.difficulty_unlocked));
  } catch (const std::exception& ex) {
    platform::log::warning(std::string("the unlocked difficulty was not saved: ") + ex.what());
  }
}

// ---- the details view ----

std::string survivor_run_details::short_number(double v) {
  // Infinity and NaN would otherwise be printed as words.
  if (!std::isfinite(v)) return "0";
  char buf[32];
  const double a = std::fabs(v);
  // The size is judged on the absolute value and the signed one is printed, so negatives scale
  // too: -25000 gives "-25.0k". Up to 10000 the number stays whole: 9500 gives "9500", 10000 gives
  // "10.0k".
  if (a >= 1e6) std::snprintf(buf, sizeof buf, "%.2fM", v / 1e6);
  else if (a >= 1e4) std::snprintf(buf, sizeof buf, "%.1fk", v / 1e3);
  else std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

std::string survivor_run_details::per_second(double total, int32_t seconds) {
  char buf[32];
  // The test on seconds comes first and keeps a run of zero length from dividing by zero. 1250
  // damage over 60 seconds gives "20.8".
  std::snprintf(buf, sizeof buf, "%.1f", seconds > 0 && std::isfinite(total) ? total / seconds : 0.0);
  return buf;
}

// Removes the children and keeps the box itself. The fill methods call it first, because they
// create their widgets under the same names at each opening.
void survivor_run_details::clear(game_object* box) {
  if (box) box->world().destroy_children(*box);
}

void survivor_run_details::open_details() {
  survivor_mode_manager* m = manager();
  survivor_run_stats* s = survivor_run_stats::of(m);
  // Without a manager or statistics nothing is touched and the plane keeps its state.
  if (!m || !s) return;
  const double total = s->total_damage();
  if (auto* t = summary_text.get())
    t->text = local_manager::pick("时间 ", "Time ") + survivor_ui_manager::time_text(m->game_time) +
              local_manager::pick("    总伤害 ", "    Damage ") + short_number(total) + " (" +
              per_second(total, m->game_time) + local_manager::pick("/秒)", "/s)") +
              local_manager::pick("    受到伤害 ", "    Taken ") + short_number(s->damage_taken) +
              local_manager::pick("    经验 ", "    Experience ") + std::to_string(s->exp_gathered);
  fill_damage(*s, *m);
  fill_kills(*s, *m);
  if (auto* t = talents_text.get()) {
    // An exception from the talent list becomes the text itself, so the chart below is still
    // filled and the plane still opens.
    try {
      t->text = survivor_player::instance && hud() ? hud()->held_deskill_list()
                                                   : local_manager::pick("还没有天赋", "No talents yet");
    } catch (const std::exception& ex) { t->text = ex.what(); }
  }
  fill_level_chart(*s, *m);
  // Shown last, when the sections have been filled for this opening.
  if (game_object* p = details_plane.get()) p->set_active(true);
}

void survivor_run_details::close_details() {
  if (game_object* p = details_plane.get()) p->set_active(false);
}

std::string survivor_run_details::weapon_name(const survivor_mode_manager& m) const {
  const int32_t id = static_cast<int32_t>(m.arm_type);
  // A table that cannot be read or has no record for the id ends in the catch, and the label
  // becomes the number, such as "Weapon 3" for id 3.
  try {
    const std::string table =
        local_manager::english() ? game_library::table_files::survivor_table("arm_data_en") : m.arm_data_textasset;
    return game_library::table_record<game_library::survivor_arm_data_textasset>(table, id, "arm_data").name;
  } catch (const std::exception&) { return local_manager::pick("武器 ", "Weapon ") + std::to_string(id); }
}

void survivor_run_details::fill_damage(const survivor_run_stats& s, const survivor_mode_manager& m) {
  game_object* box = damage_rows.get();
  if (!box) return;
  clear(box);
  auto rows = s.sources();
  // The stable sort keeps sources with equal damage in the order sources() gave them, so their
  // rows do not swap places between openings.
  std::stable_sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.second > b.second; });
  const double top = rows.empty() ? 0 : rows.front().second;
  engine& e = world();
  int32_t i = 0;
  for (auto& [src, d] : rows) {
    // Skipping sources without damage also protects the division below: a row that is drawn has d
    // above zero, and top is at least as large. i counts drawn rows, so skipped sources leave no
    // gap.
    if (!(d > 0) || i >= max_damage_rows) continue;
    const float y = 230 - row_height * static_cast<float>(i);
    const std::string n = std::to_string(i);
    const std::string label = src == damage_source::weapon ? weapon_name(m) : source_name(src);
    W::text(e, *box, "label_" + n, {-270, y}, {230, 46}, label, 30, text_align::left);
    // Widths are relative to the largest source, which gets the full 330; one with half its damage
    // gets 165. The minimum of 4 keeps a tiny share visible.
    const float w = std::max(4.0f, bar_width * static_cast<float>(d / top));
    // Adding half the width pins the left edge at x -145: a bar 165 wide is centred at -62.5.
    flat_rect(e, *box, "bar_" + n, {-145 + w / 2, y}, {w, 30}, bar_colors[static_cast<int32_t>(src)]);
    W::text(e, *box, "value_" + n, {290, y}, {200, 46}, short_number(d) + "  " + per_second(d, m.game_time) + "/s", 28,
            text_align::left);
    ++i;
  }
  if (i == 0) W::text(e, *box, "none", {0, 230}, {760, 46}, local_manager::pick("没有造成伤害", "No damage dealt"), 30);
}

void survivor_run_details::fill_kills(const survivor_run_stats& s, const survivor_mode_manager& m) {
  game_object* box = kill_rows.get();
  if (!box) return;
  clear(box);
  // Stays empty if the parse throws. Names in Chinese then fall back to the kind's number, and the
  // counts are still shown.
  std::vector<game_library::survivor_enemy_data_textasset> table;
  try {
    table =
        game_library::parse_table<game_library::survivor_enemy_data_textasset>(m.enemy_data_textasset, "enemy_data");
  } catch (const std::exception&) {}
  engine& e = world();
  int32_t row = 0;
  // k indexes the kill counts, the English names and the table rows alike, so the three must list
  // the kinds in the same order.
  for (int32_t k = 0; k < survivor_run_stats::kind_count; ++k) {
    const int32_t n = s.kills_by_kind[static_cast<size_t>(k)];
    if (n <= 0) continue;
    std::string name = local_manager::english()                ? english_monster_names[k]
                       : static_cast<size_t>(k) < table.size() ? table[static_cast<size_t>(k)].name
                                                               : std::to_string(k);
    // Placed by row and not by k, so kinds without kills leave no hole. With kills of kinds 0 and
    // 3 the rows sit at 150 and 106, and the total at 62.
    const float y = 150 - 44 * static_cast<float>(row);
    W::text(e, *box, "kind_" + std::to_string(k), {-120, y}, {440, 42}, name, 30, text_align::left);
    W::text(e, *box, "count_" + std::to_string(k), {250, y}, {160, 42}, std::to_string(n), 30, text_align::right);
    ++row;
  }
  // The total is drawn even without kills, and then takes the first row's place.
  const float y = 150 - 44 * static_cast<float>(row);
  W::text(e, *box, "total", {-120, y}, {440, 42}, local_manager::pick("合计", "Total"), 30, text_align::left).tint = {
      0.98f, 0.8f, 0.32f, 1};
  W::text(e, *box, "total_count", {250, y}, {160, 42}, std::to_string(s.total_kills()), 30, text_align::right).tint = {
      0.98f, 0.8f, 0.32f, 1};
}

// A step line: each level holds from the second it was reached to the next level-up.
void survivor_run_details::fill_level_chart(const survivor_run_stats& s, const survivor_mode_manager& m) {
  game_object* box = level_chart.get();
  if (!box) return;
  clear(box);
  const std::vector<float>& t = s.level_times;
  // At least one second, so x_of cannot divide by zero, and no earlier than the last level-up, so
  // that step stays inside the chart.
  const float end = std::max({1.0f, static_cast<float>(m.game_time), t.empty() ? 0.0f : t.back()});
  const float top = std::max(1.0f, static_cast<float>(t.size()));
  // With end at 600, second 150 maps to x -190, a quarter of the way across.
  auto x_of = [&](float sec) { return -chart_width / 2 + chart_width * std::clamp(sec / end, 0.0f, 1.0f); };
  // With four level-ups, level 1 maps to y -45. top is at least 1, so a run without level-ups
  // draws a line along the bottom.
  auto y_of = [&](float level) { return -chart_height / 2 + chart_height * level / top; };
  engine& e = world();
  const color line{0.45f, 0.8f, 0.98f, 1};
  float from = 0;
  // Runs one pass beyond the level-ups to draw the stretch from the last one to the end. Times 30
  // and 90 with end 120 give flat pieces 0 to 30, 30 to 90 and 90 to 120, with risers at 30 and
  // 90.
  for (size_t k = 0; k <= t.size(); ++k) {
    const float to = k < t.size() ? t[k] : end;
    const float x0 = x_of(from), x1 = x_of(to), y = y_of(static_cast<float>(k));
    // The extra 4 matches the line's thickness and fills the corners where flat pieces meet
    // risers.
    flat_rect(e, *box, "h_" + std::to_string(k), {(x0 + x1) / 2, y}, {std::max(4.0f, x1 - x0 + 4), 4}, line);
    if (k < t.size()) {
      const float y1 = y_of(static_cast<float>(k + 1));
      flat_rect(e, *box, "v_" + std::to_string(k), {x1, (y + y1) / 2}, {4, y1 - y + 4}, line);
    }
    from = to;
  }
  // The number is the count of recorded level-ups, and the time is the chart's right edge cut to
  // whole seconds.
  if (auto* l = level_chart_text.get())
    l->text = local_manager::pick("等级 ", "Level ") + std::to_string(t.size()) +
              local_manager::pick("，用时 ", " at ") + survivor_ui_manager::time_text(static_cast<int32_t>(end));
}

void survivor_run_details::reflect(platform::reflector& r) {
  r.field("details_button", details_button);
  r.field("continue_button", continue_button);
  r.field("details_plane", details_plane);
  r.field("details_back_button", details_back_button);
  r.field("summary_text", summary_text);
  r.field("damage_rows", damage_rows);
  r.field("kill_rows", kill_rows);
  r.field("talents_text", talents_text);
  r.field("level_chart", level_chart);
  r.field("level_chart_text", level_chart_text);
  r.field("history_writes", history_writes, counter_range);
  // Worked out from the plane at the moment of the call; there is no stored flag behind it.
  r.shown("details_shown", details_shown());
  r.shown("recorded", recorded_);
}
