// The soldier panel: prices and refunds by hero, the population cap, dismissing, the entry lists,
// and leaving the battle.
#include <gtest/gtest.h>

#include <vector>

#include "../common/battle_fixture.hpp"
#include "combat/player.hpp"
#include "defense_ui/summon_solider_button.hpp"
#include "platform/ui_button.hpp"

using namespace platform;

namespace {

// Checks what a soldier costs, what a dismissal pays back and when a place in the population is
// free again, first on the bare price functions and then through clicks on the soldier panel. The
// panel's nine places hold either soldiers on sale or soldiers to dismiss, and both the switch and
// a dismissal build them anew, so entries have to be fetched again afterwards. Gold and the
// population count change on the click itself, while the soldiers are looked at after a frame. The
// last tests stop the battle by the base's fall, by leaving, and by having neither a side nor
// enough gold.
TEST(summon_price_test, heroes_pay_and_get_back_their_share) {
  struct row {
    int hero, level, price;
    int summon;
    float hp_ratio;
    int refund;
  };
  // The refund goes by the price the hero paid, times the share returned and the health ratio,
  // with the fraction dropped: 25 x 0.7 = 17.5 gives 17, and 35 x 0.7 x 0.25 = 6.125 gives 6.
  const row rows[] = {
      {2, 0, 25, 10, 1.0f, 7},   // 0.4 of the price, 0.7 of that back
      {0, 3, 25, 20, 0.5f, 8},   // 0.8 of the price from level 3; 0.8 of that at half health
      {0, 2, 25, 25, 1.0f, 20},  // full price below level 3; still 0.8 back
      {1, 7, 25, 25, 1.0f, 17},  // other heroes: full price, 0.7 back
      {3, 0, 35, 35, 0.25f, 6},
  };
  for (const row& r : rows) {
    EXPECT_EQ(summon_solider_button::summon_price(r.price, r.hero, r.level), r.summon) << "hero " << r.hero;
    EXPECT_EQ(summon_solider_button::dismiss_refund(r.price, r.hero, r.level, r.hp_ratio), r.refund)
        << "hero " << r.hero << " at " << r.hp_ratio;
  }
}

class soldier_panel_test : public battle_fixture {
 protected:
  std::vector<summon_solider_button*> entries() const {
    std::vector<summon_solider_button*> out;
    for (game_object* o : hud().soldiers_transform->children())
      if (!o->destroy_pending())
        if (auto* b = o->get_component<summon_solider_button>()) out.push_back(b);
    return out;
  }
  // Type 1 is an entry of the summon list and type 0 one of the dismiss list. The result is null
  // when the weapon is not on sale or the dismiss list is showing.
  summon_solider_button* entry_for(int weapon) const {
    for (auto* b : entries())
      if (b->type_id == 1 && b->this_info.x == weapon) return b;
    return nullptr;
  }
  void tap(summon_solider_button& b) { ASSERT_TRUE(world->ui().simulate_click(b.owner())) << b.owner().path(); }
  // Presses the switch between the summon and the dismiss list and lets the new entries start.
  void press_switch() {
    ASSERT_TRUE(world->ui().simulate_click(hud().summon_return_solider_button->owner()));
    frames(1);
  }
  void show_dismiss_list() {
    // The flag is true while the summon list shows and false while the dismiss list does. Pressing
    // the switch in the wrong state would bring up the opposite list.
    ASSERT_TRUE(manager().is_return) << "the summon list is not the one shown";
    press_switch();
  }
  std::vector<player*> soldiers() const {
    std::vector<player*> out;
    for (auto& r : manager().players)
      if (creature* c = r.get())
        if (auto* p = dynamic_cast<player*>(c)) out.push_back(p);
    return out;
  }
};

TEST_F(soldier_panel_test, the_summon_list_shows_the_heros_soldiers_and_fills_nine_places) {
  struct row {
    int hero;
    size_t on_sale;
  };
  for (row r : {row{0, 8}, row{2, 8}}) {
    start_battle(r.hero);
    auto list = entries();
    ASSERT_EQ(list.size(), 9u) << "hero " << r.hero;
    size_t sold = 0;
    // The index runs on from the sold entries into the empty ones: with 8 on sale, places 0 to 7
    // follow the manager's order and place 8 must be blank.
    size_t i = 0;
    for (const auto& [weapon, soldier] : manager().can_summon_soldier_type) {
      EXPECT_EQ(list[i]->this_info, (summon_solider_button::pair{weapon, soldier}));
      EXPECT_GT(list[i]->shown_price, 0);
      ++i, ++sold;
    }
    EXPECT_EQ(sold, r.on_sale);
    for (; i < list.size(); ++i) {
      EXPECT_EQ(list[i]->this_info, (summon_solider_button::pair{0, 0})) << "empty slot " << i;
      EXPECT_EQ(list[i]->shown_price, 0);
    }
    EXPECT_TRUE(hud().summon_soldier_plane_a->get_bool("enter")) << "the panel is in at the start";
  }
}

TEST_F(soldier_panel_test, summoning_spends_gold_and_stops_at_the_population_cap) {
  start_battle(2);
  game_manager& m = manager();
  m.glod_coin = 1000;
  summon_solider_button* e = entry_for(24);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->shown_price, 8) << "hero 2 pays 0.4 of the assault rifle's 20";
  tap(*e);
  tap(*e);
  EXPECT_EQ(m.now_man_num, 2);
  EXPECT_EQ(m.glod_coin, 1000 - 16);
  // The third tap meets a cap of two; gold is plentiful, so only the cap can refuse it.
  tap(*e);
  EXPECT_EQ(notice(), "人口已达上限");
  EXPECT_EQ(m.now_man_num, 2);
  EXPECT_EQ(m.glod_coin, 1000 - 16) << "nothing spent at the cap";
  frames(1);
  ASSERT_EQ(soldiers().size(), 2u);
  for (player* p : soldiers()) {
    vec2 at = p->owner().position().xy();
    EXPECT_LE(std::abs(at.x), 3.2f);
    EXPECT_LE(std::abs(at.y), 3.2f);
    EXPECT_EQ(p->id, 0);
    EXPECT_EQ(p->arm_id, 24);
  }
  // The label counts the places left, not the soldiers present: it reads 0 with two summoned.
  EXPECT_EQ(hud().now_man_num_text->text, local_manager::instance->line(15) + ":0");
}

