#include "defense/game_manager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "combat/creature.hpp"
#include "defense/battle_progress.hpp"
#include "defense/defense_hud_listener.hpp"
#include "defense/gold_amount.hpp"
#include "platform/game_object.hpp"

using namespace platform;
using game_library::creature_team;

// ---- lookups ----

std::vector<creature*> game_manager::get_nearest_creature(vec2 position, creature_team c, int32_t count) const {
  std::vector<creature*> out;
  get_nearest_creature(position, c, count, out);
  return out;
}

// Nearest first, the first listed of equal distances: what passes taking the nearest creature not
// taken yet would give, through the side's index.
void game_manager::get_nearest_creature(vec2 position, creature_team c, int32_t count,
                                        std::vector<creature*>& out) const {
  const bool player_side = c == creature_team::player;
  side_targets& t = player_side ? player_targets_ : enemy_targets_;
  t.nearest_few(player_side ? players : enemys, position, count, 100, out);
}

bool game_manager::round_target(vec2 here, creature_team searcher, creature*& out) const {
  const side_targets& t = searcher == creature_team::player ? enemy_targets_ : player_targets_;
  if (!t.round_running()) return false;
  out = t.nearest_ranked(here);
  return true;
}

// The selection sort: pass i swaps entry i with the first entry of the highest rank from i on, when
// that rank is above entry i's (the gone count below every rank). The ranks are read once, a list
// already in order is left as it is, and otherwise a tree of the first highest of each range finds
// every pass's entry in log n steps, so a long side costs n log n, not n squared.
void game_manager::sort_creat_list_by_find_rank(std::vector<object_ref<creature>>& l) {
  thread_local std::vector<int32_t> rank;
  thread_local std::vector<uint32_t> tree;
  constexpr uint32_t none = UINT32_MAX;
  const size_t n = l.size();
  rank.resize(n);
  bool in_order = true;
  for (size_t i = 0; i < n; ++i) {
    const creature* c = l[i].get();
    rank[i] = c ? c->find_rank : INT32_MIN;
    in_order = in_order && (i == 0 || rank[i] <= rank[i - 1]);
  }
  if (in_order) return;
  // Of two entries, a left of b: b only when its rank is higher.
  auto first_highest = [](uint32_t a, uint32_t b) {
    if (a == none) return b;
    if (b == none) return a;
    return rank[b] > rank[a] ? b : a;
  };
  size_t leaves = 1;
  while (leaves < n) leaves <<= 1;
  tree.assign(2 * leaves, none);
  for (size_t i = 0; i < n; ++i) tree[leaves + i] = static_cast<uint32_t>(i);
  for (size_t k = leaves - 1; k >= 1; --k) tree[k] = first_highest(tree[2 * k], tree[2 * k + 1]);
  auto refresh = [&](size_t i) {
    for (size_t k = (leaves + i) / 2; k >= 1; k /= 2) tree[k] = first_highest(tree[2 * k], tree[2 * k + 1]);
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    uint32_t left = none, right = none;
    for (size_t lo = leaves + i, hi = leaves + n; lo < hi; lo /= 2, hi /= 2) {
      if (lo & 1) left = first_highest(left, tree[lo++]);
      if (hi & 1) right = first_highest(tree[--hi], right);
    }
    const uint32_t top = first_highest(left, right);
    if (top == none || rank[top] <= rank[i]) continue;
    std::swap(l[i], l[top]);
    std::swap(rank[i], rank[top]);
    refresh(top);
  }
}

// ---- the port its creatures use ----

void game_manager::join_player_side(creature& c) { players.emplace_back(&c); }

void game_manager::join_enemy_side(creature& c) { enemys.emplace_back(&c); }

// A creature leaves both lists, and references to creatures that are gone go with it.
void game_manager::leave_sides(const creature& c) {
  auto leave = [&c](std::vector<object_ref<creature>>& l) {
    std::erase_if(l, [&c](const object_ref<creature>& r) {
      const creature* k = r.get();
      return k == nullptr || k == &c;
    });
  };
  leave(players);
  leave(enemys);
}

void game_manager::share_launcher(int32_t to, int32_t from) {
  auto& shots = launcher_gameobjects;
  if (to < 0 || from < 0 || shots.size() <= static_cast<size_t>(std::max(to, from))) return;
  shots[static_cast<size_t>(to)] = shots[static_cast<size_t>(from)];
}

bool game_manager::has_soldier_deskill(int32_t id) const {
  const auto& l = player_select_soldier_deskill;
  return std::find(l.begin(), l.end(), id) != l.end();
}

void game_manager::read_hits() {
  if (hits_.empty()) return;
  battle_progress* progress = battle_progress::of(*this);
  defense_hud_listener* h = hud();
  for (const hit_event& e : hits_.take()) {
    if (progress) progress->count_hit(e);
    if (e.kind == battle_hit::kill_reward) {
      add_glod_coin(gold_amount::from_float(e.amount));
      continue;
    }
    if (game_object* o = e.target.get())
      if (auto* k = o->get_component<creature>()) k->took_hp_damage(e.amount);
    if (h) h->show_hit(e);
  }
}

// In the mode a player comes back to, a creature walks round an obstacle that stands between it and
// its target instead of firing into it from behind (the battle as it was has no such rule).
uint32_t game_manager::clear_line_layer() const {
  const battle_progress* p = owner().get_component<battle_progress>();
  return p && p->mode_on ? p->obstacle_layer : 0;
}

void game_manager::base_fallen() {
  game_over = true;
  if (defense_hud_listener* h = hud()) h->show_back_menu_button();
  if (battle_progress* p = battle_progress::of(*this)) p->on_defeat(*this);
}
