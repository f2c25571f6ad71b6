#pragma once
#include <cstdint>
#include <vector>

#include "platform/math.hpp"

namespace platform {

// Points filled in at once and then asked for the nearest ones to a place: a k-d tree per group of
// points, rebuilt whole by build(). A search reads a few of the points near the place instead of
// all of them, however far apart the points are (a side round its base and the other at the edge of
// the field).
//
// The answers are those of a walk over the points in the order they were added: the distance is
// sqrt(dx * dx + dy * dy) in floats, as platform::distance gives it, the nearest wins and of equally
// near points the one added first. Adding, clearing and building reuse the memory of the last
// build, so once the index has held as many points as it ever will it allocates nothing.
class point_index {
 public:
  struct hit {
    uint32_t id = 0;     // what the caller gave with the point
    float distance = 0;  // from the searched place
  };

  // Forgets every point (the memory stays).
  void clear();
  // Adds a point of `group`; `id` comes back with it. The order of adding breaks ties.
  void add(vec2 at, int32_t group, uint32_t id);
  // Makes the trees of the points added since the last clear(); searches before it find nothing.
  void build();

  int size() const { return static_cast<int>(points_.size()); }
  // The groups that hold points, highest first.
  const std::vector<int32_t>& groups() const { return group_keys_; }
  // The highest group that holds points and is not above `limit`, or false when there is none.
  bool highest_group_up_to(int32_t limit, int32_t& group) const;

  // The point of `group` nearest to `at`, or false when the group holds none.
  bool nearest(vec2 at, int32_t group, hit& out) const;
  // Whether the point of `id` may be found now (a filter asked at search time, so points can drop out
  // without a rebuild); `context` is the caller's.
  using accept_fn = bool (*)(const void* context, uint32_t id);
  // Up to `count` points of every group, nearest first, each nearer than `reach`, with a squared
  // distance of at least `min_square` (so a searcher standing on its own point can leave it out) and,
  // given a filter, accepted by it.
  void nearest_few(vec2 at, int32_t count, float reach, float min_square, std::vector<hit>& out,
                   accept_fn accept = nullptr, const void* context = nullptr) const;

 private:
  struct point {
    vec2 at;
    int32_t group;
    uint32_t order;  // the rank of adding, for ties
    uint32_t id;
  };
  struct group_span {
    int32_t key;
    uint32_t root;  // its tree in nodes_
  };
  // A node of a tree: the box round its points (points_[begin, end)) and, unless it is a leaf, its
  // two halves (split at the median along the longer side of the box).
  struct node {
    vec2 lo, hi;
    uint32_t begin = 0, end = 0;
    uint32_t left = 0, right = 0;  // in nodes_; 0 for a leaf (node 0 is never anybody's half)
    bool leaf() const { return left == 0; }
  };
  // The best few of a search: sorted by (distance, order), at most `count`.
  struct best_list {
    std::vector<point_index::hit>* out;
    std::vector<uint32_t>* orders;
    size_t count;
    float reach;
    float min_square;
    accept_fn accept;
    const void* context;
    bool full() const { return out->size() >= count; }
    float worst() const { return full() ? out->back().distance : reach; }
  };
  static constexpr uint32_t leaf_size = 8;

  uint32_t build_node(uint32_t begin, uint32_t end);
  // The distance from `at` to the box of node `n` (0 inside it).
  float gap_to(const node& n, vec2 at) const;
  // best_square: a square beyond which no distance can come out as the best one.
  void search_one(uint32_t n, vec2 at, hit& best, uint32_t& best_order, float& best_square, bool& found) const;
  void search_few(uint32_t n, vec2 at, best_list& best) const;
  static void offer(best_list& best, const point& p, float d);
  // Whether a part of the tree whose points are at least `gap` from the place may hold a point as
  // near as `best` (or nearer): the gap is cut by a margin above the rounding of the distances.
  static bool may_reach(float gap, float best) { return gap * 0.99999f <= best; }

  std::vector<point> points_;
  std::vector<node> nodes_;
  std::vector<group_span> spans_;
  std::vector<int32_t> group_keys_;
  mutable std::vector<uint32_t> orders_;  // the orders of the hits of nearest_few, beside them
  bool built_ = false;
};

}  // namespace platform
