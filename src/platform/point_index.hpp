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
  // Up to `count` points of every group, nearest first, each nearer than `reach` and with a squared
  // distance of at least `min_square` (so a searcher standing on its own point can leave it out).
  void nearest_few(vec2 at, int32_t count, float reach, float min_square, std::vector<hit>& out) const;

 private:
  struct point {
    vec2 at;
    int32_t group;
    uint32_t order;  // the rank of adding, for ties
    uint32_t id;
  };
  struct group_span {
    int32_t key;
    uint32_t begin, end;  // its points in points_
  };
  // The best few of a search: sorted by (distance, order), at most `count`.
  struct best_list {
    std::vector<point_index::hit>* out;
    std::vector<uint32_t>* orders;
    size_t count;
    float reach;
    float min_square;
    bool full() const { return out->size() >= count; }
    float worst() const { return full() ? out->back().distance : reach; }
  };
  static constexpr uint32_t leaf_size = 8;

  void build_range(uint32_t begin, uint32_t end);
  void search_one(uint32_t begin, uint32_t end, vec2 at, hit& best, uint32_t& best_order, bool& found) const;
  void search_few(uint32_t begin, uint32_t end, vec2 at, best_list& best) const;
  static void offer(best_list& best, const point& p, float d);
  // Whether a part of the tree whose points are at least `gap` from the place may hold a point as
  // near as `best` (or nearer): the gap is cut by a margin above the rounding of the distances.
  static bool may_reach(float gap, float best) { return gap * 0.99999f <= best; }

  std::vector<point> points_;
  // Per point: the split of the node whose middle it is (the middle point is moved by the building
  // of the nodes below, so its split is kept here).
  struct split {
    float at = 0;      // the median's coordinate
    uint8_t axis = 0;  // 0 x, 1 y
  };
  std::vector<split> splits_;
  std::vector<group_span> spans_;
  std::vector<int32_t> group_keys_;
  mutable std::vector<uint32_t> orders_;  // the orders of the hits of nearest_few, beside them
  bool built_ = false;
};

}  // namespace platform
