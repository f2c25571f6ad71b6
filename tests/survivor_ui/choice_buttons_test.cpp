// Reroll, banish and skip on the talent choice panel.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/talent.hpp"
#include "run_fixture.hpp"
#include "session/local_manager.hpp"
#include "survivor_ui/deskill_choice_buttons.hpp"
namespace talent = game_library::talent;

namespace choice_buttons_cases {

const std::string plane = "Canvas/deskill_plane";
const std::string cards = plane + "/deskill_transform";

// Counts the copies of each id, so two pools compare equal whatever their order. The pool can hold
// a talent more than once, which a plain set would hide.
std::map<int32_t, int> counted(const std::vector<int32_t>& v) {
  std::map<int32_t, int> m;
  for (int32_t id : v) ++m[id];
  return m;
}

class choice_buttons_test : public run_fixture {
 protected:
  // Must return void, as ASSERT leaves only the function it stands in. After a failure here the
  // calling test still runs on.
  void level_up() {
    player()->add_level();
    ASSERT_EQ(speed(), 0);
    ASSERT_TRUE(shown(plane));
  }
  deskill_choice_buttons* buttons() const { return world->find_object_of_type<deskill_choice_buttons>(true); }
  std::string label(const std::string& button) const { return text_at(plane + "/" + button + "/label"); }
  // A missing object or one without a button counts as not pressable, so a wrong path fails a
  // positive check instead of crashing.
  bool pressable(const std::string& button) const {
    auto* o = world->find(plane + "/" + button);
    auto* b = o ? o->get_component<platform::ui_button>() : nullptr;
    return b && b->interactable;
  }
  // The card texts as the player reads them, in card order.
  std::vector<std::string> card_names() const {
    std::vector<std::string> out;
    // Cards are children named "0" to "5", and the name is also the index into drawn_deskill().
    for (int i = 0; i < 6; ++i) out.push_back(text_at(cards + "/" + std::to_string(i) + "/name"));
    return out;
  }
};

TEST_F(choice_buttons_test, reroll_draws_six_new_cards_three_times_a_run_and_keeps_the_pool) {
  start_run();
  level_up();
  EXPECT_EQ(label("reroll_button"), "重抽 (3)");
  // Taken while six cards are already on the panel. Cards on offer still count as part of the
  // pool, so the same counts must hold after each reroll.
  const auto pool_before = counted(hud()->deskill_pool);
  std::vector<std::vector<int32_t>> seen{hud()->drawn_deskill()};
  for (int left = 2; left >= 0; --left) {
    // A card is selected before each reroll, otherwise the checks that the selection and its
    // description are cleared would pass without testing anything.
    click(cards + "/0");
    click(plane + "/reroll_button");
    EXPECT_EQ(hud()->now_select_deskill_id, -1) << "the clicked card is gone";
    EXPECT_EQ(text_at(plane + "/deskill_info"), "");
    EXPECT_EQ(label("reroll_button"), "重抽 (" + std::to_string(left) + ")");
    ASSERT_EQ(hud()->drawn_deskill().size(), 6u);
    EXPECT_EQ(world->find(cards)->child_count(), 6);
    // Every card on the panel is one of the pool's talents, and drawing took nothing out of it.
    for (int32_t id : hud()->drawn_deskill()) EXPECT_GT(pool_before.count(id), 0u) << id;
    EXPECT_EQ(counted(hud()->deskill_pool), pool_before);
    seen.push_back(hud()->drawn_deskill());
  }
  EXPECT_FALSE(pressable("reroll_button"));
  EXPECT_EQ(buttons()->reroll_num, 0);
  // Called directly, past the disabled button, to show that the method itself also refuses when
  // reroll_num is 0.
  buttons()->reroll();  // no use left: nothing changes
  EXPECT_EQ(hud()->drawn_deskill(), seen.back());
  // Four draws of six out of 27 are not all the same (seed 42 gives four different panels).
  std::sort(seen.begin(), seen.end());
  // unique compares neighbours only, hence the sort. Panels are compared in card order, so the
  // same six talents in other places would count as a different panel.
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_TRUE(player()->player_deskill.empty()) << "a reroll takes no talent";
  EXPECT_TRUE(shown(plane));
  EXPECT_EQ(speed(), 0);
}

TEST_F(choice_buttons_test, banish_takes_the_chosen_talent_out_for_the_run_and_keeps_the_other_cards) {
  start_run();
  level_up();
  click(plane + "/banish_button");
  EXPECT_EQ(text_at(plane + "/deskill_info"), "请先点一张要放逐的天赋");
  EXPECT_EQ(buttons()->banish_num, 3) << "nothing chosen, no use spent";
  // Copies of the ids and texts, because the banish changes the panel they come from.
  const std::vector<int32_t> before = hud()->drawn_deskill();
  const std::vector<std::string> names_before = card_names();
  click(cards + "/4");
  click(plane + "/banish_button");
  const int32_t gone = before[4];
  EXPECT_EQ(hud()->banished_deskill, std::vector<int32_t>{gone});
  // Every copy in the pool has to go, not just the one on the card; a single one left could be
  // drawn again later.
  EXPECT_EQ(std::count(hud()->deskill_pool.begin(), hud()->deskill_pool.end(), gone), 0);
  const std::vector<int32_t>& after = hud()->drawn_deskill();
  ASSERT_EQ(after.size(), 6u);
  EXPECT_EQ(std::count(after.begin(), after.end(), gone), 0);
  // Only slot 4 is drawn anew. The others keep both id and text in place, so the player's view of
  // the panel does not jump.
  for (int i : {0, 1, 2, 3, 5}) {
    EXPECT_EQ(after[static_cast<size_t>(i)], before[static_cast<size_t>(i)]) << "card " << i << " stays";
    EXPECT_EQ(card_names()[static_cast<size_t>(i)], names_before[static_cast<size_t>(i)]);
  }
  EXPECT_NE(card_names()[4], names_before[4]);
  EXPECT_EQ(label("banish_button"), "放逐 (2)");
  EXPECT_EQ(hud()->now_select_deskill_id, -1);
  // The new card can be chosen as any other; the banished talent never comes back, not even when
  // the pool is refilled from the start.
  click(cards + "/4");
  click(plane + "/sure_select");
  EXPECT_EQ(player()->player_deskill, std::vector<int32_t>{after[4]});
  // Emptying the pool and calling deskill_start() puts the starting offer back. That refill must
  // leave out the ids in banished_deskill, or the talent would return by this way.
  hud()->deskill_pool.clear();
  hud()->deskill_start();
  EXPECT_EQ(std::count(hud()->deskill_pool.begin(), hud()->deskill_pool.end(), gone), 0);
  // Taking the first card each time keeps changing the pool through twenty more draws, follow-up
  // talents included.
  for (int i = 0; i < 20; ++i) {
    level_up();
    const auto& drawn = hud()->drawn_deskill();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), gone), 0);
    click(cards + "/0");
    click(plane + "/sure_select");
  }
}