TEST_F(soldier_panel_test, summoning_without_the_gold_spends_nothing) {
  start_battle(0);
  game_manager& m = manager();
  // One short of the price of 20, the nearest amount that must be refused.
  m.glod_coin = 19;
  summon_solider_button* e = entry_for(24);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->shown_price, 20);
  tap(*e);
  EXPECT_EQ(notice(), local_manager::instance->line(16));
  EXPECT_EQ(m.now_man_num, 0);
  EXPECT_EQ(m.glod_coin, 19);
  tap(*entries().back());  // an empty slot does nothing
  EXPECT_EQ(m.glod_coin, 19);
}

TEST_F(soldier_panel_test, a_dismiss_refunds_by_health_and_frees_the_place_at_once) {
  start_battle(0, 3);
  game_manager& m = manager();
  m.glod_coin = 100;
  summon_solider_button* e = entry_for(24);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->shown_price, 16);  // 0.8 of 20 at level 3
  tap(*e);
  tap(*e);
  frames(1);
  ASSERT_EQ(soldiers().size(), 2u);
  player* hurt = soldiers()[0];
  hurt->hp = hurt->final_maxhp() * 0.5f;
  show_dismiss_list();
  auto list = entries();
  ASSERT_EQ(list.size(), 9u);
  EXPECT_EQ(list[0]->solider_c.get(), hurt) << "the base has no entry; soldiers in list order";
  EXPECT_EQ(list[0]->type_id, 0);
  // Two soldiers fill places 0 and 1; the places after them are blank and hold no soldier.
  EXPECT_EQ(list[2]->solider_c.get(), nullptr);
  EXPECT_FLOAT_EQ(list[0]->hp_bili, 0.5f);
  const int gold = m.glod_coin;
  tap(*list[0]);
  game_object* confirm = list[0]->owner().child(4);
  ASSERT_TRUE(confirm->active_self()) << "tapping shows the entry's confirm";
  EXPECT_FALSE(list[1]->owner().child(4)->active_self());
  ASSERT_TRUE(world->ui().simulate_click(*confirm));
  // 0.8 x 16 x 0.5 = 6.4, and the fraction is dropped. The base is the 16 paid, not the list price
  // of 20.
  EXPECT_EQ(m.glod_coin, gold + 6) << "0.8 x 16 x 0.5";
  EXPECT_EQ(m.now_man_num, 1);
  frames(1);
  EXPECT_EQ(soldiers().size(), 1u);
  EXPECT_FALSE(m.is_return) << "the dismiss list was built again";
  // The place is free again.
  press_switch();  // back to the summon list
  // Looked up anew, because the entry found at the start belonged to a list that has since been
  // replaced.
  tap(*entry_for(24));
  EXPECT_EQ(m.now_man_num, 2);
}

TEST_F(soldier_panel_test, dismissing_an_uncounted_soldier_keeps_the_count) {
  start_battle(0);
  game_manager& m = manager();
  spawn_soldier(8, 17, {2, 2}, false);  // a fighter of a building: it takes no place
  frames(1);
  ASSERT_EQ(soldiers().size(), 1u);
  show_dismiss_list();
  auto list = entries();
  tap(*list[0]);
  ASSERT_TRUE(world->ui().simulate_click(*list[0]->owner().child(4)));
  // The count was 0 before the dismissal, so taking one off without regard to the soldier's kind
  // would leave -1.
  EXPECT_EQ(m.now_man_num, 0);
  frames(1);
  EXPECT_TRUE(soldiers().empty());
}

