// Chain lightning, its links, and the jagged flash.
#include <algorithm>
#include <vector>

#include "combat/Flash.hpp"
#include "combat/thunder_chain.hpp"
#include "combat/thunder_script.hpp"
#include "special_fixture.hpp"

using game_library::creature_team;
using platform::vec2;
using platform::vec3;

namespace {

// Checks the chain weapon from target search to drawn links. An attack call asks the manager for
// the nearest opponents, hurts them and lays one link object between each neighbouring pair,
// starting at the wielder. Links are built from a template, kept by the weapon and hidden when
// spare. The last tests leave the weapon out and check the points that a single link and the flash
// write to their line renderers.
platform::game_object& link_object(platform::engine& e) {
  platform::game_object& o = e.create_object("link");
  o.add_component<platform::line_renderer>();
  o.add_component<thunder_script>();
  return o;
}

class chain_test : public special_fixture {
 protected:
  // The weapon is given only the address of this template, so it lives in the fixture and not in a
  // helper's local variable.
  platform::object_template link_template{"link",
                                          [](platform::engine& e) -> platform::game_object& { return link_object(e); }};
  // With the default attack of 50 one attack call takes 1 hp from each linked enemy, which is
  // where the 999 in the tests comes from. The through count is an upper limit on links, not a
  // promise.
  thunder_chain& give_chain(creature& c, int through, float attack = 50) {
    auto r = record(23, attack);
    r.arm_type = ::arm_type::magic;
    r.through_num = through;
    auto& g = give<thunder_chain>(c, r);
    g.thunder_perfab = &link_template;
    return g;
  }
  // Put into the manager's enemy list by hand, because the chain finds its targets through the
  // manager's search.
  weapon_test_creature& listed_foe(vec2 at) {
    auto& f = foe(at);
    f.hold_fire = true;
    gm->enemys.emplace_back(&f);
    return f;
  }
  weapon_test_creature& wielder() {
    auto& s = soldier({0, 0});
    s.hold_fire = true;
    gm->players.emplace_back(&s);
    return s;
  }
  std::vector<thunder_script*> shown_links() { return world.find_objects_of_type<thunder_script>(); }
};

TEST_F(chain_test, links_run_from_the_wielder_through_the_nearest_enemies_in_range) {
  struct chain_case {
    int through;
    // Asking for 3 gives only 2 links, since the third enemy stands at 150, out of range.
    size_t links;
  } cases[] = {{0, 0}, {1, 1}, {3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "through " << c.through);
    auto& s = wielder();
    // Listed before the nearer one, so the order of the links can come only from distance and not
    // from the list.
    auto& far = listed_foe({5, 0});
    auto& near = listed_foe({2, 0});
    auto& out_of_range = listed_foe({150, 0});
    auto& g = give_chain(s, c.through);
    g.to_attack({1, 0}, s);
    frames(1);
    ASSERT_EQ(g.thunder_scripts.size(), c.links);
    // The wielder takes the first place, so there is always one target more than there are links.
    ASSERT_EQ(g.target_transform.size(), c.links + 1);
    EXPECT_EQ(g.target_transform[0].get(), &s);
    EXPECT_FLOAT_EQ(near.hp, c.links >= 1 ? 999 : 1000);
    EXPECT_FLOAT_EQ(far.hp, c.links >= 2 ? 999 : 1000);
    EXPECT_FLOAT_EQ(out_of_range.hp, 1000);
    if (c.links >= 1) {
      EXPECT_EQ(g.target_transform[1].get(), &near);
      EXPECT_EQ(g.thunder_scripts[0]->startPos, s.owner().position());
      EXPECT_EQ(g.thunder_scripts[0]->endPos, near.owner().position());
    }
    if (c.links >= 2) {
      EXPECT_EQ(g.thunder_scripts[1]->startPos, near.owner().position());
      EXPECT_EQ(g.thunder_scripts[1]->endPos, far.owner().position());
    }
    world.destroy(s.owner());
    for (auto* f : {&far, &near, &out_of_range}) world.destroy(f->owner());
    frames(2);  // the weapon goes, then its links
    EXPECT_TRUE(world.find_objects_of_type<thunder_script>(true).empty()) << "links go with the weapon";
  }
}

TEST_F(chain_test, link_objects_are_reused_and_hidden_when_not_needed) {
  auto& s = wielder();
  auto& a = listed_foe({2, 0});
  auto& b = listed_foe({4, 0});
  auto& g = give_chain(s, 3);
  g.to_attack({1, 0}, s);
  // A copy, kept to show later that the second attack uses the same object and has not built a new
  // one.
  auto made = g.thunder_scripts;
  ASSERT_EQ(made.size(), 2u);
  world.destroy(b.owner());
  // The destroyed enemy has to be gone before the next attack, which then needs only one link.
  frames(1);
  g.to_attack({1, 0}, s);
  ASSERT_EQ(g.thunder_scripts.size(), 2u);
  EXPECT_EQ(g.thunder_scripts[0].get(), made[0].get());
  EXPECT_TRUE(g.thunder_scripts[0]->owner().active_self());
  EXPECT_FALSE(g.thunder_scripts[1]->owner().active_self()) << "the link not needed is hidden";
  g.stop_attack();
  EXPECT_FALSE(g.thunder_scripts[0]->owner().active_self());
  g.to_attack({1, 0}, s);
  EXPECT_TRUE(g.thunder_scripts[0]->owner().active_self());
  // Passing true counts hidden objects too, and the second link is still hidden at this point.
  EXPECT_EQ(world.find_objects_of_type<thunder_script>(true).size(), 2u) << "nothing new made";
  // Three attack calls at 1 hp each; the enemy that went was hit only by the first.
  EXPECT_FLOAT_EQ(a.hp, 1000 - 3);
}

// The chain's search fills a list it keeps: the same answer as the returning search, nearest
// first, never the unfindable, the far or the asker itself, and no new memory once it has grown.
TEST_F(chain_test, the_search_into_a_kept_list_answers_as_the_returning_one_and_keeps_its_memory) {
  auto& s = wielder();
  // Stands exactly on the point searched from and must not be in the answer, although its distance
  // is the smallest.
  auto& at_asker = listed_foe({0, 0});
  auto& third = listed_foe({-6, 0});
  auto& nearest = listed_foe({0, 2});
  auto& hidden = listed_foe({1, 0});
  hidden.can_find = false;
  auto& far = listed_foe({120, 0});
  auto& second = listed_foe({3, 3});
  (void)at_asker, (void)far;
  // Distances are 2, about 4.24 and 6, while the three were listed as third, nearest, second.
  const std::vector<creature*> all{&nearest, &second, &third};
  // Eight entries are more than any count below asks for, so the list never has a reason to grow
  // and its address must stay the same.
  std::vector<creature*> kept(8, &s);  // stale contents are cleared
  for (int count : {5, 3, 2, 1, 0}) {
    SCOPED_TRACE(testing::Message() << "count " << count);
    const auto returned = gm->get_nearest_creature({0, 0}, creature_team::enemy, count);
    const creature* const* memory = kept.data();
    gm->get_nearest_creature({0, 0}, creature_team::enemy, count, kept);
    EXPECT_EQ(kept, returned);
    // Only three enemies qualify: counts 5 and 3 both give three, 2 gives two and 0 gives an empty
    // list.
    const size_t n = static_cast<size_t>(std::min(count, 3));
    EXPECT_EQ(kept, std::vector<creature*>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_EQ(kept.data(), memory) << "the list's memory is reused";
  }
}

// The price is 50, so one attack call costs 50 / 50 = 1 hp and 100 becomes 99. Both conditions are
// needed: hero 3 selected and a wielder on the player's side. This test lists no opponent, so the
// price is due even when nobody is hit.
TEST_F(chain_test, the_third_heros_wielders_pay_a_fiftieth_of_the_price_a_step) {
  struct price_case {
    int hero;
    creature_team team;
    float hp_after;
  } cases[] = {{3, creature_team::player, 99}, {0, creature_team::player, 100}, {3, creature_team::enemy, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "hero " << c.hero);
    gm->select_hero = c.hero;
    gm->hero_values[0] = 50;
    auto& s = spawn(c.team, {0, 0}, 100);
    s.hold_fire = true;
    auto& g = give_chain(s, 1);
    g.to_attack({1, 0}, s);
    EXPECT_FLOAT_EQ(s.hp, c.hp_after);
    world.destroy(s.owner());
    frames(1);
  }
}

TEST_F(chain_test, a_link_has_two_more_points_than_its_size_and_its_ends_never_move) {
  platform::game_object& o = link_object(world);
  auto& t = *o.get_component<thunder_script>();
  t.PosSize = 8;
  t.useArcing = false;
  t.useSine = true;
  t.useWiggle = true;
  t._RandomSize = 0.1f;
  frames(1);
  t.change_position({1, 2, 0}, {7, 2, 0});
  // The link is 6 long, from x 1 to 7, so the scale is 3.
  EXPECT_FLOAT_EQ(t._SineScaleX, 3) << "half the length of a short link";
  ASSERT_EQ(t.posList.size(), 10u);
  auto& line = *o.get_component<platform::line_renderer>();
  bool interior_moved = false;
  for (int f = 0; f < 30; ++f) {
    frames(1);
    ASSERT_EQ(line.position_count(), 10);
    EXPECT_EQ(line.points.front(), (vec3{1, 2, 0}));
    EXPECT_EQ(line.points.back(), (vec3{7, 2, 0}));
    // Points 1 to 8 are the inner ones; 0 and 9 are the fixed ends.
    for (int i = 1; i < 9; ++i) {
      EXPECT_FLOAT_EQ(line.points[static_cast<size_t>(i)].x, t.posList[static_cast<size_t>(i)].x) << "only y moves";
      if (line.points[static_cast<size_t>(i)].y != 2) interior_moved = true;
    }
  }
  EXPECT_TRUE(interior_moved);
  t.change_position({0, 0, 0}, {30, 0, 0});
  // Half of 30 would be 15, so the rule for short links no longer applies at this length.
  EXPECT_FLOAT_EQ(t._SineScaleX, 5) << "long links wave five times";
  // Ten points leave nine gaps, hence 30 / 9 for the first inner point.
  EXPECT_EQ(t.posList[1], (vec3{30.0f / 9, 0, 0}));
}

TEST_F(chain_test, the_flash_has_two_more_points_than_asked_with_fixed_ends) {
  struct flash_case {
    int points;
    float offset;
  } cases[] = {{5, 1}, {0, 1}, {3, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "points " << c.points);
    platform::game_object& o = world.create_object("flash");
    o.set_position({3, 1});
    auto& line = o.add_component<platform::line_renderer>();
    auto& f = o.add_component<Flash>();
    f.pointNumber = c.points;
    f.offset = c.offset;
    for (int step = 0; step < 5; ++step) {
      frames(1);
      ASSERT_EQ(line.position_count(), c.points + 2);
      // The ends lie one to each side of the object at {3, 1}, and the line runs from right to
      // left.
      EXPECT_EQ(line.points.front(), (vec3{4, 1, 0}));
      EXPECT_EQ(line.points.back(), (vec3{2, 1, 0}));
      for (int i = 1; i <= c.points; ++i) {
        // The width of 2 is divided by the count plus two. With 3 points the third has its base at
        // 4 - 2 * 3 / 5 = 2.8.
        const float base_x = 4 - 2.0f * static_cast<float>(i) / static_cast<float>(c.points + 2);
        const vec3 p = line.points[static_cast<size_t>(i)];
        // A point may stray up to 0.25 to the left of its base and never to the right. Its height
        // strays by at most half the offset, so 2 for an offset of 4.
        EXPECT_GE(p.x, base_x - 0.25f - 1e-5f);
        EXPECT_LE(p.x, base_x + 1e-5f);
        EXPECT_LE(std::abs(p.y - 1), c.offset / 2 + 1e-5f);
      }
    }
    world.destroy(o);
    frames(1);
  }
}

}  // namespace
