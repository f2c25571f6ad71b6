#include <string>
#include <vector>

#include "data/talent.hpp"
#include "platform/ui_image.hpp"
#include "run_fixture.hpp"
namespace talent = game_library::talent;

namespace {

const std::string plane = "Canvas/deskill_plane";
const std::string cards = plane + "/deskill_transform";

class choice_panel_test : public run_fixture {
 protected:
  // A level-up as the player gets it: the panel opens and the game stands still.
  void level_up() {
    player()->add_level();
    ASSERT_EQ(speed(), 0);
    ASSERT_TRUE(shown(plane));
  }
  // A missing card box gives -1, so it cannot be mistaken for a panel without cards.
  int cards_shown() const {
    auto* box = world->find(cards);
    return box ? box->child_count() : -1;
  }
  // Clicks the first card showing `id`.
  void pick(int32_t id) {
    const auto& drawn = hud()->drawn_deskill();
    auto it = std::find(drawn.begin(), drawn.end(), id);
    ASSERT_NE(it, drawn.end()) << "talent " << id << " is not on the panel";
    click(cards + "/" + std::to_string(it - drawn.begin()));
  }
};

TEST_F(choice_panel_test, confirming_without_a_card_asks_for_one_and_keeps_the_panel) {
  start_run();
  level_up();
  click(plane + "/sure_select");
  EXPECT_EQ(text_at(plane + "/deskill_info"), "请选择一个天赋");
  EXPECT_TRUE(shown(plane));
  EXPECT_EQ(speed(), 0);
  EXPECT_TRUE(player()->player_deskill.empty());
}

TEST_F(choice_panel_test, a_card_shows_its_talent_and_confirming_takes_it_once_and_resumes) {
  start_run();
  level_up();
  ASSERT_EQ(cards_shown(), 6);
  const std::vector<int32_t> drawn = hud()->drawn_deskill();
  // Both lists are copied before the confirm, which changes the pool.
  const std::vector<int32_t> pool_before = hud()->deskill_pool;
  click(cards + "/2");
  EXPECT_EQ(hud()->now_select_deskill_id, drawn[2]);
  // rfind with position 0 can match only at the very start, so this asks whether the text begins
  // with the title's markup.
  EXPECT_EQ(text_at(plane + "/deskill_info").rfind("<color=#404040><size=53>", 0), 0u);
  EXPECT_NE(text_at(plane + "/deskill_info").find("</size></color>\n\n"), std::string::npos);
  click(plane + "/sure_select");
  EXPECT_FALSE(shown(plane));
  EXPECT_EQ(speed(), 1);
  EXPECT_EQ(player()->player_deskill, std::vector<int32_t>{drawn[2]});
  // The five cards not chosen stay on offer; the chosen one leaves the pool once.
  EXPECT_EQ(hud()->deskill_pool.size() + 1,
            pool_before.size() + survivor_ui_manager::deskill_children(drawn[2]).size());
  // Other copies of the same talent stay, so it can be offered again.
  EXPECT_EQ(std::count(hud()->deskill_pool.begin(), hud()->deskill_pool.end(), drawn[2]),
            std::count(pool_before.begin(), pool_before.end(), drawn[2]) - 1);
}

// From the keyboard (or a pad's A) a level-up takes one press: the first card has the focus when
// the choice opens and Enter takes it. Moving the focus shows a card's description without choosing
// it; a pointer still clicks a card, then confirms.
TEST_F(choice_panel_test, the_first_card_has_the_focus_and_enter_takes_it) {
  start_run();
  auto press = [&](const char* key) {
    world->input().keys_down.insert(key);
    world->input().keys_held.insert(key);
    frames(1);
    world->input().keys_held.erase(key);
  };
  for (const char* key : {"return", "space", "pad_a"}) {
    SCOPED_TRACE(key);
    level_up();
    frames(1);
    ASSERT_NE(world->ui().focused(), nullptr);
    EXPECT_EQ(world->ui().focused()->path(), cards + "/0");
    EXPECT_EQ(hud()->now_select_deskill_id, -1) << "the focus alone chooses nothing";
    const int32_t first = hud()->drawn_deskill()[0];
    const size_t held = player()->player_deskill.size();
    press(key);
    ASSERT_EQ(player()->player_deskill.size(), held + 1) << "one press took a talent";
    EXPECT_EQ(player()->player_deskill.back(), first);
    EXPECT_FALSE(shown(plane));
    EXPECT_EQ(speed(), 1);
  }
  // The arrows move the focus and show the focused card's description.
  level_up();
  frames(1);
  press("right");
  ASSERT_NE(world->ui().focused(), nullptr);
  EXPECT_EQ(world->ui().focused()->path(), cards + "/1");
  EXPECT_NE(text_at(plane + "/deskill_info"), "");
  EXPECT_EQ(hud()->now_select_deskill_id, -1);
  click(plane + "/sure_select");
  EXPECT_EQ(text_at(plane + "/deskill_info"), "请选择一个天赋") << "a preview is not a choice";
}

// Each card shows its talent's picture, and a talent already held says how many times.
TEST_F(choice_panel_test, cards_show_a_picture_and_how_many_are_held) {
  start_run();
  hud()->use_deskill(7);
  hud()->use_deskill(7);
  hud()->deskill_pool = {7, 8, 9, 10, 11, 16};
  level_up();
  const auto& drawn = hud()->drawn_deskill();
  ASSERT_EQ(drawn.size(), 6u);
  for (size_t i = 0; i < drawn.size(); ++i) {
    const std::string card = cards + "/" + std::to_string(i);
    SCOPED_TRACE(card);
    const auto* icon = world->find(card + "/icon")->get_component<platform::ui_image>();
    EXPECT_EQ(icon->icon, survivor_ui_manager::deskill_icon(drawn[i]));
    EXPECT_EQ(text_at(card + "/count"), drawn[i] == 7 ? "已有 ×2" : "");
  }
}

TEST_F(choice_panel_test, a_small_pool_is_refilled_in_the_middle_of_the_draw) {
  start_run();
  hud()->deskill_pool = {5, 7};
  level_up();
  EXPECT_EQ(cards_shown(), 6);
  const auto& drawn = hud()->drawn_deskill();
  ASSERT_EQ(drawn.size(), 6u);
  // The first two draws emptied the pool; the other four came from the starting offer.
  EXPECT_TRUE(std::is_permutation(drawn.begin(), drawn.begin() + 2, std::vector<int32_t>{5, 7}.begin()));
  // The two draws leave 0, the refill brings 27, four more draws leave 23, and with the six cards
  // counted back in there are 29.
  EXPECT_EQ(hud()->deskill_pool.size(), 27u + 2u);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(shown(cards + "/" + std::to_string(i)));
}

TEST_F(choice_panel_test, talent_20_asks_twice_per_level_up) {
  start_run();
  hud()->use_deskill(talent::second_choice);
  // The second round shows that the flag for the extra choice is reset, so each level-up asks
  // twice again and not only the first.
  for (int round = 0; round < 2; ++round) {
    level_up();
    click(cards + "/0");
    click(plane + "/sure_select");
    EXPECT_TRUE(shown(plane)) << "round " << round << ": the second choice";
    EXPECT_TRUE(hud()->is_second_select_deskill);
    EXPECT_EQ(speed(), 0);
    click(cards + "/1");
    click(plane + "/sure_select");
    EXPECT_FALSE(shown(plane)) << "round " << round;
    EXPECT_FALSE(hud()->is_second_select_deskill);
    EXPECT_EQ(speed(), 1);
  }
  // second_choice itself and two talents in each of two rounds: 1 + 2 * 2 = 5.
  EXPECT_EQ(player()->player_deskill.size(), 5u);
}

TEST_F(choice_panel_test, the_pause_button_cannot_end_a_talent_choice) {
  start_run();
  // First the button is shown to pause and resume in normal play, so that its having no effect
  // during the choice below means something.
  click("Canvas/stop_button");
  EXPECT_EQ(speed(), 0);
  click("Canvas/stop_button");
  EXPECT_EQ(speed(), 1);
  level_up();
  click("Canvas/stop_button");
  EXPECT_EQ(speed(), 0);
  EXPECT_TRUE(shown(plane));
}

// The end panel takes the place of a boss's talent choice still open; a revive brings it back.
TEST_F(choice_panel_test, the_end_panel_replaces_an_open_boss_choice_until_a_revive) {
  // The coin is saved before the run starts; it pays for the revive further down.
  player_data p = player_data::load();
  p.relife_coin = 1;
  player_data::save(p);
  start_run();
  hud()->open_soldier_deskill_plane();  // a boss kill: the game goes on
  // A boss's choice does not stop the game, unlike a level-up's. That is why the player can die
  // while it is open.
  EXPECT_EQ(speed(), 1);
  player()->hp = 0;
  frames(1);
  ASSERT_TRUE(player()->is_dead);
  ASSERT_TRUE(shown("Canvas/reward_plane"));
  EXPECT_FALSE(shown(plane)) << "the cards show through the end panel";
  EXPECT_EQ(hud()->shown_panel(), survivor_ui_manager::panel::reward);
  // Once the end panel is up the clock must stand still, however many frames pass.
  const int32_t t = run()->game_time;
  frames(200);
  EXPECT_EQ(run()->game_time, t);
  click("Canvas/reward_plane/open_relife_button");
  click("Canvas/relife_plane/relife_button");
  EXPECT_TRUE(shown(plane));
  EXPECT_EQ(hud()->shown_panel(), survivor_ui_manager::panel::deskill);
  click(cards + "/0");
  click(plane + "/sure_select");
  EXPECT_FALSE(shown(plane));
  // The choice that came back can be finished as usual, and the game runs on afterwards.
  EXPECT_EQ(speed(), 1);
}

TEST_F(choice_panel_test, the_push_back_throws_nearby_monsters_out_and_lets_them_go) {
  start_run();
  auto& pool = *survivor_mode_enemy_object_pool::instance;
  // One monster at 4 and one at 16, on either side of the reach of the push.
  auto& near = pool.creat_enemy(0, {4, 0, 0});
  auto& far = pool.creat_enemy(0, {16, 0, 0});
  frames(1);
  level_up();
  click(cards + "/0");
  click(plane + "/sure_select");
  auto* n = near.get_component<survivor_enemy>();
  auto* f = far.get_component<survivor_enemy>();
  // While it is thrown a monster cannot move by itself, or its walk towards the player would work
  // against the push.
  EXPECT_FALSE(n->can_move);
  EXPECT_TRUE(f->can_move);
  frames(10);
  EXPECT_GT(near.position().x, 4.5f);  // thrown outwards
  frames(20);
  // Thirty frames after the choice it is still held, after forty it is free: the hold ends
  // somewhere between the two.
  EXPECT_FALSE(n->can_move);
  frames(10);
  EXPECT_TRUE(n->can_move);
}

}  // namespace
