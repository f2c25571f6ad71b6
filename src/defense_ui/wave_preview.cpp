/*
 * Works out what the next wave can bring and rebuilds the preview panel from it. Between waves,
 * update() calls show() only when the next wave number or the language differs from what was last
 * shown. show() parses the enemy table, takes a forecast from of(), copies it into the public
 * fields and fills the texts and items. of() works from its arguments and touches no widget.
 */
#include "defense_ui/wave_preview.hpp"

#include <algorithm>
#include <stdexcept>

#include "combat/enemy.hpp"
#include "data/enemy_textasset.hpp"
#include "data/table_lookup.hpp"
#include "defense/game_manager.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_image.hpp"
#include "session/local_manager.hpp"

using namespace platform;

namespace {
bool preview_holds(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Appends `kind` and, after it, whatever its death brings, each kind once.
void preview_add_with_splits(std::vector<int32_t>& out, int32_t kind) {
  // Testing before recursing also ends the recursion when kinds split into each other: if 3 gave 5
  // and 5 gave 3, the second visit to 3 returns here.
  if (preview_holds(out, kind)) return;
  out.push_back(kind);
  for (int32_t child : enemy::split_kinds(kind)) preview_add_with_splits(out, child);
}

// Returns a reference into `table`, so the table must outlive its use; the row check comes first
// because operator[] checks nothing.
const std::string& preview_name_of(const std::vector<game_library::enemy_textasset>& table, int32_t kind) {
  game_library::check_table_row(kind, table.size(), "enemys_data");
  return table[static_cast<size_t>(kind)].name;
}
}  // namespace

wave_preview::forecast wave_preview::of(const std::vector<int32_t>& pool, int32_t next_wave,
                                        const std::vector<game_library::enemy_textasset>& table) {
  forecast f;
  // Waves 10, 20, 30 and so on take this branch, and budget keeps its default of 0.
  if (next_wave % 10 == 0) {
    // A boss wave has no ordinary spawns: the boss and what its death brings.
    f.boss = game_manager::boss_of(next_wave);
    for (int32_t child : enemy::split_kinds(f.boss)) preview_add_with_splits(f.kinds, child);
    return f;
  }
  // A copy, because the growth below must not reach the battle's own pool before the wave starts.
  std::vector<int32_t> next_pool = pool;
  if (const int32_t grown = game_manager::pool_growth(next_wave); grown >= 0) next_pool.push_back(grown);
  // Only kinds of weight 1 to 4 are drawn.
  for (int32_t kind : next_pool) {
    game_library::check_table_row(kind, table.size(), "enemys_data");
    const int32_t q = table[static_cast<size_t>(kind)].quanzhi;
    // The weight test applies to the pool's kind alone: what it splits into is listed whatever its
    // own weight.
    if (q >= 1 && q <= 4) preview_add_with_splits(f.kinds, kind);
  }
  // Five points per wave number: wave 7 has 35.
  f.budget = next_wave * 5;
  return f;
}

void wave_preview::update() {
  const game_manager* m = game_manager::instance;
  game_object* p = panel.get();
  if (!m || !p) return;
  const bool between = !m->is_start_wave && !m->game_over;
  if (p->active_self() != between) p->set_active(between);
  const int32_t language = local_manager::english() ? 1 : 0;
  if (!between) {
    // Zero cannot match the next wave's number while the wave count is 0 or more, so the preview
    // is rebuilt once this wave ends.
    wave = 0;
    return;
  }
  if (wave != m->wave + 1 || language != shown_language_) {
    shown_language_ = language;
    show(m->wave + 1);
  }
}

void wave_preview::show(int32_t next_wave) {
  if (!local_manager::instance) throw std::runtime_error("no localization manager in the scene");
  const auto table = game_library::parse_table<game_library::enemy_textasset>(
      local_manager::instance->enemys_data_textasset, "enemys_data");
  const game_manager& m = *game_manager::instance;
  const forecast f = of(m.enemy_pool, next_wave, table);
  wave = next_wave;
  kinds = f.kinds;
  boss = f.boss;
  budget = f.budget;
  if (auto* t = title_text.get()) t->text = local_manager::pick("下一波：", "Next wave: ") + std::to_string(next_wave);
  if (auto* t = budget_text.get())
    t->text = boss >= 0 ? local_manager::pick("首领波", "Boss wave")
                        : local_manager::pick("兵力 ", "Strength ") + std::to_string(budget);
  // Old items go first, or those of the previous wave or language would stay beside the new ones.
  if (game_object* box = kinds_transform.get()) world().destroy_children(*box);
  if (boss >= 0) add_item(boss, preview_name_of(table, boss), true);
  for (int32_t kind : kinds) add_item(kind, preview_name_of(table, kind), false);
}

void wave_preview::add_item(int32_t kind, const std::string& name, bool is_boss) {
  game_object* box = kinds_transform.get();
  if (!box || !kind_perfab) return;
  game_object* item = world().instantiate_in(*kind_perfab, *box);
  // The new item is already counted, so the first one in an empty box is named "0".
  item->name = std::to_string(box->child_count() - 1);
  if (item->child_count() < 2) throw std::runtime_error("a wave preview item needs a picture and a name");
  if (auto* img = item->child(0)->get_component<ui_image>()) {
    img->shape = image_shape::icon;
    // A kind with no entry here keeps the picture its template came with.
    if (kind >= 0 && static_cast<size_t>(kind) < kind_icons.size()) img->icon = kind_icons[static_cast<size_t>(kind)];
    img->tint = is_boss ? color{1, 0.55f, 0.45f, 1} : color{1, 1, 1, 1};
  }
  if (auto* t = item->child(1)->get_component<ui_text>())
    t->text = is_boss ? local_manager::pick("首领 ", "Boss: ") + name : name;
}

void wave_preview::reflect(reflector& r) {
  r.field("wave", wave, {0, 100000});
  r.field("kinds", kinds, {0, 9});
  r.field("boss", boss, {-1, 9});
  r.field("budget", budget, {0, 1000000});
  r.field("panel", panel);
  r.field("title_text", title_text);
  r.field("budget_text", budget_text);
  r.field("kinds_transform", kinds_transform);
  r.field("kind_perfab", kind_perfab);
  r.field("kind_icons", kind_icons);
}
