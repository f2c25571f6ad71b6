/*
 * Fills talent pools from the table by rarity and draws different ids from them. A pool may hold
 * an id more than once, which makes that id likelier to be drawn but never puts it in the result
 * twice.
 */
#include "defense/soldier_deskill_draw.hpp"

#include <algorithm>
#include <set>

#include "platform/random_source.hpp"

void soldier_deskill_draw::append_rarity(std::vector<int32_t>& pool,
                                         const std::vector<game_library::soldiers_deskill>& table, int32_t rare) {
  for (const auto& t : table)
    if (t.rare == rare) pool.push_back(t.id);
}

int32_t soldier_deskill_draw::distinct_count(const std::vector<int32_t>& pool) {
  // The set drops repeats, so a pool of 5, 5, 8 counts as 2 and a draw of three cards from it
  // gives two.
  return static_cast<int32_t>(std::set<int32_t>(pool.begin(), pool.end()).size());
}

std::vector<int32_t> soldier_deskill_draw::draw(const std::vector<int32_t>& pool, int32_t count,
                                                platform::random_source& random) {
  std::vector<int32_t> drawn;
  // Each draw is one uniform pick of the pool, repeats thrown back; asking for more different ids
  // than the pool has would never end.
  const int32_t wanted = std::min(count, distinct_count(pool));
  while (static_cast<int32_t>(drawn.size()) < wanted) {
    // Both bounds are inclusive, hence the minus 1. An empty pool never gets here, as wanted is
    // then at most 0.
    const int32_t k = random.range_int(0, static_cast<int32_t>(pool.size()) - 1);
    const int32_t id = pool[static_cast<size_t>(k)];
    if (std::find(drawn.begin(), drawn.end(), id) == drawn.end()) drawn.push_back(id);
  }
  return drawn;
}

const char* soldier_deskill_draw::rarity_name(int32_t rare) { return rare == 1 ? "boss" : "ordinary"; }
