// The target searches through the side indexes against the walks over the side lists they replace:
// the round's ranked search, the nearest few (with creatures moving, hiding, dying and coming
// between searches) and the rank sort every round starts with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "../common/battle_fixture.hpp"
#include "defense/side_targets.hpp"

using namespace platform;
using game_library::creature_team;

namespace {

vec2 planar(const creature& c) { return c.owner().position().xy(); }

// The search of a creature over the side it fights: from the rank of the first listed creature
// down to 0, the first rank with findable creatures gives the nearest of them (the first listed of
// equally near ones).
creature* walk_ranked(const battle_port::side_list& side, vec2 here) {
  const creature* first = nullptr;
  for (const auto& r : side)
    if ((first = r.get())) break;
  if (!first) return nullptr;
  for (int32_t rank = std::min(first->find_rank, 8); rank >= 0; --rank) {
    creature* best = nullptr;
    float best_d = 0;
    for (const auto& r : side) {
      creature* c = r.get();
      if (!c || c->find_rank != rank || !c->can_find) continue;
      const float d = distance(here, planar(*c));
      if (!best || d < best_d) best = c, best_d = d;
    }
    if (best) return best;
  }
  return nullptr;
}

// Passes taking the nearest findable creature not taken yet within 100 units, never the asker's spot.
std::vector<creature*> walk_few(const battle_port::side_list& side, vec2 at, int count) {
  std::vector<creature*> out;
  for (int pass = 0; pass < count; ++pass) {
    creature* best = nullptr;
    float best_d = 100;
    for (const auto& r : side) {
      creature* k = r.get();
      if (!k || !k->can_find || std::find(out.begin(), out.end(), k) != out.end()) continue;
      const vec2 d = planar(*k) - at;
      const float sq = d.x * d.x + d.y * d.y;
      if (sq < 9.99999944e-11f) continue;
      if (std::sqrt(sq) < best_d) best_d = std::sqrt(sq), best = k;
    }
    if (!best) break;
    out.push_back(best);
  }
  return out;
}

// The selection sort the rank sort stands in for.
void selection_sort(std::vector<object_ref<creature>>& l) {
  auto rank = [](const object_ref<creature>& r) { return r ? r->find_rank : INT32_MIN; };
  for (size_t i = 0; i < l.size(); ++i) {
    size_t top = i;
    for (size_t j = i + 1; j < l.size(); ++j)
      if (rank(l[j]) > rank(l[top])) top = j;
    if (top != i) std::swap(l[i], l[top]);
  }
}

class side_targets_test : public battle_fixture {
 protected:
  std::mt19937 rng{17};

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  // A spot of the field; one in five on a lattice of whole units, so equal distances come up.
  vec2 spot() {
    if (rng() % 5 == 0) return {std::round(uniform(-20, 20)), std::round(uniform(-11, 11))};
    return {uniform(-20, 20), uniform(-11, 11)};
  }
  // `n` soldiers and `n` enemies, started, with ranks from -1 to 3 and one in six hidden.
  void armies(int n) {
    for (int i = 0; i < n; ++i) {
      spawn_soldier(0, 24, spot());
      spawn_enemy(i % 4, spot());
    }
    frames(1);
    for (auto* side : {&manager().players, &manager().enemys})
      for (auto& r : *side)
        if (creature* c = r.get()) {
          c->find_rank = static_cast<int32_t>(rng() % 5) - 1;
          c->can_find = rng() % 6 != 0;
        }
  }
};

TEST_F(side_targets_test, the_ranked_search_answers_as_the_walk_from_the_first_listed_rank) {
  start_battle();
  armies(60);
  side_targets t;
  for (auto* side : {&manager().players, &manager().enemys}) {
    for (int order = 0; order < 2; ++order) {
      // As listed (the first creature's rank may be below others'), then sorted as a round has it.
      if (order == 1) game_manager::sort_creat_list_by_find_rank(*side);
      t.index_ranks(*side);
      for (int q = 0; q < 300; ++q) {
        const vec2 here = q % 4 == 0 ? planar(*(*side)[static_cast<size_t>(q) % side->size()]) : spot();
        ASSERT_EQ(t.nearest_ranked(here), walk_ranked(*side, here)) << "query " << q << " order " << order;
      }
    }
  }
  t.end_round();
  EXPECT_EQ(t.nearest_ranked({0, 0}), nullptr) << "nothing answers outside a round";
  t.index_ranks({});
  EXPECT_EQ(t.nearest_ranked({0, 0}), nullptr) << "an empty side has no target";
}

// The battle's round gives every creature the target its own walk gives it outside the round.
TEST_F(side_targets_test, the_round_gives_every_creature_the_target_of_its_own_walk) {
  start_battle();
  armies(80);
  game_manager& m = manager();
  game_manager::sort_creat_list_by_find_rank(m.players);
  game_manager::sort_creat_list_by_find_rank(m.enemys);
  std::vector<std::pair<creature*, creature*>> walked;
  for (auto* side : {&m.players, &m.enemys})
    for (auto& r : *side)
      if (creature* c = r.get()) {
        c->find_target();  // outside the round: the walk
        walked.push_back({c, c->target.get()});
        c->target = nullptr;
      }
  m.second_pre_ten_function_timer = 4;
  m.second_pre_ten_function();
  int with_target = 0;
  for (auto [c, t] : walked) {
    EXPECT_EQ(c->target.get(), t) << c->owner().name;
    with_target += t != nullptr;
  }
  EXPECT_GT(with_target, 100) << "most creatures have somebody to fight";
  creature* found = nullptr;
  EXPECT_FALSE(m.round_target({0, 0}, creature_team::player, found)) << "the round is over";
}

TEST_F(side_targets_test, the_nearest_few_answer_as_the_passes_while_creatures_move_hide_die_and_come) {
  start_battle();
  armies(50);
  game_manager& m = manager();
  auto& side = m.enemys;
  auto compare = [&](const char* when) {
    std::vector<creature*> kept;
    for (int q = 0; q < 120; ++q) {
      const vec2 at = q % 3 == 0 ? planar(*side[static_cast<size_t>(q) % side.size()]) : spot();
      const int count = 1 + q % 7;
      m.get_nearest_creature(at, creature_team::enemy, count, kept);
      ASSERT_EQ(kept, walk_few(side, at, count)) << when << ", query " << q;
    }
  };
  compare("as they came");
  // Between two searches of the same step: one moves onto another's spot, one hides, one shows.
  side[3]->owner().set_position(side[7]->owner().position());
  side[5]->can_find = false;
  side[6]->can_find = true;
  compare("after a move and a change of hiding");
  world->destroy(side[9]->owner());
  compare("after a death");
  std::swap(side[0], side[1]);
  compare("after the list changed its order");
  spawn_enemy(0, planar(*side[2]));
  frames(1);
  compare("after a step with a newcomer");
}

TEST_F(side_targets_test, the_rank_sort_leaves_the_list_as_the_selection_sort_does) {
  start_battle();
  armies(40);
  std::vector<creature*> all;
  for (auto& r : manager().enemys) all.push_back(r.get());
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<object_ref<creature>> list;
    const size_t n = rng() % 70;
    for (size_t i = 0; i < n; ++i) {
      if (rng() % 9 == 0) list.emplace_back();  // a creature gone
      else list.emplace_back(all[rng() % all.size()]);
    }
    if (trial % 5 == 0)  // mostly in order already, one out of place
      std::sort(list.begin(), list.end(),
                [](auto& a, auto& b) { return (a ? a->find_rank : -9) > (b ? b->find_rank : -9); });
    if (trial % 5 == 0 && n > 2) std::swap(list[0], list[n - 1]);
    std::vector<object_ref<creature>> expected = list;
    selection_sort(expected);
    game_manager::sort_creat_list_by_find_rank(list);
    ASSERT_EQ(list.size(), expected.size());
    for (size_t i = 0; i < n; ++i) ASSERT_TRUE(list[i].same_handle(expected[i])) << "trial " << trial << " entry " << i;
  }
}

}  // namespace
