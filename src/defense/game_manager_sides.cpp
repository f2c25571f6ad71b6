#include "defense/game_manager.hpp"

#include <algorithm>
#include <cmath>

#include "combat/creature.hpp"
#include "defense/defense_hud_listener.hpp"
#include "platform/game_object.hpp"

using namespace platform;
using game_library::creature_team;

// ---- lookups ----

std::vector<creature*> game_manager::get_nearest_creature(vec2 position, creature_team c, int32_t count) const {
  std::vector<creature*> out;
  get_nearest_creature(position, c, count, out);
  return out;
}

// Each pass takes the nearest creature not taken yet (the first listed of equal distances).
void game_manager::get_nearest_creature(vec2 position, creature_team c, int32_t count,
                                        std::vector<creature*>& out) const {
  const auto& source = c == creature_team::player ? players : enemys;
  out.clear();
  for (int32_t pass = 0; pass < count; ++pass) {
    creature* best = nullptr;
    float best_distance = 100;
    for (const auto& r : source) {
      creature* k = r.get();
      if (!k || !k->can_find || std::find(out.begin(), out.end(), k) != out.end()) continue;
      vec2 d = k->owner().position().xy() - position;
      float sq = d.x * d.x + d.y * d.y;
      if (sq < 9.99999944e-11f) continue;  // the asker itself
      float distance = std::sqrt(sq);
      if (distance < best_distance) {
        best_distance = distance;
        best = k;
      }
    }
    if (!best) return;  // nobody left within reach: later passes would find nobody either
    out.push_back(best);
  }
}

void game_manager::sort_creat_list_by_find_rank(std::vector<object_ref<creature>>& l) {
  auto rank = [](const object_ref<creature>& r) {
    const creature* c = r.get();
    return c ? c->find_rank : INT32_MIN;
  };
  for (size_t i = 0; i < l.size(); ++i) {
    size_t top = i;
    int32_t top_rank = rank(l[i]);
    for (size_t j = i + 1; j < l.size(); ++j) {
      int32_t r = rank(l[j]);
      if (r > top_rank) {
        top = j;
        top_rank = r;
      }
    }
    if (top != i) std::swap(l[i], l[top]);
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

void game_manager::base_fallen() {
  game_over = true;
  if (defense_hud_listener* h = hud()) h->show_back_menu_button();
}
