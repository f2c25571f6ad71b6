/*
 * Finds the points nearest to a place by walking boxes instead of every point. add gathers points,
 * then build sorts them into one run per group and hangs a tree over each run. nearest descends
 * the tree of one group through search_one; nearest_few takes the groups' trees in turn through
 * search_few, and offer keeps one sorted list across them. Both searches skip boxes beyond the
 * current best, and both find nothing after add or clear until build runs again.
 */
#include "platform/point_index.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// The squared distance as platform::distance works it out.
float square_between(vec2 a, vec2 b) {
  const vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}
}  // namespace

void point_index::clear() {
  points_.clear();
  nodes_.clear();
  spans_.clear();
  group_keys_.clear();
  built_ = false;
}

void point_index::add(vec2 at, int32_t group, uint32_t id) {
  points_.push_back({at, group, static_cast<uint32_t>(points_.size()), id});
  built_ = false;
}

void point_index::build() {
  // Highest group first, and in the order of adding within a group (the orders are all different,
  // so the sort needs no stability and no buffer of its own).
  std::sort(points_.begin(), points_.end(),
            [](const point& a, const point& b) { return a.group != b.group ? a.group > b.group : a.order < b.order; });
  nodes_.clear();
  nodes_.emplace_back();  // node 0 stands for "no half"
  spans_.clear();
  group_keys_.clear();
  for (uint32_t i = 0; i < points_.size();) {
    uint32_t j = i + 1;
    while (j < points_.size() && points_[j].group == points_[i].group) ++j;
    spans_.push_back({points_[i].group, build_node(i, j)});
    group_keys_.push_back(points_[i].group);
    i = j;
  }
  built_ = true;
}

