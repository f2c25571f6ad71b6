// Soldier talents: the two pools, the three-card choice after a wave, the cards and their
// description, the confirm, what each talent changes, and a talent table too small for a choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../common/battle_fixture.hpp"
#include "combat/arm.hpp"
#include "combat/player.hpp"
#include "data/soldiers_deskill.hpp"
#include "defense/soldier_deskill_draw.hpp"
#include "platform/random_source.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"

using namespace platform;
using game_library::soldiers_deskill;
using game_library::zengyi;

namespace {

// Drives soldier talents through a running battle: a wave's end opens a panel of up to three
// cards, a tap stores that card's id in the manager, and the confirm applies it and resets the id
// to -1. The helpers read the panel from the HUD's children and tap cards through simulated
// clicks, so the tests share the manager's selected id as hidden state. Later tests skip the panel
// and call use_soldier_deskill directly to check what each id changes. The last test needs no
// battle and exercises the draw alone.
class soldier_deskill_test : public battle_fixture {
 protected:
  // Parsed afresh from the current text asset at each call, so the result follows a language
  // change or a table swapped in by a test.
  std::vector<soldiers_deskill> table() const {
    return soldiers_deskill::get_soldiers_deskill_list(local_manager::instance->soldiers_deskill_textasset);
  }
  // Keeps the table's order and does not sort, because the pools are compared with it element by
  // element.
  std::vector<int32_t> ids_of_rarity(int rare) const {
    std::vector<int32_t> out;
    for (const auto& t : table())
      if (t.rare == rare) out.push_back(t.id);
    return out;
  }
  // Cards of an earlier choice can still hang under the transform while their destruction is
  // pending; without the filter a redraw would count them with the new ones.
  std::vector<game_object*> cards() const {
    std::vector<game_object*> out;
    for (game_object* o : hud().soldier_deskill_button_transform->children())
      if (!o->destroy_pending()) out.push_back(o);
    return out;
  }
  // A card with no text child yields a marker string, so the comparison fails readably instead of
  // dereferencing null.
  std::string card_text(game_object& card) const {
    auto* t = card.get_component_in_children<ui_text>(true);
    return t ? t->text : std::string("<no text>");
  }
  // The ids of the cards shown, read the way a player does: by tapping each.
  std::vector<int32_t> card_ids() {
    // Tapping has a lasting effect: the last card of the list stays selected afterwards, so a
    // confirm right after this call takes that one.
    std::vector<int32_t> out;
    for (game_object* c : cards()) {
      EXPECT_TRUE(world->ui().simulate_click(*c)) << c->path();
      out.push_back(manager().now_select_soldier_deskill_id);
    }
    return out;
  }
  bool panel_shown() const { return hud().soldier_deskill_plane->active_self(); }
  void confirm() { click("battle_hud/soldier_deskill_plane/sure_select_soldier_deskill_button"); }
  // Ends a wave with no enemy in it through the once-a-second work, as a fought wave ends. The next
  // wave must not be one that adds an enemy kind (2, 3, 5, 8, 11) or a boss.
  void fight_an_empty_wave() {
    // The enemy pool is emptied only while start_wave runs and put back at once, so the wave has
    // nothing to spawn and later waves keep their kinds. Then up to 300 rounds of 50 frames pass,
    // stopping at the first round that finds the wave over; the limit keeps a wave that never ends
    // from hanging the test.
    game_manager& m = manager();
    const std::vector<int32_t> pool = m.enemy_pool;
    m.enemy_pool.clear();
    m.start_wave();
    m.enemy_pool = pool;
    for (int i = 0; i < 300 && m.is_start_wave; ++i) frames(50);
    ASSERT_FALSE(m.is_start_wave) << "the empty wave did not end";
  }
};

TEST_F(soldier_deskill_test, the_pools_hold_every_talent_of_their_rarity_in_table_order) {
  start_battle();
  const game_manager& m = manager();
  EXPECT_EQ(m.ordinary_soldier_deskill_pool, ids_of_rarity(0));
  EXPECT_EQ(m.boss_soldier_deskill_pool, ids_of_rarity(1));
  // Three is the size of a full choice; with fewer talents in a pool the other tests could not
  // expect three cards.
  EXPECT_GE(m.ordinary_soldier_deskill_pool.size(), 3u);
  EXPECT_GE(m.boss_soldier_deskill_pool.size(), 3u);
  EXPECT_EQ(m.now_select_soldier_deskill_id, -1);
  EXPECT_FALSE(panel_shown()) << "the choice is hidden until a wave ends";
}

TEST_F(soldier_deskill_test, a_wave_end_opens_the_choice_and_leaves_the_wave_button_free) {
  start_battle();
  game_manager& m = manager();
  const float speed_before = speed();
  fight_an_empty_wave();
  EXPECT_TRUE(panel_shown());
  EXPECT_EQ(cards().size(), 3u);
  EXPECT_TRUE(hud().wave_button->owner().active_self()) << "the choice does not hold back the next wave";
  EXPECT_EQ(speed(), speed_before) << "the battle goes on during the choice";
  // The next wave can start with the choice still open, a card tapped; its own end draws three new
  // cards, none of them tapped yet.
  ASSERT_TRUE(world->ui().simulate_click(*cards()[0]));
  // The first empty wave left the counter at 1, so the next would be wave 2, which adds an enemy
  // kind. Setting 3 makes start_wave go to 4, which adds neither a kind nor a boss.
  m.wave = 3;
  fight_an_empty_wave();
  EXPECT_EQ(m.wave, 4);
  EXPECT_EQ(cards().size(), 3u) << "the old cards are gone";
  EXPECT_EQ(m.now_select_soldier_deskill_id, -1);
  EXPECT_EQ(hud().soldier_deskill_info_text->text, "") << "no description of a card that is gone";
}

// After waves 10, 20, 30 the cards come from the boss pool, after every other wave from the ordinary
// one; the three cards of one choice are always different, and every talent of a pool turns up.
TEST_F(soldier_deskill_test, each_choice_shows_three_different_talents_of_the_waves_pool) {
  start_battle();
  game_manager& m = manager();
  const std::set<int32_t> ordinary = [&] {
    auto v = ids_of_rarity(0);
    return std::set<int32_t>(v.begin(), v.end());
  }();
  const std::set<int32_t> boss = [&] {
    auto v = ids_of_rarity(1);
    return std::set<int32_t>(v.begin(), v.end());
  }();
  struct row {
    int wave;
    bool boss;
  };
  // The rows sit on both sides of the multiples of ten: 9 and 11 around 10, and 19 before 20. A
  // rule that is off by one wave would offer ids of the wrong rarity.
  const row rows[] = {{1, false}, {9, false}, {10, true}, {11, false}, {19, false}, {20, true}, {30, true}};
  std::map<bool, std::set<int32_t>> seen;
  // One round opens four ordinary choices and three boss ones, so 40 rounds show 480 ordinary and
  // 360 boss cards. That many are needed because the check after the loop wants every talent of
  // both pools to have turned up at least once.
  for (int round = 0; round < 40; ++round)
    for (const row& r : rows) {
      m.wave = r.wave;
      // Opened directly, without a wave and over the choice still open from the row before, so
      // each opening also has to replace the earlier cards.
      m.open_soldier_deskill_plane();
      const std::vector<int32_t> ids = card_ids();
      ASSERT_EQ(ids.size(), 3u) << "wave " << r.wave;
      EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), 3u) << "wave " << r.wave << ": a repeated card";
      for (int32_t id : ids) {
        EXPECT_EQ((r.boss ? boss : ordinary).count(id), 1u) << "wave " << r.wave << " offered talent " << id;
        seen[r.boss].insert(id);
      }
    }
  EXPECT_EQ(seen[false], ordinary);
  EXPECT_EQ(seen[true], boss);
  EXPECT_EQ(m.ordinary_soldier_deskill_pool, ids_of_rarity(0)) << "a choice takes nothing out of the pool";
}