TEST_F(soldier_panel_test, dismissing_takes_back_the_shared_bonus_of_hero_threes_soldiers) {
  start_battle(3, 2);
  game_manager& m = manager();
  // A copy by value, so it keeps the bonus as it was before the two soldiers add theirs.
  const game_library::zengyi before = m.player_zengyi;
  spawn_soldier(7, 14, {2, 2});
  spawn_soldier(5, 14, {-2, 2});  // the healer's own spell comes later; the bonus goes by the soldier
  // These soldiers did not come through the panel, so the count is set by hand to match them; two
  // dismissals then bring it to 0.
  m.now_man_num = 2;
  frames(1);
  ASSERT_EQ(soldiers().size(), 2u);
  EXPECT_FLOAT_EQ(m.player_zengyi.hp, before.hp + 0.1f);
  EXPECT_FLOAT_EQ(m.player_zengyi.recovery_value, before.recovery_value + 4);
  show_dismiss_list();
  for (int i = 0; i < 2; ++i) {
    auto list = entries();
    // The first place serves both times: after a dismissal and a frame the rebuilt list has moved
    // the remaining soldier up to it.
    tap(*list[0]);
    ASSERT_TRUE(world->ui().simulate_click(*list[0]->owner().child(4)));
    frames(1);
  }
  EXPECT_TRUE(soldiers().empty());
  EXPECT_FLOAT_EQ(m.player_zengyi.hp, before.hp);
  EXPECT_FLOAT_EQ(m.player_zengyi.recovery_value, before.recovery_value);
  EXPECT_EQ(m.now_man_num, 0);
}

TEST_F(soldier_panel_test, a_dismiss_entry_goes_when_its_soldier_dies) {
  start_battle(0);
  spawn_soldier(0, 24, {2, 2});
  manager().now_man_num = 1;
  frames(1);
  show_dismiss_list();
  summon_solider_button* e = entries()[0];
  ASSERT_NE(e->solider_c.get(), nullptr);
  EXPECT_NE(e->hp_text->text.find('/'), std::string::npos) << e->hp_text->text;
  e->solider_c->hp = -1;
  frames(2);
  // The dead soldier's entry goes without a blank one taking its place: 9 - 1 = 8.
  EXPECT_EQ(entries().size(), 8u);
}

TEST_F(soldier_panel_test, the_panel_button_slides_the_panel_in_and_out) {
  start_battle();
  ASSERT_TRUE(world->ui().simulate_click(hud().summon_soldier_plane_open_button->owner()));
  EXPECT_FALSE(hud().summon_soldier_plane_a->get_bool("enter"));
  ASSERT_TRUE(world->ui().simulate_click(hud().summon_soldier_plane_open_button->owner()));
  EXPECT_TRUE(hud().summon_soldier_plane_a->get_bool("enter"));
}

class leaving_test : public battle_fixture {};

TEST_F(leaving_test, the_bases_fall_stops_the_battle) {
  start_battle();
  game_manager& m = manager();
  creature* base = m.hero_mainbase->get_component<creature>();
  base->hp = 0;
  frames(1);
  EXPECT_EQ(speed(), 0.0f);
  EXPECT_TRUE(hud().back_menu_button->owner().active_self());
  EXPECT_TRUE(m.players.empty()) << "the fallen base left its list";
  world->time().time_scale = 1;
}

TEST_F(leaving_test, leaving_credits_three_tenths_of_a_tenth_of_the_gold) {
  start_battle();
  const int32_t before = player_data::load().glod_coin;
  manager().glod_coin = 1234;
  ASSERT_TRUE(world->ui().simulate_click(hud().return_menu_button->owner()));
  // The tenth is cut to a whole number first: 1234 / 10 = 123, then 123 x 0.3 = 36.9 gives 36.
  // Taking 0.03 of 1234 in one go would give 37.
  EXPECT_EQ(player_data::load().glod_coin, before + 36);
  frames(1);
  EXPECT_EQ(world->active_scene_name(), "start");
  EXPECT_EQ(speed(), 1.0f);
}

TEST_F(leaving_test, no_side_and_no_gold_to_rebuild_ends_the_battle) {
  for (int gold : {9, 10}) {
    start_battle();
    game_manager& m = manager();
    m.players.clear();
    m.glod_coin = gold;
    // A little over a second, so that the manager's once-a-second check runs at least once.
    seconds(1.1f);
    // Covers both sides of the limit in one line: with 9 gold the battle must have stopped, with
    // 10 it must still run.
    EXPECT_EQ(speed() == 0.0f, gold <= 9) << gold << " gold";
    world->time().time_scale = 1;
  }
}

}  // namespace
