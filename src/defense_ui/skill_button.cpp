/*
 * start_skill binds a skill to the slot, chooses its action and connects use() to the activation
 * button, while start connects the panel buttons. From then on fixed_update advances the cool-down
 * and then the effect timer. Each action sets now_cd back to 0 and works on the battle manager's
 * shared state: its players, bonuses and hero values. frenzy and end_effect form a pair, joined by
 * during_time_timers[0] and skill_values[0]: what the first changes, the second takes back when
 * the timer runs out.
 */
#include "defense_ui/skill_button.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "combat/bomb_collision.hpp"
#include "combat/cluster_bomb.hpp"
#include "combat/creature.hpp"
#include "combat/hero.hpp"
#include "defense/game_manager.hpp"
#include "platform/camera_follow.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "session/data_transform.hpp"

using namespace platform;

namespace {

game_manager& battle_of(const skill_button& b) {
  if (!game_manager::instance)
    throw std::runtime_error("skill slot '" + b.owner().path() + "' found no battle manager");
  return *game_manager::instance;
}

// A slot with too few children is passed over silently, so a layout without one of the panels
// still works.
void show_child(game_object& o, int i, bool on) {
  if (o.child_count() > i) o.child(i)->set_active(on);
}

bool child_shown(const game_object& o, int i) { return o.child_count() > i && o.child(i)->active_self(); }

}  // namespace

// ---- set-up ----

skill_button::skill_action skill_button::action_of(int32_t hero, int32_t skill_id) {
  if (hero == 1 && skill_id == 1) return skill_action::shield_burst;
  if (hero == 1 && skill_id == 2) return skill_action::shield_for_all;
  if (hero == 2 && skill_id == 1) return skill_action::hero_copy;
  if (hero == 3 && skill_id == 1) return skill_action::frenzy;
  return skill_action::none;
}

// The result is added to the cool-down, so negative means shorter: shield_burst with 60 seconds
// drops to 40 from level 4.
float skill_button::cd_change(skill_action a, int32_t hero_level) {
  if (a == skill_action::shield_burst && hero_level >= 4) return -20;
  if (a == skill_action::hero_copy && hero_level >= 1) return -100;
  return 0;
}

// Call this once per slot, since each call with a usable skill adds another listener to the
// activation button.
void skill_button::start_skill(game_library::skill s, int32_t select_hero, int32_t hero_level) {
  this_skill = std::move(s);
  if (ui_text* t = skill_name.get()) t->text = this_skill.name;
  if (ui_text* t = skill_info.get()) t->text = this_skill.info;
  // Taken before the reduction below. With 120 cut to 20, now_cd is 120 and already past it;
  // without a cut the two are equal, and the first fixed step lifts now_cd over the strict
  // comparison in skill_cd_process.
  this_skill.now_cd = this_skill.cd;  // ready at once
  this_action = action_of(select_hero, this_skill.id);
  this_skill.cd += cd_change(this_action, hero_level);
  if (ui_image* img = skill_image.get()) {
    // The enum's value is the picture's index, so reordering skill_action means reordering
    // action_sprites too. A missing picture leaves the icon as it was.
    const auto k = static_cast<size_t>(this_action);
    if (k < action_sprites.size()) img->icon = action_sprites[k];
  }
  if (this_action == skill_action::none) return;
  if (ui_button* b = activation_button()) b->add_listener([this] { use(); });
}

ui_button* skill_button::activation_button() const {
  const ui_text* t = skill_name.get();
  return t ? t->owner().get_component<ui_button>() : nullptr;
}

void skill_button::start() {
  if (auto* b = owner().get_component<ui_button>()) b->add_listener([this] { open_action_panel(); });
  const ui_text* t = skill_name.get();
  game_object* holder = t ? t->owner().parent() : nullptr;
  if (holder && holder->child_count() > 1)
    if (auto* info = holder->child(1)->get_component<ui_button>()) info->add_listener([this] { toggle_info_panel(); });
}

// Opens this slot's action panel and closes every panel of the other slots; a second press closes it.
void skill_button::open_action_panel() {
  game_object& me = owner();
  // Read this before the loop, which closes this slot's own panel as well; afterwards a second
  // press could not be told from a first.
  const bool was_shown = child_shown(me, 1);
  std::vector<game_object*> slots;
  if (game_object* p = me.parent()) slots = p->children();
  else slots.push_back(&me);
  for (game_object* slot : slots) {
    show_child(*slot, 1, false);
    show_child(*slot, 2, false);
  }
  if (!was_shown) show_child(me, 1, true);
}

void skill_button::toggle_info_panel() { show_child(owner(), 2, !child_shown(owner(), 2)); }

// ---- every step ----

void skill_button::fixed_update() {
  skill_cd_process();
  skill_during_time_process();
}

void skill_button::skill_cd_process() {
  this_skill.now_cd += 0.02f;
  if (ui_button* b = activation_button()) b->interactable = this_skill.now_cd > this_skill.cd;
  if (ui_slider* s = skill_cd_slider.get()) {
    // The share still to wait: 5 seconds into a cool-down of 20 gives 0.75.
    const float left = 1 - this_skill.now_cd / this_skill.cd;
    s->set_value_without_notify(std::isfinite(left) ? left : 0);  // a cool-down of 0 shows ready
  }
}

