// Hero skills in the battle: which slots a hero gets and their cool-downs, the cool-down count in
// single precision, the four actions, the hero copy and the camera that follows it, and the slots'
// panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/battle_fixture.hpp"
#include "combat/bomb_collision.hpp"
#include "combat/hero.hpp"
#include "data/hero_textasset.hpp"
#include "defense_ui/skill_button.hpp"
#include "defense_ui/summon_solider_button.hpp"
#include "platform/camera_follow.hpp"
#include "platform/game_object.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_slider.hpp"

using namespace platform;
using action = skill_button::skill_action;

namespace {

// Presses hero skills on the battle screen with simulated clicks and reads the outcome from the
// manager, the creatures, the blasts and the camera. Tests use the slots a hero gets at the
// battle's start, or bind one more through the manager to choose the skill's id, cool-down and
// duration. A press acts at once: the cool-down count drops to 0 and the effect begins, while the
// button's readiness and the slider follow on the next frame. That is why many checks need a frame
// between the press and the look, and why each frame counts as one 0.02 s step in the numbers
// below.
class skill_button_test : public battle_fixture {
 protected:
  // `at` throws for an index outside the list, so asking for a slot that does not exist ends the
  // test instead of reading past the end.
  skill_button& slot(int i) const {
    auto* s = hud().skill_button_list.at(static_cast<size_t>(i))->owner().get_component<skill_button>();
    EXPECT_NE(s, nullptr);
    return *s;
  }
  int shown_slots() const {
    int n = 0;
    for (const auto& b : hud().skill_button_list)
      if (b->owner().active_self()) ++n;
    return n;
  }
  // Binds the next free slot to a skill record of our own, as the battle's start would.
  skill_button& bind(int id, float cd, float during_time = 0) {
    game_library::skill s;
    s.id = id;
    s.name = "skill " + std::to_string(id);
    s.info = "what it does";
    s.cd = cd;
    s.during_time = during_time;
    // Read before the call below, because enabling a skill takes this slot and moves the index on.
    // With hero 1 at level 6 two slots are taken, so the index is 2 and the new skill lands in
    // slot 2.
    const int i = manager().skill_index;
    manager().enable_skill(s);
    return slot(i);
  }
  // Opens the slot's panel when it is closed and presses the skill's name; false when the press
  // was refused (the button is cooling down).
  bool use(skill_button& s) {
    game_object& panel = *s.owner().child(1);
    // A click on the slot toggles its panel, so an open panel must be left alone: a second click
    // would close it and take the skill's name away.
    if (!panel.active_self()) { EXPECT_TRUE(world->ui().simulate_click(s.owner())); }
    return world->ui().simulate_click(s.activation_button()->owner());
  }
  bool ready(const skill_button& s) const { return s.activation_button()->interactable; }
  void make_ready(skill_button& s) {
    // One past the cool-down, so neither rounding of the summed steps nor an equal count matters.
    // The frame that follows lets the slot enable its button; it also uses up one step of any
    // effect that is still running.
    s.this_skill.now_cd = s.this_skill.cd + 1;
    frames(1);
  }
  camera_follow& follow() const {
    camera_follow* f = camera_follow::of_main_camera(*world);
    EXPECT_NE(f, nullptr) << "the battle camera has no follow";
    return *f;
  }
  std::vector<hero*> heroes() const { return world->find_objects_of_type<hero>(); }
  std::vector<bomb_collision*> blasts() const { return world->find_objects_of_type<bomb_collision>(); }
};

TEST_F(skill_button_test, heroes_get_their_slots_and_cool_downs_by_level) {
  struct row {
    int hero, level;
    std::vector<action> actions;  // shown slots, in order
    std::vector<float> cds;
  };
  const row rows[] = {
      {0, 7, {}, {}},
      {1, 3, {action::shield_burst}, {60}},
      {1, 4, {action::shield_burst}, {40}},  // 20 off from level 4
      {1, 6, {action::shield_burst, action::shield_for_all}, {40, 45}},
      {2, 0, {action::hero_copy}, {120}},
      {2, 1, {action::hero_copy}, {20}},  // 100 off from level 1
      {3, 4, {}, {}},
      {3, 5, {action::frenzy}, {40}},
  };
  for (const row& r : rows) {
    start_battle(r.hero, r.level);
    const std::string at = "hero " + std::to_string(r.hero) + " level " + std::to_string(r.level);
    ASSERT_EQ(shown_slots(), static_cast<int>(r.actions.size())) << at;
    // The index doubles as the count of slots taken, so it has to agree with the number of slots
    // shown.
    EXPECT_EQ(manager().skill_index, static_cast<int>(r.actions.size())) << at;
    const auto rows_of_table =
        game_library::parse_table<game_library::hero_textasset>(local_manager::instance->hero_text_asset, "hero");
    const auto& hero_row = rows_of_table[static_cast<size_t>(r.hero)];
    for (size_t i = 0; i < r.actions.size(); ++i) {
      const skill_button& s = slot(static_cast<int>(i));
      // Slot 0 comes from the hero's first skill and slot 1 from the second. Names and texts are
      // compared with the table, so they may be reworded freely; the cool-downs are fixed numbers
      // in the rows because the level changes them away from the record, as 60 - 20 = 40 for hero
      // 1.
      const game_library::skill& record = i == 0 ? hero_row.skill_1 : hero_row.skill_2;
      EXPECT_EQ(s.this_action, r.actions[i]) << at;
      EXPECT_FLOAT_EQ(s.this_skill.cd, r.cds[i]) << at;
      EXPECT_EQ(s.skill_name->text, record.name) << at;
      EXPECT_EQ(s.skill_info->text, record.info) << at;
      EXPECT_TRUE(ready(s)) << at << ": a skill is ready at the battle's start";
    }
  }
}

// The steps run as 1 + 749 + 749 + 1 = 1500, and 1500 x 0.02 = 30. The exact step on which the
// skill is ready depends on adding 0.02 in float one step at a time; another type or a step
// counter could shift it.
TEST_F(skill_button_test, a_cool_down_of_30_takes_1500_steps_summed_in_single_precision) {
  start_battle(1, 0);
  skill_button& s = bind(2, 30);  // shield for all
  frames(1);
  ASSERT_TRUE(ready(s));
  ASSERT_TRUE(use(s));
  EXPECT_EQ(s.this_skill.now_cd, 0.0f);
  frames(1);
  EXPECT_FALSE(ready(s));
  EXPECT_FALSE(use(s)) << "a cooling skill refuses the press";
  // The slider shows the share still to wait, not the share done: one step of 30 seconds leaves 1
  // - 0.02 / 30, and 750 steps leave one half.
  EXPECT_NEAR(s.skill_cd_slider->value(), 1 - 0.02f / 30, 1e-6f);
  frames(749);
  EXPECT_NEAR(s.skill_cd_slider->value(), 0.5f, 1e-4f);
  frames(749);
  EXPECT_FALSE(ready(s)) << "1499 steps";
  frames(1);
  EXPECT_TRUE(ready(s)) << "1500 steps";
  EXPECT_GT(s.this_skill.now_cd, 30.0f);
  EXPECT_EQ(s.skill_cd_slider->value(), 0.0f) << "the bar is empty (clamped) once ready";
}

TEST_F(skill_button_test, frenzy_speeds_the_side_up_for_its_time) {
  struct row {
    float during_time;
    int steps;  // fixed steps after the use on which the bonus goes
  };
  // Steps are the duration divided by 0.02: 10 / 0.02 = 500 and 0.5 / 0.02 = 25. A duration of 0
  // still lasts until the first step, so there `frames(r.steps - 1)` runs no frame and the bonus
  // must be present right after the press.
  const row rows[] = {{10, 500}, {0, 1}, {0.5f, 25}};
  for (const row& r : rows) {
    start_battle(3, 5);
    // Hero 3 already has a frenzy of its own at this level; the bound one takes the next slot and
    // brings the row's duration.
    skill_button& s = bind(1, 40, r.during_time);
    frames(1);
    ASSERT_TRUE(use(s));
    EXPECT_FLOAT_EQ(manager().player_zengyi.attack_speed, 0.5f);
    frames(r.steps - 1);
    EXPECT_FLOAT_EQ(manager().player_zengyi.attack_speed, 0.5f) << "during " << r.during_time;
    frames(1);
    EXPECT_FLOAT_EQ(manager().player_zengyi.attack_speed, 0.0f) << "during " << r.during_time;
    // -1 marks a timer that is not running. Were the bonus taken away again in the ten frames
    // below, the attack speed would fall to -0.5.
    EXPECT_EQ(s.during_time_timers[0], -1);
    frames(10);
    EXPECT_FLOAT_EQ(manager().player_zengyi.attack_speed, 0.0f) << "taken away once";
  }
}

TEST_F(skill_button_test, frenzy_at_level_7_lifts_the_health_cost_while_it_runs) {
  start_battle(3, 7);
  skill_button& s = slot(0);
  EXPECT_FLOAT_EQ(manager().hero_values[0], 1.0f);
  ASSERT_TRUE(use(s));
  frames(1);
  EXPECT_FLOAT_EQ(manager().hero_values[0], 0.0f);
  // 1 + 498 = 499 steps with the cost at 0; the 500th puts the 1 back together with the end of the
  // speed bonus.
  frames(498);
  EXPECT_FLOAT_EQ(manager().hero_values[0], 0.0f);
  frames(1);
  EXPECT_FLOAT_EQ(manager().hero_values[0], 1.0f);
  EXPECT_FLOAT_EQ(manager().player_zengyi.attack_speed, 0.0f);
}

// A second use while the effect runs only starts its time over: the bonus is given and taken
// once, and the health cost saved is the real one, not the 0 of the running effect.
TEST_F(skill_button_test, frenzy_used_again_while_it_runs_starts_its_time_over) {
  start_battle(3, 7);
  skill_button& s = slot(0);
  ASSERT_TRUE(use(s));
  frames(100);
  make_ready(s);  // 101 steps in
  ASSERT_TRUE(use(s));
  // Still 0.5 and not 1.0: the second use does not add the bonus on top of the first.
  EXPECT_FLOAT_EQ(manager().player_zengyi.attack_speed, 0.5f);
  // 101 + 499 = 600 steps after the first use, past the 500 at which its effect would have ended.
  // Only a timer started over by the second use keeps the bonus until now.
  frames(499);
  EXPECT_FLOAT_EQ(manager().player_zengyi.attack_speed, 0.5f);
  EXPECT_FLOAT_EQ(manager().hero_values[0], 0.0f);
  frames(1);
  EXPECT_FLOAT_EQ(manager().player_zengyi.attack_speed, 0.0f);
  EXPECT_FLOAT_EQ(manager().hero_values[0], 1.0f);
}

TEST_F(skill_button_test, shield_burst_turns_each_shield_into_a_blast) {
  struct row {
    int level;
    float attack;
  };
  const row rows[] = {{5, 48}, {4, 40}};  // a fifth more from level 5
  for (const row& r : rows) {
    start_battle(1, r.level);
    creature* s = spawn_soldier(0, 0, {-5, -8});
    frames(1);
    // Clears the base's shield too, as it stands in the same list. Any other shield left would
    // make a blast of its own and break the count of one.
    for (const auto& p : manager().players) p->shield = 0;
    s->shield = 40;
    const float s_hp = s->hp;
    ASSERT_TRUE(use(slot(0)));
    // Looked up with no frame in between, so the blasts are seen as the press made them: 40 of
    // shield gives 40 x 1.2 = 48 attack at level 5 and a plain 40 at level 4.
    const auto b = blasts();
    ASSERT_EQ(b.size(), 1u) << "level " << r.level;
    EXPECT_FLOAT_EQ(b[0]->attack, r.attack) << "level " << r.level;
    EXPECT_EQ(b[0]->this_creature.get(), s);
    EXPECT_EQ(b[0]->owner().position().xy(), s->owner().position().xy());
    EXPECT_EQ(s->shield, 0.0f);
    EXPECT_EQ(s->hp, s_hp);
    EXPECT_EQ(slot(0).this_skill.now_cd, 0.0f);
  }
}

TEST_F(skill_button_test, a_burst_blast_hurts_the_enemies_next_to_the_shield) {
  start_battle(1, 5);
  creature* boss = spawn_enemy(4, {2.2f, 0});  // the colossus against the base
  frames(1);
  creature* base = manager().players[0].get();
  base->shield = 40;
  const float before = boss->hp;
  ASSERT_TRUE(use(slot(0)));
  // Several frames give the blast time to hit and would also show a second hit: the loss must be
  // 48 once, not 96.
  frames(3);
  EXPECT_FLOAT_EQ(before - boss->hp, 48) << "the base has no weapon: no critical hit";
}

TEST_F(skill_button_test, shield_burst_with_no_shield_only_spends_the_cool_down) {
  start_battle(1, 5);
  spawn_soldier(0, 0, {-5, -8});
  frames(1);
  for (const auto& p : manager().players) p->shield = 0;
  ASSERT_TRUE(use(slot(0)));
  EXPECT_TRUE(blasts().empty());
  // The press was accepted and spent the cool-down although nothing burst; the button shows it
  // only after a frame.
  frames(1);
  EXPECT_FALSE(ready(slot(0)));
}

TEST_F(skill_button_test, shield_for_all_gives_20_up_to_each_ones_maximum) {
  start_battle(1, 6);
  creature* s = spawn_soldier(0, 0, {-5, -8});
  frames(1);
  creature* base = manager().players[0].get();
  // Pins the maximum the first row relies on: 190 + 20 = 210 is cut to 200, while the soldier goes
  // from 0 to the full 20.
  ASSERT_EQ(base->final_maxhp(), 200.0f);
  struct row {
    creature* c;
    float shield, after;
  };
  const row rows[] = {{base, 190, 200}, {s, 0, 20}};
  for (const row& r : rows) r.c->shield = r.shield;
  ASSERT_TRUE(use(slot(1)));
  for (const row& r : rows) EXPECT_FLOAT_EQ(r.c->shield, r.after) << r.c->owner().name;
}

TEST_F(skill_button_test, the_copy_takes_the_camera_and_there_is_one_at_a_time) {
  start_battle(2, 1);
  skill_button& s = slot(0);
  ASSERT_TRUE(use(s));
  ASSERT_EQ(heroes().size(), 1u);
  hero* h = heroes()[0];
  EXPECT_EQ(h->owner().position().xy(), vec2{});
  EXPECT_EQ(follow().follow_target(), &h->owner());
  EXPECT_EQ(s.this_skill.now_cd, 0.0f);
  frames(2);
  EXPECT_EQ(h->id, 2);
  // Compares addresses: the copy points at the side's shared bonus record, so later changes to it
  // reach the copy without being passed on.
  EXPECT_EQ(h->public_zengyi, &manager().player_zengyi);
  EXPECT_TRUE(manager().have_flower) << "the view cannot be dragged under the copy";
  make_ready(s);
  // Taken after the skill is made ready, when the count is above the cool-down. An accepted use
  // would put it to 0, so an unchanged value proves the refusal cost nothing.
  const float waited = s.this_skill.now_cd;
  ASSERT_TRUE(use(s));
  EXPECT_EQ(notice(), skill_button::copy_alive_notice);
  EXPECT_EQ(heroes().size(), 1u);
  EXPECT_EQ(s.this_skill.now_cd, waited) << "a refused copy spends no cool-down";
}

// A survival run played before leaves the session's mode at survivor; the battle still hears
// that its camera is busy.
TEST_F(skill_button_test, the_view_is_held_after_a_survival_run_too) {
  start_battle(2, 1);
  data_transform::find()->game_mode = game_library::game_mode::survivor;
  ASSERT_TRUE(use(slot(0)));
  frames(1);
  EXPECT_TRUE(manager().have_flower);
}

TEST_F(skill_button_test, the_copys_death_frees_the_camera_and_the_skill) {
  start_battle(2, 1);
  skill_button& s = slot(0);
  ASSERT_TRUE(use(s));
  frames(2);
  hero* h = heroes().at(0);
  h->hp = -1;
  frames(2);
  EXPECT_TRUE(heroes().empty());
  EXPECT_EQ(follow().follow_target(), nullptr);
  EXPECT_FALSE(manager().have_flower);
  // The copy may already be destroyed here, so its pointer serves only as an address to compare
  // and must not be read through.
  for (const auto& p : manager().players) EXPECT_NE(p.get(), static_cast<creature*>(h));
  make_ready(s);
  ASSERT_TRUE(use(s));
  EXPECT_EQ(heroes().size(), 1u) << "a new copy once the old one has fallen";
}

TEST_F(skill_button_test, a_slot_without_an_action_only_shows_and_counts) {
  start_battle(1, 0);
  skill_button& s = bind(7, 10);  // the first hero has no seventh skill
  EXPECT_EQ(s.this_action, action::none);
  EXPECT_EQ(s.skill_name->text, "skill 7");
  EXPECT_EQ(s.skill_info->text, "what it does");
  // With no action there is no listener, yet the button stays enabled: the press below is accepted
  // and changes nothing, and the count simply goes on by 0.02 a step, even past the cool-down.
  EXPECT_EQ(s.activation_button()->listener_count(), 0u);
  frames(1);
  const float now = s.this_skill.now_cd;
  EXPECT_TRUE(use(s));
  EXPECT_EQ(s.this_skill.now_cd, now) << "nothing happened";
  frames(1);
  EXPECT_FLOAT_EQ(s.this_skill.now_cd, now + 0.02f);
}

TEST_F(skill_button_test, a_slot_opens_its_panel_and_closes_the_others) {
  start_battle(1, 6);
  game_object& a = slot(0).owner();
  game_object& b = slot(1).owner();
  // Child 1 of a slot is its panel and child 2 the skill's description. Opening one slot has to
  // hide both in the other.
  auto shown = [](game_object& o, int child) { return o.child(child)->active_self(); };
  auto info_button = [](skill_button& s) -> game_object& { return *s.skill_name->owner().parent()->child(1); };
  ASSERT_TRUE(world->ui().simulate_click(a));
  EXPECT_TRUE(shown(a, 1));
  ASSERT_TRUE(world->ui().simulate_click(info_button(slot(0))));
  EXPECT_TRUE(shown(a, 2));
  ASSERT_TRUE(world->ui().simulate_click(b));
  EXPECT_FALSE(shown(a, 1));
  EXPECT_FALSE(shown(a, 2));
  EXPECT_TRUE(shown(b, 1));
  ASSERT_TRUE(world->ui().simulate_click(info_button(slot(1))));
  ASSERT_TRUE(world->ui().simulate_click(info_button(slot(1))));
  EXPECT_FALSE(shown(b, 2)) << "the info button toggles";
  ASSERT_TRUE(world->ui().simulate_click(b));
  EXPECT_FALSE(shown(b, 1)) << "a second press closes the panel";
}

TEST_F(skill_button_test, the_copy_shows_in_the_dismiss_list_but_stays) {
  start_battle(2, 1);
  ASSERT_TRUE(use(slot(0)));
  frames(1);
  ASSERT_TRUE(world->ui().simulate_click(hud().summon_return_solider_button->owner()));
  frames(1);
  summon_solider_button* entry = nullptr;
  // Entries waiting to be destroyed are passed over, since those of the summon list can still be
  // among the children after the switch.
  for (game_object* o : hud().soldiers_transform->children())
    if (auto* b = o->get_component<summon_solider_button>(); b && !o->destroy_pending() && b->solider_c == heroes()[0])
      entry = b;
  ASSERT_NE(entry, nullptr) << "the copy is listed";
  ASSERT_TRUE(world->ui().simulate_click(entry->owner()));
  EXPECT_FALSE(entry->owner().child(4)->active_self()) << "no confirm to send the hero away";
}

}  // namespace
