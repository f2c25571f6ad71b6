#include "platform/point_index.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
float coordinate(vec2 p, uint8_t axis) { return axis == 0 ? p.x : p.y; }

// The squared distance and the distance as platform::distance works them out.
float square_between(vec2 a, vec2 b) {
  const vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}
}  // namespace

void point_index::clear() {
  points_.clear();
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
  splits_.assign(points_.size(), split{});
  spans_.clear();
  group_keys_.clear();
  for (uint32_t i = 0; i < points_.size();) {
    uint32_t j = i + 1;
    while (j < points_.size() && points_[j].group == points_[i].group) ++j;
    spans_.push_back({points_[i].group, i, j});
    group_keys_.push_back(points_[i].group);
    build_range(i, j);
    i = j;
  }
  built_ = true;
}

// A node splits its points at their median along the longer side of their box: the ones before
// the middle are no farther along that axis than the middle one, the ones from it on no nearer.
void point_index::build_range(uint32_t begin, uint32_t end) {
  if (end - begin <= leaf_size) return;
  vec2 lo = points_[begin].at, hi = lo;
  for (uint32_t i = begin + 1; i < end; ++i) {
    const vec2 p = points_[i].at;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const uint8_t axis = hi.x - lo.x >= hi.y - lo.y ? 0 : 1;
  const uint32_t middle = begin + (end - begin) / 2;
  std::nth_element(points_.begin() + begin, points_.begin() + middle, points_.begin() + end,
                   [axis](const point& a, const point& b) { return coordinate(a.at, axis) < coordinate(b.at, axis); });
  splits_[middle] = {coordinate(points_[middle].at, axis), axis};
  build_range(begin, middle);
  build_range(middle, end);
}

bool point_index::highest_group_up_to(int32_t limit, int32_t& group) const {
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
    bool found = false;
    search_one(s.begin, s.end, at, out, best_order, found);
    return found;
  }
  return false;
}

void point_index::search_one(uint32_t begin, uint32_t end, vec2 at, hit& best, uint32_t& best_order,
                             bool& found) const {
  if (end - begin <= leaf_size) {
    for (uint32_t i = begin; i < end; ++i) {
      const point& p = points_[i];
      const float d = std::sqrt(square_between(at, p.at));
      if (!found || d < best.distance || (d == best.distance && p.order < best_order)) {
        best = {p.id, d};
        best_order = p.order;
        found = true;
      }
    }
    return;
  }
  const uint32_t middle = begin + (end - begin) / 2;
  const split& s = splits_[middle];
  const float offset = coordinate(at, s.axis) - s.at;
  const bool before = offset < 0;
  if (before) search_one(begin, middle, at, best, best_order, found);
  else search_one(middle, end, at, best, best_order, found);
  if (!found || may_reach(std::fabs(offset), best.distance)) {
    if (before) search_one(middle, end, at, best, best_order, found);
    else search_one(begin, middle, at, best, best_order, found);
  }
}

void point_index::nearest_few(vec2 at, int32_t count, float reach, float min_square, std::vector<hit>& out) const {
  out.clear();
  orders_.clear();
  if (!built_ || count <= 0) return;
  best_list best{&out, &orders_, static_cast<size_t>(count), reach, min_square};
  for (const group_span& s : spans_) search_few(s.begin, s.end, at, best);
}

void point_index::offer(best_list& best, const point& p, float d) {
  std::vector<hit>& out = *best.out;
  std::vector<uint32_t>& orders = *best.orders;
  auto before = [&](size_t i) { return d < out[i].distance || (d == out[i].distance && p.order < orders[i]); };
  if (best.full() && !before(out.size() - 1)) return;
  size_t at = out.size();
  while (at > 0 && before(at - 1)) --at;
  if (best.full()) {
    out.pop_back();
    orders.pop_back();
  }
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), hit{p.id, d});
  orders.insert(orders.begin() + static_cast<std::ptrdiff_t>(at), p.order);
}

void point_index::search_few(uint32_t begin, uint32_t end, vec2 at, best_list& best) const {
  if (end - begin <= leaf_size) {
    for (uint32_t i = begin; i < end; ++i) {
      const point& p = points_[i];
      const float square = square_between(p.at, at);
      if (square < best.min_square) continue;
      const float d = std::sqrt(square);
      if (d < best.reach) offer(best, p, d);
    }
    return;
  }
  const uint32_t middle = begin + (end - begin) / 2;
  const split& s = splits_[middle];
  const float offset = coordinate(at, s.axis) - s.at;
  const bool before = offset < 0;
  if (before) search_few(begin, middle, at, best);
  else search_few(middle, end, at, best);
  if (may_reach(std::fabs(offset), best.worst())) {
    if (before) search_few(middle, end, at, best);
    else search_few(begin, middle, at, best);
  }
}

}  // namespace platform