TEST_F(choice_buttons_test, a_banished_follow_up_talent_never_joins_the_pool) {
  start_run();
  // The list is set by hand because hotter_burn is not on offer yet. It would enter the pool as a
  // follow-up when burning_hits is taken, and that is the step under test.
  hud()->banished_deskill = {talent::hotter_burn};
  hud()->use_deskill(talent::burning_hits);
  const auto& pool = hud()->deskill_pool;
  EXPECT_EQ(std::count(pool.begin(), pool.end(), talent::hotter_burn), 0);
  EXPECT_EQ(std::count(pool.begin(), pool.end(), talent::longer_burn), 1) << "its sibling comes as usual";
}

TEST_F(choice_buttons_test, banish_replaces_every_card_that_showed_the_talent) {
  start_run();
  // A pool of three 5s and three 7s gives a panel of exactly those six cards.
  hud()->deskill_pool = {5, 5, 5, 7, 7, 7};
  level_up();
  const std::vector<int32_t> before = hud()->drawn_deskill();
  ASSERT_EQ(std::count(before.begin(), before.end(), 5), 3);
  // Safe to use as an index because the count above has shown that there is a 5 on the panel.
  const size_t a_five = static_cast<size_t>(std::find(before.begin(), before.end(), 5) - before.begin());
  click(cards + "/" + std::to_string(a_five));
  click(plane + "/banish_button");
  const auto& after = hud()->drawn_deskill();
  // The banish was made on one card, but all three 5s have to be replaced, since the talent is out
  // for the whole run. What the new cards show is left open, except that it is not 5.
  EXPECT_EQ(std::count(after.begin(), after.end(), 5), 0);
  for (size_t i = 0; i < 6; ++i)
    if (before[i] == 7) { EXPECT_EQ(after[i], 7) << "card " << i << " stays"; }
  EXPECT_EQ(std::count(hud()->deskill_pool.begin(), hud()->deskill_pool.end(), 5), 0);
}