TEST_F(soldier_deskill_test, cards_carry_the_talent_name_and_a_tap_shows_its_description) {
  for (auto language : {local_manager::language::chinese, local_manager::language::english}) {
    start_battle();
    // The language changes before the choice is opened and before the table is read, so the cards
    // and the expected names come from the same language.
    local_manager::instance->change_langage(language);
    game_manager& m = manager();
    m.wave = 3;
    m.open_soldier_deskill_plane();
    const auto rows = table();
    ASSERT_EQ(cards().size(), 3u);
    for (game_object* c : cards()) {
      ASSERT_TRUE(world->ui().simulate_click(*c));
      const int32_t id = m.now_select_soldier_deskill_id;
      // Checked before the cast below: an id of -1 turned into size_t would index far outside the
      // rows. The lookup also relies on each id being equal to its position in the table.
      ASSERT_GE(id, 0);
      const soldiers_deskill& t = rows[static_cast<size_t>(id)];
      EXPECT_EQ(card_text(*c), t.name);
      // Every card is checked after each tap, so the tint of the card tapped before must go back
      // to the unselected one: index 1 is the selected tint, index 0 the plain one.
      for (game_object* other : cards())  // the card tapped stands out from the others
        EXPECT_EQ(other->get_component<ui_image>()->tint,
                  hud().soldier_deskill_button_select_tints[other == c ? 1 : 0]);
      EXPECT_EQ(hud().soldier_deskill_info_text->text,
                "<color=#404040><size=53>" + t.name + "</size></color>\n\n" + t.info);
    }
    // The language shows in the table: the same talent has another name in the other language.
    const bool english = language == local_manager::language::english;
    // In UTF-8 each byte of a Chinese character is 0x80 or above, so a name made only of lower
    // bytes cannot contain one.
    const bool ascii_only = std::all_of(rows[0].name.begin(), rows[0].name.end(),
                                        [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    EXPECT_EQ(ascii_only, english) << rows[0].name;
  }
}

TEST_F(soldier_deskill_test, the_confirm_takes_the_card_tapped_last_and_closes_the_choice) {
  start_battle();
  game_manager& m = manager();
  fight_an_empty_wave();
  const std::vector<int32_t> ids = card_ids();  // taps all three: the last tap counts
  ASSERT_EQ(ids.size(), 3u);
  // After card_ids the third card is selected. Tapping the second again separates the last tap
  // from the last card: the confirm must give ids[1], not ids[2].
  ASSERT_TRUE(world->ui().simulate_click(*cards()[1]));
  confirm();
  EXPECT_FALSE(panel_shown());
  EXPECT_EQ(m.player_select_soldier_deskill, std::vector<int32_t>{ids[1]});
  EXPECT_EQ(m.now_select_soldier_deskill_id, -1);
  EXPECT_EQ(hud().soldier_deskill_info_text->text, "");
}

TEST_F(soldier_deskill_test, confirming_without_a_card_closes_the_choice_and_gives_nothing) {
  start_battle();
  game_manager& m = manager();
  fight_an_empty_wave();
  ASSERT_TRUE(panel_shown());
  // The record, the shields and the interest are all compared, since talents act in different
  // places: talent 20, for one, changes shields and leaves the record as it was.
  const zengyi before = m.player_zengyi;
  std::vector<float> shields;
  for (auto& r : m.players) shields.push_back(r->shield);
  confirm();
  EXPECT_FALSE(panel_shown());
  EXPECT_TRUE(m.player_select_soldier_deskill.empty());
  EXPECT_EQ(m.player_zengyi, before);
  EXPECT_EQ(m.get_gold_coin_wave_end, 0.0f);
  for (size_t i = 0; i < shields.size(); ++i) EXPECT_EQ(m.players[i]->shield, shields[i]);
  EXPECT_EQ(m.now_select_soldier_deskill_id, -1);
}

// What each talent changes at once; the shared record starts empty for hero 0.
TEST_F(soldier_deskill_test, each_talent_changes_its_own_modifier) {
  start_battle(0);
  game_manager& m = manager();
  ASSERT_EQ(m.player_zengyi, zengyi{});
  struct row {
    int32_t id;
    zengyi change;
    float interest;
  };
  // Each row holds the whole expected record, so a talent that also touched another field would
  // fail. An empty change with zero interest means that neither the record nor the interest moves.
  const row rows[] = {
      {0, {.attack_speed = 0.1f}, 0},
      {1, {.attack = 0.1f}, 0},
      {2, {.hp = 0.1f}, 0},
      {3, {.through_num = 1}, 0},
      {4, {}, 0},
      {5, {.crit = 0.15f}, 0},
      {6, {.attack = -0.3f, .through_num = 10}, 0},
      {7, {.attack = 0.1f, .crit = 0.1f, .crit_pro = 0.1f}, 0},
      {8, {.crit = 0.3f, .crit_pro = 0.1f}, 0},
      {9, {}, 0},
      {10, {.light_weapons_bullet_add_value = 5}, 0},
      {11, {.heavy_weapons_bullet_add_value = 2}, 0},
      {12, {.special_weapons_bullet_add_value = 1}, 0},
      {13, {.bullet_move_speed = 0.2f}, 0},
      {14, {.change_bullet_speed_value = 0.1f}, 0},
      {15, {}, 0.1f},
      {16, {.stability = 3}, 0},
      {17, {}, 0},
      {18, {}, 0},
      {19, {}, 0},
      {20, {}, 0},
      {21, {}, 0},
      {22, {}, 0},
      {23, {.change_bullet_speed_value = 0.5f}, 0},
      {24, {}, 0},  // beyond the table: recorded, nothing else
  };
  std::vector<int32_t> taken;
  for (const row& r : rows) {
    // Record and interest are reset before each talent so that a row shows its own change and not
    // a running sum. The list of taken ids is left to grow, for the order check after the loop.
    m.player_zengyi = {};
    m.get_gold_coin_wave_end = 0;
    m.use_soldier_deskill(r.id);
    taken.push_back(r.id);
    EXPECT_EQ(m.player_zengyi, r.change) << "talent " << r.id;
    EXPECT_FLOAT_EQ(m.get_gold_coin_wave_end, r.interest) << "talent " << r.id;
  }
  EXPECT_EQ(m.player_select_soldier_deskill, taken) << "every id is recorded, in order";
  // -1 is what the selected id holds while no card is tapped, so it must not enter the list.
  m.use_soldier_deskill(-1);
  EXPECT_EQ(m.player_select_soldier_deskill, taken) << "-1 is no talent";
}

// The shared record reaches the soldiers on the field and the ones summoned later, through their
// weapons and health.
TEST_F(soldier_deskill_test, talents_reach_soldiers_on_the_field_and_later_summons) {
  start_battle(0);
  game_manager& m = manager();
  creature* early = spawn_soldier(0, 24, {-5, -8});
  frames(1);
  ASSERT_NE(early->now_arm.get(), nullptr);
  const float attack = early->now_arm->final_attack(*early);
  const int32_t pierce = early->now_arm->final_throughnum(*early);
  const float max_hp = early->final_maxhp();
  // No frame runs between taking the talents and the checks on the early soldier, so the bonuses
  // have to show in its final values at once, without a new summon.
  for (int32_t id : {1, 2, 3}) m.use_soldier_deskill(id);
  EXPECT_FLOAT_EQ(early->now_arm->final_attack(*early), attack * 1.1f);
  EXPECT_EQ(early->now_arm->final_throughnum(*early), pierce + 1);
  EXPECT_FLOAT_EQ(early->final_maxhp(), max_hp * 1.1f);
  creature* later = spawn_soldier(0, 24, {8, 9});
  frames(1);
  ASSERT_NE(later->now_arm.get(), nullptr);
  EXPECT_FLOAT_EQ(later->now_arm->final_attack(*later), attack * 1.1f);
  EXPECT_EQ(later->now_arm->final_throughnum(*later), pierce + 1);
  EXPECT_FLOAT_EQ(later->hp, max_hp * 1.1f) << "a later summon starts at the raised health";
}

TEST_F(soldier_deskill_test, talent_six_twice_gives_twenty_pierces_for_sixty_percent_of_the_damage) {
  start_battle(0);
  game_manager& m = manager();
  creature* s = spawn_soldier(0, 24, {-5, -8});
  frames(1);
  const float attack = s->now_arm->final_attack(*s);
  const int32_t pierce = s->now_arm->final_throughnum(*s);
  m.use_soldier_deskill(6);
  m.use_soldier_deskill(6);
  EXPECT_EQ(m.player_zengyi.through_num, 20);
  // The two penalties add up: -0.3 twice is -0.6, which leaves 1 - 0.6 = 0.4 of the attack.
  // Multiplying them would leave 0.7 x 0.7 = 0.49 and fail the check below.
  EXPECT_FLOAT_EQ(m.player_zengyi.attack, -0.6f);
  EXPECT_EQ(s->now_arm->final_throughnum(*s), pierce + 20);
  EXPECT_NEAR(s->now_arm->final_attack(*s), attack * 0.4f, 1e-4f);
  EXPECT_EQ(m.player_select_soldier_deskill, (std::vector<int32_t>{6, 6}));
}

TEST_F(soldier_deskill_test, talent_fifteen_thrice_pays_thirty_percent_interest_at_the_wave_end) {
  start_battle(0);
  game_manager& m = manager();
  for (int i = 0; i < 3; ++i) m.use_soldier_deskill(15);
  EXPECT_FLOAT_EQ(m.get_gold_coin_wave_end, 0.3f);
  m.glod_coin = 100;
  fight_an_empty_wave();
  // The fraction is dropped, not rounded: 132.6 to the nearest whole would be 133.
  EXPECT_EQ(m.glod_coin, 132) << "100 + 2 for the quick clear, then x 1.3 (132.6, cut)";
}

TEST_F(soldier_deskill_test, talent_twenty_shields_everyone_up_to_their_own_health) {
  start_battle(0);
  game_manager& m = manager();
  creature* a = spawn_soldier(0, 24, {-5, -8});
  creature* b = spawn_soldier(0, 24, {8, 9});
  creature* c = spawn_soldier(0, 24, {-16, 8});
  frames(1);
  ASSERT_EQ(m.players.size(), 4u) << "the base and three soldiers";
  struct row {
    creature* who;
    float before, after;
  };
  const float full = a->final_maxhp();
  // The talent adds 5 but stops at the creature's own final maximum health: from 0 the shield
  // reaches 5, from two below the maximum it gains only 2, and at the maximum it gains nothing.
  const row rows[] = {{a, 0, 5}, {b, full - 2, full}, {c, full, full}};
  for (const row& r : rows) r.who->shield = r.before;
  // The base is the first entry of players, there before any soldier is summoned; its shield is
  // read before the talent because its starting value is not assumed to be zero.
  creature* base = m.players[0].get();
  const float base_shield = base->shield;
  m.use_soldier_deskill(20);
  for (const row& r : rows) EXPECT_FLOAT_EQ(r.who->shield, r.after) << "shield before " << r.before;
  EXPECT_FLOAT_EQ(base->shield, std::min(base_shield + 5, base->final_maxhp())) << "the base is on the field too";
  EXPECT_EQ(m.player_zengyi, zengyi{});
}

// A table with fewer than three talents of a rarity cannot fill a choice: the choice shows what
// there is and the log names the rarity, instead of drawing for ever.
TEST_F(soldier_deskill_test, a_rarity_with_fewer_than_three_talents_shows_what_it_has) {
  // The short pools below log errors on purpose, so the fixture's own check for errors is switched
  // off for this test.
  check_errors = false;
  start_battle();
  game_manager& m = manager();
  local_manager::instance->soldiers_deskill_textasset = R"([
    {"id": 0, "rare": 0, "name": "a", "info": "first"},
    {"id": 1, "rare": 1, "name": "b", "info": "second"},
    {"id": 2, "rare": 0, "name": "c", "info": "third"}
  ])";
  // The pools were filled from the real table when the battle started, so they are emptied and
  // filled again from the replacement.
  m.ordinary_soldier_deskill_pool.clear();
  m.boss_soldier_deskill_pool.clear();
  m.ordinary_soldier_deskill_start();
  m.boss_soldier_deskill_start();
  std::vector<std::string> errors;
  const int token = log::subscribe([&](const log_message& l) {
    if (l.type == log_type::error) errors.push_back(l.text);
  });
  struct row {
    int wave;
    std::set<int32_t> shown;
    const char* rarity;
  };
  const row rows[] = {{1, {0, 2}, "ordinary"}, {10, {1}, "boss"}};
  for (const row& r : rows) {
    errors.clear();
    m.wave = r.wave;
    m.open_soldier_deskill_plane();
    const auto ids = card_ids();
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()), r.shown) << "wave " << r.wave;
    // The set above hides repeats: cards 0, 2, 2 would still equal {0, 2}. Comparing the plain
    // count catches them.
    EXPECT_EQ(ids.size(), r.shown.size()) << "wave " << r.wave;
    ASSERT_EQ(errors.size(), 1u) << "wave " << r.wave;
    EXPECT_NE(errors[0].find(r.rarity), std::string::npos) << errors[0];
  }
  // No talent of a rarity at all: an empty choice, still closed by the confirm.
  local_manager::instance->soldiers_deskill_textasset = R"([{"id": 0, "rare": 0, "name": "a", "info": "first"}])";
  // The table now has no talent of rarity 1, so the emptied pool already matches it and needs no
  // refill; wave 20 then asks for a boss choice.
  m.boss_soldier_deskill_pool.clear();
  errors.clear();
  m.wave = 20;
  m.open_soldier_deskill_plane();
  EXPECT_TRUE(cards().empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boss"), std::string::npos) << errors[0];
  confirm();
  EXPECT_FALSE(panel_shown());
  EXPECT_TRUE(m.player_select_soldier_deskill.empty());
  log::unsubscribe(token);
}