void skill_button::skill_during_time_process() {
  // Above 0 the timer counts down, 0 ends the effect, and -1 is idle and falls through both tests.
  // From 3 it goes 2, 1, 0 and ends on the third step; a timer set to 0 ends on the next step.
  int32_t& t = during_time_timers[0];
  if (t >= 1) --t;
  if (t != 0) return;
  end_effect();
  t = -1;
}

void skill_button::end_effect() {
  game_manager& gm = battle_of(*this);
  if (gm.select_hero != 3) return;
  // Subtracting, rather than restoring a saved speed, keeps other changes made to the bonus while
  // the effect ran.
  gm.player_zengyi.attack_speed -= 0.5f;
  // The saved cost exists only if frenzy passed the same level test, so this relies on hero_level
  // staying on the same side of 7 while the effect runs.
  if (gm.hero_level >= 7) gm.hero_values[0] = skill_values[0];
}

// ---- the actions ----

void skill_button::use() {
  switch (this_action) {
    case skill_action::shield_burst: shield_burst(); break;
    case skill_action::shield_for_all: shield_for_all(); break;
    case skill_action::hero_copy: hero_copy(); break;
    case skill_action::frenzy: frenzy(); break;
    case skill_action::none: break;
  }
}

// Every shield on the side goes off as a blast of its own size (a fifth more from level 5).
void skill_button::shield_burst() {
  // The cool-down starts before the search, so a use with no shield on the side spends it too.
  this_skill.now_cd = 0;
  game_manager& gm = battle_of(*this);
  // Collected first, so that the walk over gm.players is finished before the first blast is made.
  std::vector<creature*> shielded;
  for (const auto& r : gm.players)
    if (creature* c = r.get(); c && c->shield > 0) shielded.push_back(c);
  if (shielded.empty()) return;
  const float gain = gm.hero_level >= 5 ? 1.2f : 1.0f;
  for (creature* c : shielded) {
    bomb_collision& b = cluster_bomb::drop_bomb(*c, c->owner().position(), 0, {}, 0);
    b.owner().set_local_scale({burst_scale, burst_scale, burst_scale});
    // The shield's strength becomes the blast's attack: 50 gives 60 from level 5. It must be read
    // before the shield is cleared.
    b.attack = c->shield * gain;
    c->shield = 0;
  }
}

void skill_button::shield_for_all() {
  this_skill.now_cd = 0;
  game_manager& gm = battle_of(*this);
  for (size_t i = 0; i < gm.players.size(); ++i)
    if (creature* c = gm.players[i].get()) c->add_shield(20);
}

// One copy at a time: while the camera follows one, the skill refuses and keeps its cool-down.
void skill_button::hero_copy() {
  const camera_follow* f = camera_follow::of_main_camera(world());
  if (f && f->follow_target()) {
    data_transform::global_tips(copy_alive_notice);
    return;
  }
  // summon_hero throws on a bad template, and coming first it leaves the cool-down unspent then.
  // It also sets the follow target that the test above looks for next time.
  summon_hero();
  this_skill.now_cd = 0;
}

void skill_button::summon_hero() {
  game_manager& gm = battle_of(*this);
  const object_template& t = game_manager::battle_template(gm.hero_perfabs, gm.select_hero, "hero");
  game_object* o = world().instantiate(t, {}, 0);
  auto* h = o->get_component<hero>();
  if (!h) {
    // The object is already in the world, so it is removed before the throw.
    world().destroy(*o);
    throw std::runtime_error("hero template '" + t.name + "' has no hero");
  }
  // A pointer, not a copy: the hero sees later changes to the side's bonus, such as frenzy's.
  h->public_zengyi = &gm.player_zengyi;
  h->id = gm.select_hero;
  if (camera_follow* f = camera_follow::of_main_camera(world())) f->set_follow_target(o);
}

// Faster attacks for the whole side while it runs; from level 7 attacks cost no health meanwhile.
// Used again while it runs, it only starts its time over.
void skill_button::frenzy() {
  game_manager& gm = battle_of(*this);
  // Must be read before the timer is set below, which would make every use look like a repeat.
  const bool running = during_time_timers[0] >= 0;
  if (!running) gm.player_zengyi.attack_speed += 0.5f;
  // 50 fixed steps make a second, so 10 seconds become 500 steps. A negative duration becomes 0
  // and ends on the next step.
  during_time_timers[0] = std::max(0, static_cast<int32_t>(this_skill.during_time * 50));
  this_skill.now_cd = 0;
  // Saving again during a run would store the 0 set here, and end_effect would then leave the cost
  // at 0 for good.
  if (!running && gm.hero_level >= 7) {
    skill_values[0] = gm.hero_values[0];
    gm.hero_values[0] = 0;
  }
}

void skill_button::reflect(reflector& r) {
  r.field("this_skill", this_skill);
  r.field("skill_name", skill_name);
  r.field("skill_info", skill_info);
  r.field("skill_cd_slider", skill_cd_slider);
  r.field("skill_values", skill_values);
  r.field("during_time_timers", during_time_timers);
  r.fixed("this_action", this_action);
  r.field("skill_image", skill_image);
  r.field("action_sprites", action_sprites);
}
