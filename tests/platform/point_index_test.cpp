#include "platform/point_index.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using namespace platform;

namespace {

struct entry {
  vec2 at;
  int32_t group;
};

// The walks the index stands in for. The nearest of a group: the first one, replaced by any later
// one strictly nearer.
int walk_nearest(const std::vector<entry>& all, vec2 at, int32_t group) {
  int best = -1;
  float best_d = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].group != group) continue;
    const float d = distance(at, all[i].at);
    if (best < 0 || d < best_d) best = static_cast<int>(i), best_d = d;
  }
  return best;
}

// A few nearest: each pass takes the nearest not taken yet within reach (the first listed of equally
// near ones), leaving out the points nearer than sqrt(min_square).
std::vector<int> walk_few(const std::vector<entry>& all, vec2 at, int count, float reach, float min_square) {
  std::vector<int> out;
  for (int pass = 0; pass < count; ++pass) {
    int best = -1;
    float best_d = reach;
    for (size_t i = 0; i < all.size(); ++i) {
      if (std::find(out.begin(), out.end(), static_cast<int>(i)) != out.end()) continue;
      const vec2 d = all[i].at - at;
      const float square = d.x * d.x + d.y * d.y;
      if (square < min_square) continue;
      const float dist = std::sqrt(square);
      if (dist < best_d) best_d = dist, best = static_cast<int>(i);
    }
    if (best < 0) break;
    out.push_back(best);
  }
  return out;
}

void fill(point_index& index, const std::vector<entry>& all) {
  index.clear();
  for (size_t i = 0; i < all.size(); ++i) index.add(all[i].at, all[i].group, static_cast<uint32_t>(i));
  index.build();
}

// Points of three kinds: spread over a field, on a coarse lattice (many exactly equal distances) and
// stacked on one spot; in groups 0, 1 and 3, some far apart from the rest.
std::vector<entry> mixed_points(std::mt19937& rng, int n) {
  std::uniform_real_distribution<float> u(-30, 30);
  std::uniform_int_distribution<int> lattice(-6, 6), kind(0, 9), group(0, 2);
  std::vector<entry> all;
  for (int i = 0; i < n; ++i) {
    vec2 p;
    const int k = kind(rng);
    if (k < 5) p = {u(rng), u(rng)};
    else if (k < 9) p = {static_cast<float>(lattice(rng)), static_cast<float>(lattice(rng))};
    else p = {2.5f, -1.5f};
    const int g = group(rng);
    if (g == 2) p = p + vec2{200, 0};  // the third group stands far off
    all.push_back({p, g == 2 ? 3 : g});
  }
  return all;
}

TEST(point_index, nearest_is_the_walks_answer_ties_to_the_first_added) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-40, 240);
  std::uniform_int_distribution<int> lattice(-7, 7);
  point_index index;
  for (int n : {1, 5, 9, 40, 300, 2000}) {
    const std::vector<entry> all = mixed_points(rng, n);
    fill(index, all);
    ASSERT_EQ(index.size(), n);
    for (int q = 0; q < 400; ++q) {
      // Queries on the lattice and on the stacked spot meet the most ties.
      vec2 at = q % 3 == 0 ? vec2{static_cast<float>(lattice(rng)), static_cast<float>(lattice(rng))}
                           : (q % 7 == 0 ? vec2{2.5f, -1.5f} : vec2{u(rng), u(rng) * 0.3f});
      for (int32_t g : {0, 1, 3}) {
        point_index::hit h;
        const int expected = walk_nearest(all, at, g);
        ASSERT_EQ(index.nearest(at, g, h), expected >= 0) << "n " << n << " group " << g;
        if (expected < 0) continue;
        ASSERT_EQ(static_cast<int>(h.id), expected) << "n " << n << " group " << g << " at " << at.x << "," << at.y;
        ASSERT_EQ(h.distance, distance(at, all[static_cast<size_t>(expected)].at));
      }
    }
  }
}