TEST_F(choice_buttons_test, skip_takes_nothing_keeps_the_pool_and_gives_a_little_experience) {
  start_run();
  level_up();
  ASSERT_EQ(player()->level, 1);
  const auto pool_before = counted(hud()->deskill_pool);
  // Cleared so that what is left afterwards is the refund alone: 0.2 * 12 = 2.4.
  player()->exp = 0;
  click(plane + "/skip_button");
  EXPECT_FALSE(shown(plane));
  EXPECT_EQ(speed(), 1);
  EXPECT_TRUE(player()->player_deskill.empty());
  EXPECT_EQ(counted(hud()->deskill_pool), pool_before);
  EXPECT_FLOAT_EQ(player()->exp, 0.2f * 12) << "a fifth of the 12 points level 1 needs";
  EXPECT_EQ(buttons()->skip_count, 1);
  // Near the mark the refund stops one point short of it: a skip never opens a choice by itself.
  level_up();
  // A fifth of 19 is 3.8, which would lift 18 to 21.8 and past the mark. The limit is 19 - 1 = 18,
  // already reached, so this skip adds nothing.
  player()->exp = 18;  // level 2 needs 19
  click(plane + "/skip_button");
  EXPECT_FLOAT_EQ(player()->exp, 18);
  // Unlike the other two labels this one carries no number of uses left.
  EXPECT_EQ(label("skip_button"), "跳过");
}

TEST_F(choice_buttons_test, skip_with_talent_20_still_gives_the_second_choice) {
  start_run();
  hud()->use_deskill(talent::second_choice);
  level_up();
  // A skip uses up only one of the two choices. The second panel opens at once and the game stays
  // paused until that one is answered too.
  click(plane + "/skip_button");
  EXPECT_TRUE(shown(plane)) << "the extra choice of the same level-up";
  EXPECT_TRUE(hud()->is_second_select_deskill);
  EXPECT_EQ(speed(), 0);
  click(plane + "/skip_button");
  EXPECT_FALSE(shown(plane));
  EXPECT_EQ(speed(), 1);
}

TEST_F(choice_buttons_test, the_uses_are_per_run_and_shown_in_english) {
  start_run();
  level_up();
  click(plane + "/reroll_button");
  // Banish needs a selected card, and the reroll has just cleared any selection.
  click(cards + "/0");
  click(plane + "/banish_button");
  click(plane + "/skip_button");
  local_manager::instance->change_langage(local_manager::language::english);
  level_up();
  EXPECT_EQ(label("reroll_button"), "Reroll (2)");
  EXPECT_EQ(label("banish_button"), "Banish (2)");
  EXPECT_EQ(label("skip_button"), "Skip");
  // Set back before the new run, because the checks below read the Chinese labels.
  local_manager::instance->change_langage(local_manager::language::chinese);
  // A new run starts with three of each again.
  world->load_scene("survivor_scene");
  frames(1);
  start_run();
  level_up();
  EXPECT_EQ(label("reroll_button"), "重抽 (3)");
  EXPECT_EQ(label("banish_button"), "放逐 (3)");
  // The banished talents belong to the run as well, so the one banished above is on offer again.
  EXPECT_TRUE(hud()->banished_deskill.empty());
}

// The same seed and the same presses give the same cards: the buttons draw from the game's source.
TEST_F(choice_buttons_test, rerolls_and_banishes_repeat_with_the_seed) {
  // The lambda returns a copy of the cards, which matters because the second call builds a new
  // world while the first result is still needed.
  auto play = [this] {
    new_world();
    start_run();
    level_up();
    // Both ways of drawing are used, a full panel and a single replaced card, so either one
    // drawing from another random source would show up.
    click(plane + "/reroll_button");
    click(cards + "/2");
    click(plane + "/banish_button");
    return hud()->drawn_deskill();
  };
  const auto first = play();
  EXPECT_EQ(play(), first);
}

}  // namespace choice_buttons_cases