// The points before the middle are no farther along the split axis than the middle one, the ones
// from it on no nearer.
uint32_t point_index::build_node(uint32_t begin, uint32_t end) {
  vec2 lo = points_[begin].at, hi = lo;
  for (uint32_t i = begin + 1; i < end; ++i) {
    const vec2 p = points_[i].at;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const auto n = static_cast<uint32_t>(nodes_.size());
  nodes_.push_back({lo, hi, begin, end, 0, 0});
  if (end - begin <= leaf_size) return n;
  const bool along_x = hi.x - lo.x >= hi.y - lo.y;
  // With 9 points the halves get 4 and 5; only runs above leaf_size are split, so neither half is
  // empty.
  const uint32_t middle = begin + (end - begin) / 2;
  // This reorders points inside their group, so the order of adding survives only in point::order.
  // Points equal along the axis may land in either half, as each half measures its own box.
  std::nth_element(points_.begin() + begin, points_.begin() + middle, points_.begin() + end,
                   [along_x](const point& a, const point& b) { return along_x ? a.at.x < b.at.x : a.at.y < b.at.y; });
  const uint32_t left = build_node(begin, middle);
  const uint32_t right = build_node(middle, end);
  // Linked by index after the recursion, because the nodes it appends can move the storage of
  // nodes_.
  nodes_[n].left = left;
  nodes_[n].right = right;
  return n;
}

float point_index::gap_to(const node& n, vec2 at) const {
  // At most one difference is positive: for a box from 2 to 5, a place at 7 gives 2 and a place at
  // 3 gives 0.
  const float dx = std::max({n.lo.x - at.x, 0.0f, at.x - n.hi.x});
  const float dy = std::max({n.lo.y - at.y, 0.0f, at.y - n.hi.y});
  return std::sqrt(dx * dx + dy * dy);
}

bool point_index::highest_group_up_to(int32_t limit, int32_t& group) const {
  // The keys descend, so the first that fits is the highest: 5, 3, 1 with limit 4 gives 3. On
  // false, group keeps its value.
  for (int32_t key : group_keys_)
    if (key <= limit) {
      group = key;
      return true;
    }
  return false;
}

bool point_index::nearest(vec2 at, int32_t group, hit& out) const {
  if (!built_) return false;
  for (const group_span& s : spans_) {
    if (s.key != group) continue;
    uint32_t best_order = 0;
    float best_square = 0;
    bool found = false;
    search_one(s.root, at, out, best_order, best_square, found);
    return found;
  }
  return false;
}

// The half whose box is nearer first, then the other unless its box lies beyond the best so far.
void point_index::search_one(uint32_t n, vec2 at, hit& best, uint32_t& best_order, float& best_square,
                             bool& found) const {
  const node& here = nodes_[n];
  if (here.leaf()) {
    for (uint32_t i = here.begin; i < here.end; ++i) {
      const point& p = points_[i];
      const float square = square_between(at, p.at);
      // Well past the best square, its root cannot come out equal to the best distance.
      if (found && square > best_square) continue;
      const float d = std::sqrt(square);
      if (!found || d < best.distance || (d == best.distance && p.order < best_order)) {
        best = {p.id, d};
        best_order = p.order;
        // Widened a little, so a point whose root rounds to the same distance still reaches the
        // tie test above.
        best_square = d * d * 1.00001f;
        found = true;
      }
    }
    return;
  }
  float gap_a = gap_to(nodes_[here.left], at), gap_b = gap_to(nodes_[here.right], at);
  uint32_t a = here.left, b = here.right;
  if (gap_b < gap_a) std::swap(a, b), std::swap(gap_a, gap_b);
  if (!found || may_reach(gap_a, best.distance)) search_one(a, at, best, best_order, best_square, found);
  // Tested after the first half, which may have lowered the best: with a gap of 6 and a hit at 4
  // this half is skipped.
  if (!found || may_reach(gap_b, best.distance)) search_one(b, at, best, best_order, best_square, found);
}

void point_index::nearest_few(vec2 at, int32_t count, float reach, float min_square, std::vector<hit>& out,
                              accept_fn accept, const void* context) const {
  out.clear();
  // This scratch list belongs to the index, so one nearest_few must finish before another starts
  // on the same index, even from inside the filter.
  orders_.clear();
  if (!built_ || count <= 0) return;
  best_list best{&out, &orders_, static_cast<size_t>(count), reach, min_square, accept, context};
  for (const group_span& s : spans_)
    if (may_reach(gap_to(nodes_[s.root], at), best.worst())) search_few(s.root, at, best);
}

void point_index::offer(best_list& best, const point& p, float d) {
  std::vector<hit>& out = *best.out;
  std::vector<uint32_t>& orders = *best.orders;
  auto before = [&](size_t i) { return d < out[i].distance || (d == out[i].distance && p.order < orders[i]); };
  if (best.full() && !before(out.size() - 1)) return;
  // Both lists shift together, so orders[i] stays the tie-breaker of out[i]. With count 3 and
  // distances 1, 2, 4, a new 3 stops at slot 2, the 4 is dropped and the list becomes 1, 2, 3.
  size_t at = out.size();
  while (at > 0 && before(at - 1)) --at;
  if (best.full()) {
    out.pop_back();
    orders.pop_back();
  }
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), hit{p.id, d});
  orders.insert(orders.begin() + static_cast<std::ptrdiff_t>(at), p.order);
}

void point_index::search_few(uint32_t n, vec2 at, best_list& best) const {
  const node& here = nodes_[n];
  if (here.leaf()) {
    for (uint32_t i = here.begin; i < here.end; ++i) {
      const point& p = points_[i];
      const float square = square_between(p.at, at);
      if (square < best.min_square) continue;
      const float d = std::sqrt(square);
      // The filter runs last, only for points within range, but an accepted point may still fail
      // to make the list.
      if (d < best.reach && (!best.accept || best.accept(best.context, p.id))) offer(best, p, d);
    }
    return;
  }
  float gap_a = gap_to(nodes_[here.left], at), gap_b = gap_to(nodes_[here.right], at);
  uint32_t a = here.left, b = here.right;
  if (gap_b < gap_a) std::swap(a, b), std::swap(gap_a, gap_b);
  if (may_reach(gap_a, best.worst())) search_few(a, at, best);
  if (may_reach(gap_b, best.worst())) search_few(b, at, best);
}

}  // namespace platform