TEST(point_index, a_few_nearest_are_the_passes_answer) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-35, 35);
  point_index index;
  std::vector<point_index::hit> hits;
  for (int n : {0, 3, 12, 500}) {
    const std::vector<entry> all = mixed_points(rng, n);
    fill(index, all);
    for (int q = 0; q < 300; ++q) {
      // Some searches stand on a point (the searcher itself), which the least square leaves out.
      const vec2 at = q % 4 == 0 && n > 0 ? all[static_cast<size_t>(q) % all.size()].at : vec2{u(rng), u(rng)};
      const int count = 1 + q % 6;
      const float reach = q % 5 == 0 ? 4.0f : 100.0f;
      const float min_square = 9.99999944e-11f;
      const std::vector<int> expected = walk_few(all, at, count, reach, min_square);
      index.nearest_few(at, count, reach, min_square, hits);
      ASSERT_EQ(hits.size(), expected.size()) << "n " << n << " query " << q;
      for (size_t i = 0; i < hits.size(); ++i)
        ASSERT_EQ(static_cast<int>(hits[i].id), expected[i]) << "n " << n << " query " << q << " rank " << i;
    }
  }
}

// A filter asked at search time drops points as a walk skipping them would.
TEST(point_index, a_filter_leaves_points_out_as_the_walk_skipping_them) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-20, 20);
  std::vector<entry> all = mixed_points(rng, 400);
  std::vector<char> hidden(all.size());
  for (size_t i = 0; i < all.size(); ++i) hidden[i] = i % 3 == 0;
  std::vector<entry> shown;
  std::vector<uint32_t> shown_id;
  for (size_t i = 0; i < all.size(); ++i)
    if (!hidden[i]) shown.push_back(all[i]), shown_id.push_back(static_cast<uint32_t>(i));
  point_index index;
  fill(index, all);
  auto accept = [](const void* context, uint32_t id) { return !(*static_cast<const std::vector<char>*>(context))[id]; };
  std::vector<point_index::hit> hits;
  for (int q = 0; q < 200; ++q) {
    const vec2 at{u(rng), u(rng)};
    const std::vector<int> expected = walk_few(shown, at, 4, 100, 0);
    index.nearest_few(at, 4, 100, 0, hits, accept, &hidden);
    ASSERT_EQ(hits.size(), expected.size());
    for (size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i].id, shown_id[static_cast<size_t>(expected[i])]);
  }
}

TEST(point_index, groups_come_highest_first_and_a_limit_picks_the_highest_below_it) {
  point_index index;
  index.add({0, 0}, 0, 0);
  index.add({1, 0}, 3, 1);
  index.add({2, 0}, -2, 2);
  index.add({3, 0}, 3, 3);
  index.build();
  EXPECT_EQ(index.groups(), (std::vector<int32_t>{3, 0, -2}));
  int32_t g = 99;
  EXPECT_TRUE(index.highest_group_up_to(5, g));
  EXPECT_EQ(g, 3);
  EXPECT_TRUE(index.highest_group_up_to(2, g));
  EXPECT_EQ(g, 0);
  EXPECT_FALSE(index.highest_group_up_to(-3, g));
  point_index::hit h;
  EXPECT_FALSE(index.nearest({0, 0}, 1, h));  // no point of group 1
  ASSERT_TRUE(index.nearest({5, 0}, 3, h));
  EXPECT_EQ(h.id, 3u);
}

TEST(point_index, a_rebuild_forgets_the_old_points_and_nothing_is_found_before_building) {
  point_index index;
  point_index::hit h;
  EXPECT_FALSE(index.nearest({0, 0}, 0, h));
  index.add({10, 10}, 0, 1);
  EXPECT_FALSE(index.nearest({0, 0}, 0, h));  // added but not built yet
  index.build();
  ASSERT_TRUE(index.nearest({0, 0}, 0, h));
  EXPECT_EQ(h.id, 1u);
  index.clear();
  index.add({-1, 0}, 0, 2);
  index.add({1, 0}, 0, 3);
  index.build();
  ASSERT_TRUE(index.nearest({0, 0}, 0, h));
  EXPECT_EQ(h.id, 2u);  // both 1 away: the first added
  EXPECT_EQ(h.distance, 1.0f);
}

}  // namespace
