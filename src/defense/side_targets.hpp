#pragma once
#include <cstdint>
#include <vector>

#include "combat/battle_port.hpp"
#include "platform/math.hpp"
#include "platform/point_index.hpp"

class creature;

// The target searches over one side of the battle through point indexes instead of walks over the
// whole side list, with the answers of the walks (the nearest; of equally near ones the earlier
// listed).
//
// The target round (every creature's search, every fifth fixed step) indexes the side's findable
// creatures by rank once at its start (nothing moves, dies or changes rank while it runs) and asks
// nearest_ranked for each searcher. The nearest-few search (the lightning chain's) is asked at any
// time: it rebuilds its index when a creature came, went or moved since the last build, which one
// pass over the list without any distance finds out, and asks each candidate whether it can be
// found at that moment (the stalker hides and shows during the step). No allocation once the
// indexes have held the side's largest size.
class side_targets {
 public:
  // The side's findable creatures of rank 0 and above, by rank, as they stand now; the rank of the
  // first creature listed is where the round's searches start.
  void index_ranks(const battle_port::side_list& side);
  // The round is over: nearest_ranked answers nothing until the next index_ranks.
  void end_round() { ranked_ready_ = false; }
  bool round_running() const { return ranked_ready_; }
  // Of the highest rank that holds findable creatures and is not above the first listed creature's,
  // the nearest to `here`; null when there is none.
  creature* nearest_ranked(platform::vec2 here) const;

  // Up to `count` creatures of `side` that can be found, nearest to `at` first, each nearer than
  // `reach` and not on `at` itself (a squared distance under 1e-10): into `out`, cleared first.
  void nearest_few(const battle_port::side_list& side, platform::vec2 at, int32_t count, float reach,
                   std::vector<creature*>& out);

 private:
  bool index_is_current(const battle_port::side_list& side) const;
  void index_all(const battle_port::side_list& side);
  static bool findable(const void* context, uint32_t id);

  platform::point_index ranked_;
  std::vector<creature*> ranked_creatures_;  // by id, for the round (nobody dies while it runs)
  int32_t first_rank_ = 0;
  bool ranked_ready_ = false;

  platform::point_index all_;
  battle_port::side_list indexed_;         // the list as all_ was built from it
  std::vector<platform::vec2> positions_;  // where each of them stood then
  std::vector<platform::point_index::hit> hits_;
};
