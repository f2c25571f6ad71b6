/*
 * Answers nearest-creature questions about one battle side from two point indexes. For a round,
 * index_ranks fills ranked_ and nearest_ranked reads it until end_round; the raw pointers kept
 * beside it are meant for that time only. nearest_few works on all_, which comes with a copy of
 * the side list and of the positions, and rebuilds it only when the side no longer matches that
 * copy.
 */
#include "defense/side_targets.hpp"

#include "combat/creature.hpp"
#include "platform/game_object.hpp"

using namespace platform;

namespace {
// Anything nearer than this to the searcher is the searcher itself.
constexpr float own_spot_square = 9.99999944e-11f;

vec2 planar(const creature& c) { return c.owner().position().xy(); }
}  // namespace

// ---- the round ----

void side_targets::index_ranks(const battle_port::side_list& side) {
  ranked_.clear();
  ranked_creatures_.clear();
  bool first = true;
  first_rank_ = -1;  // an empty side: no rank to start from
  for (const auto& r : side) {
    creature* c = r.get();
    if (!c) continue;
    // Taken before the can_find test, so a hidden creature at the head of the list still caps the
    // search: with ranks 2 (hidden), 3 and 1 the round picks from rank 1.
    if (first) first_rank_ = c->find_rank, first = false;
    if (!c->can_find || c->find_rank < 0) continue;
    // The id is the place the creature is about to take in ranked_creatures_, so this must come
    // before the push_back.
    ranked_.add(planar(*c), c->find_rank, static_cast<uint32_t>(ranked_creatures_.size()));
    ranked_creatures_.push_back(c);
  }
  ranked_.build();
  ranked_ready_ = true;
}

creature* side_targets::nearest_ranked(vec2 here) const {
  int32_t rank = 0;
  point_index::hit h;
  if (!ranked_ready_ || !ranked_.highest_group_up_to(first_rank_, rank) || !ranked_.nearest(here, rank, h))
    return nullptr;
  return ranked_creatures_[h.id];
}

// ---- the nearest few ----

bool side_targets::index_is_current(const battle_port::side_list& side) const {
  if (side.size() != indexed_.size()) return false;
  for (size_t i = 0; i < side.size(); ++i) {
    if (!side[i].same_handle(indexed_[i])) return false;
    // One gone since stays gone (the filter leaves it out); one still here must stand where it stood.
    if (const creature* c = side[i].get(); c && planar(*c) != positions_[i]) return false;
  }
  return true;
}

void side_targets::index_all(const battle_port::side_list& side) {
  indexed_ = side;
  positions_.assign(side.size(), vec2{});
  all_.clear();
  for (size_t i = 0; i < side.size(); ++i)
    if (const creature* c = side[i].get()) {
      positions_[i] = planar(*c);
      // Hidden creatures go in as well, since findable asks at query time. The id is the place in
      // the side list, and a gone entry leaves a gap instead of shifting the later ids.
      all_.add(positions_[i], 0, static_cast<uint32_t>(i));
    }
  all_.build();
}

bool side_targets::findable(const void* context, uint32_t id) {
  const creature* c = static_cast<const side_targets*>(context)->indexed_[id].get();
  return c && c->can_find;
}

void side_targets::nearest_few(const battle_port::side_list& side, vec2 at, int32_t count, float reach,
                               std::vector<creature*>& out) {
  out.clear();
  if (count <= 0) return;
  if (!index_is_current(side)) index_all(side);
  all_.nearest_few(at, count, reach, own_spot_square, hits_, findable, this);
  for (const point_index::hit& h : hits_) out.push_back(indexed_[h.id].get());
}