TEST(soldier_deskill_draw_test, draws_as_many_different_ids_as_the_pool_has_up_to_three) {
  struct row {
    std::vector<int32_t> pool;
    size_t drawn;
  };
  // The expected count is the number of distinct ids, at most three: {5, 5, 5, 7, 7} has five
  // entries but gives 2, while {1, 1, 2, 2, 3, 3} must still find all three. An empty pool gives
  // an empty draw.
  const row rows[] = {
      {{4, 9, 17, 18}, 3}, {{5, 5, 5, 7, 7}, 2}, {{5}, 1}, {{}, 0}, {{1, 2, 3}, 3}, {{1, 1, 2, 2, 3, 3}, 3},
  };
  // The fixed seed makes a failure repeatable, and one generator serves all rows, so the 50 draws
  // of a row continue its sequence instead of repeating the same draw.
  random_source random(7);
  for (const row& r : rows)
    for (int i = 0; i < 50; ++i) {
      const auto d = soldier_deskill_draw::draw(r.pool, 3, random);
      EXPECT_EQ(d.size(), r.drawn);
      EXPECT_EQ(std::set<int32_t>(d.begin(), d.end()).size(), d.size()) << "a repeat";
      for (int32_t id : d) EXPECT_NE(std::find(r.pool.begin(), r.pool.end(), id), r.pool.end());
    }
}

}  // namespace
