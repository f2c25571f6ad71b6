/*
 * Runs a combatant's frame and step and settles the hits between combatants. update destroys it at
 * 0 hp or less, then draws the bars and turns it; fixed_update moves it, uses the weapon and ages
 * the buffs, with movement and aiming both following the target reference. Damage goes through
 * pain, which takes the shield first, then hp, and leaves the removal to the next update, so a
 * body can be hit again before it goes. Reload, knock-back and hit flash are sequences, each
 * guarded by a flag on the creature.
 */
#include "combat/creature.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "combat/arm.hpp"
#include "combat/battle_port.hpp"
#include "combat/enemy.hpp"
#include "combat/flamethrower.hpp"
#include "combat/mainbase.hpp"
#include "combat/near_attack_object.hpp"
#include "combat/ordinary_gun.hpp"
#include "combat/ordinary_near_arm.hpp"
#include "combat/summon_arm.hpp"
#include "data/arm_textasset.hpp"
#include "data/table_lookup.hpp"
#include "data/talent.hpp"
#include "platform/animator.hpp"
#include "platform/audio_source.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/nav_agent.hpp"
#include "platform/physics_world.hpp"
#include "platform/reflector.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/sprite_renderer.hpp"
#include "session/local_manager.hpp"

using namespace platform;
using game_library::creature_team;
namespace soldier_talent = game_library::soldier_talent;
using game_library::zengyi;

namespace {

constexpr color flash_red{1, 0.3529412f, 0.3529412f, 1};
constexpr color white{1, 1, 1, 1};
constexpr color invisible{1, 1, 1, 0};

// Enemy 1 shows itself this close to its target.
constexpr float stealth_reveal_distance = 3;

vec2 planar(const creature& c) { return c.owner().position().xy(); }

// `c` as a T, or null (the engine remembers the answer per class).
template <class T>
T* as_kind(component& c) {
  // The engine's answer points to const; c came in as non-const, so dropping the const gives the
  // caller no access it lacked.
  return const_cast<T*>(c.world().as<T>(c));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Stats, hp and shield.

float creature::final_maxhp() const {
  // The percentages of both records are summed before multiplying and the flat values come last:
  // max_hp 100 with bonuses 0.2 and 0.3 and a flat 10 gives 100 * 1.5 + 10 = 160.
  const zengyi& p = *public_zengyi;
  const zengyi& q = private_zengyi;
  return max_hp * (1 + p.hp + q.hp) + (p.hp_value + q.hp_value);
}

float creature::final_movespeed() const {
  return move_speed * (1 + public_zengyi->move_speed + private_zengyi.move_speed);
}

float creature::final_recovery() const {
  const zengyi& p = *public_zengyi;
  const zengyi& q = private_zengyi;
  return recovery * (1 + p.recovery + q.recovery) + (p.recovery_value + q.recovery_value);
}

void creature::add_hp(float value) { hp += value; }

void creature::recovery_all_hp() { hp = final_maxhp(); }

void creature::add_shield(float value) {
  shield += value;
  const float cap = final_maxhp();
  if (shield > cap) shield = cap;
}

float creature::remove_shield(float value) {
  // With a shield of 30, removing 50 empties it and returns 20; removing 10 leaves 20 and returns
  // 0.
  const float r = shield - value;
  if (r < 0) {
    shield = 0;
    return -r;
  }
  shield = r;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Start and weapon.

void creature::creature_start() {
  this_r = owner().get_component<rigidbody2d>();
  this_a = owner().get_component<animator>();
  this_n = owner().get_component<nav_agent>();
}

void creature::creat_arm_object() {
  if (arm_id < 0) return;
  const battle_port::template_list& arms = battle_port::current().arm_templates();
  // Negative ids have returned above, so the cast cannot wrap round. An empty entry in the list is
  // refused just like an index past its end.
  if (static_cast<size_t>(arm_id) >= arms.size() || !arms[static_cast<size_t>(arm_id)])
    throw std::runtime_error("no weapon template for weapon " + std::to_string(arm_id));
  const object_template& t = *arms[static_cast<size_t>(arm_id)];
  game_object* o = world().instantiate(t, owner().position() + vec3{0, -0.17f, 0}, 0, &owner());
  now_arm = o->get_component<arm>();
  if (!now_arm) throw std::runtime_error("weapon template '" + t.name + "' has no weapon");
  // now_arm has to be set by this point, because set_arm_value throws when there is no weapon to
  // install the record into.
  set_arm_value(arm_id);
  if (world().as<ordinary_near_arm>(*now_arm)) {
    if (auto* hit = o->get_component_in_children<near_attack_object>(true)) hit->set_owner(*this);
    o->set_active(false);
  }
}

void creature::set_arm_value(int32_t arm_id_) {
  if (arm_id_ < 0) return;
  arm* a = now_arm.get();
  if (!a)
    throw std::runtime_error("creature '" + owner().path() + "' has no weapon to install " + std::to_string(arm_id_));
  const game_library::arm_textasset r = arm::set_base_value(arm_id_);
  a->install(r);
  // The sniper rule reads the Chinese name of the row, so it holds in every language.
  std::string name = r.name;
  // Without a manager, or with its Chinese table empty, the name in the installed record decides
  // instead.
  if (local_manager* l = local_manager::instance; l && !l->chinese_arms_data_textassets.empty())
    name =
        game_library::table_record<game_library::arm_textasset>(l->chinese_arms_data_textassets, arm_id_, "arms_data")
            .name;
  arm_keeps_pierce_damage = name.find("狙击枪") != std::string::npos;
}

// ---------------------------------------------------------------------------------------------
// Per frame.

void creature::update() {
  // The two calls below still use this object after dead has asked for its destruction, so they
  // rely on destroy being deferred.
  dead();
  set_hp_shield_slider_position();
  arm_rotate();
}

void creature::dead() {
  // Exactly 0 hp already counts as dead. The pending test keeps dead_trigger from running a second
  // time for the same death.
  if (hp > 0 || owner().destroy_pending()) return;
  dead_trigger();
  if (arm* a = now_arm.get()) world().destroy(a->owner());
  world().destroy(owner());
}

void creature::bar_position(game_object& bar, float r) {
  if (!(r > 0)) r = 0;  // a non-number gives 0
  if (r > 1) r = 1;
  // Scaling a bar one unit wide about its centre pulls in both ends, so it is also shifted left by
  // half the lost width to hold its left end still: r 0.6 gives x -0.2.
  bar.set_local_scale({r, 1, 1});
  // Unchanged, a bar is left alone: a move would walk its children every frame for nothing.
  if (const vec3 at{(1 - r) * -0.5f, 0, 0}; !(bar.local_position() == at)) bar.set_local_position(at);
  // hp_slider_dir carries the same sign that face gives the creature's own scale. On a parent
  // below the creature the two mirrorings cancel, so the bar does not flip when the creature
  // turns.
  if (game_object* p = bar.parent()) p->set_local_scale({static_cast<float>(hp_slider_dir), 0.1f, 1});
}

void creature::set_hp_shield_slider_position() {
  const float cap = final_maxhp();
  if (hp > cap) hp = cap;  // the only place hp is cut back
  // With a cap of 0 this division gives a non-number or minus infinity, and bar_position turns
  // either into an empty bar.
  if (game_object* bar = hp_slider.get()) bar_position(*bar, hp / cap);
  game_object* bar = shield_slider.get();
  if (!bar) return;
  if (shield <= 0) bar->set_local_scale({0, 1, 1});
  else bar_position(*bar, shield / cap);
}

void creature::face(bool left) {
  owner().set_local_scale({left ? -1.0f : 1.0f, 1, 1});
  hp_slider_dir = left ? -1 : 1;
}

void creature::arm_rotate() {
  creature* t = target.get();
  arm* a = now_arm.get();
  if (!t || !a) return;
  const vec2 here = planar(*this);
  const vec2 there = planar(*t);
  const bool left = there.x < here.x;
  face(left);
  // The creature has already turned towards its target; in these cases just the weapon's own
  // rotation is left alone.
  if ((id == 1 && (a->id == 12 || a->id == 15)) || a->id == 23) return;
  a->owner().set_rotation(weapon_angle(there - here));
}

// The signed angle of v against (1, 0), turned half round when it points left: the creature's
// mirroring makes the weapon point that way.
float creature::weapon_angle(vec2 v) {
  const float unsigned_angle = angle_between(v, {1, 0});
  const float a = v.y < 0 ? -unsigned_angle : unsigned_angle;
  // For (-1, 1) the signed angle is 135 and the result -45. For (-1, -1) it is -135 and the result
  // -315, the same rotation as 45. Straight up stays at 90.
  return unsigned_angle <= 90 ? a : a - 180;
}

// ---------------------------------------------------------------------------------------------
// Per step.

void creature::fixed_update() {
  // Buffs are handled after the attack, so a bonus that buff_run adds in this step is not yet part
  // of this step's attack.
  move();
  arm_attack();
  buff_run();
}

void creature::move() {
  // At a speed of exactly 0 the whole method is skipped, so the path agent, the velocity and the
  // stealth state stay as they are.
  if (final_movespeed() == 0) return;
  if (this_a) this_a->set_bool("move", this_n ? this_n->can_move : false);
  creature* t = target.get();
  if (!t) {
    if (this_n) this_n->can_move = false;
    if (this_r) this_r->set_velocity({});
    return;
  }
  const vec2 there = planar(*t);
  if (this_n) this_n->set_destination(there);
  const float d = distance(planar(*this), there);
  // During a knock-back can_move and the velocity belong to repel_sequence; setting them here
  // would cut the push short.
  if (!is_repel) {
    const arm* a = now_arm.get();
    const bool in_range = a && d < a->attack_range && line_clear_to(there, d);
    if (this_n) this_n->can_move = !in_range;
    if (in_range && this_r) this_r->set_velocity({});
  }
  // A final_movespeed of 40 means 2 units per second. It is passed on at each step because
  // bonuses, such as the freezing slow set in pain, change during the fight.
  if (this_n) this_n->max_speed = final_movespeed() / 20;
  if (hides_until_near(team, id)) stealth_rule(d);
}

// Whether nothing of the battle's clear-line layer stands between the creature and `there`, `d` away:
// a shooter that stood in reach behind a rock would only ever hit the rock, and a wave would never end.
bool creature::line_clear_to(vec2 there, float d) const {
  const uint32_t mask = battle_port::current().clear_line_layer();
  // A mask of 0 names no layer, so the line counts as clear. The test of d also guards the
  // division below, which turns the offset into a unit direction.
  if (mask == 0 || d <= 0) return true;
  const vec2 here = planar(*this);
  return !world().physics().raycast(here, (there - here) / d, d, mask).has_value();
}

void creature::stealth_rule(float d) {
  const bool shown = d < stealth_reveal_distance || is_near_target;
  if (auto* s = owner().get_component<sprite_renderer>()) s->tint = shown ? white : invisible;
  // Its body collider (a box or a circle) goes with it: a hidden stalker cannot be touched.
  for (const auto& c : owner().components())
    if (auto* body = as_kind<collider2d>(*c); body && !body->is_trigger) body->set_enabled(shown);
  // find_target's walk skips the creature while this is false; one that already has it as target
  // keeps the reference until its next search.
  can_find = shown;
}

void creature::buff_run() {
  if (buff_list.empty()) return;
  for (auto& b : buff_list) {
    // now_during_time counts fixed steps, and 0 marks a buff whose bonus has not been added yet.
    // Starting from 0 with a maximum of 3, the bonus comes in the first step and goes in the
    // fourth, when the count reaches 4.
    if (b.now_during_time == 0) {
      if (b.id == 0) private_zengyi.attack += 0.5f;
      else if (b.id == 1) {
        private_zengyi.crit += 0.2f;
        private_zengyi.crit_pro += 0.2f;
      }
    }
    b.now_during_time += 1;
  }
  // Going backwards keeps the indices still to visit valid after an erase. The amounts taken off
  // must equal those added above, or private_zengyi would drift with every buff that ends.
  for (size_t i = buff_list.size(); i-- > 0;) {
    const auto& b = buff_list[i];
    if (!(b.max_during_time < static_cast<float>(b.now_during_time))) continue;
    if (b.id == 0) private_zengyi.attack -= 0.5f;
    else if (b.id == 1) {
      private_zengyi.crit -= 0.2f;
      private_zengyi.crit_pro -= 0.2f;
    }
    buff_list.erase(buff_list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void creature::arm_attack() {
  vec2 direction = aims_by_hand ? hand_aim_direction : vec2{};
  arm* a = now_arm.get();
  if (!a) return;
  auto* summoner = as_kind<summon_arm>(*a);
  a->arm_timer += 0.02f;
  // The timer keeps growing while there is nothing to attack, so the weapon can fire on the first
  // step that offers a target. Resetting it is left to the weapon's attack; cluster_bomb sets a
  // negative value, which lengthens the pause.
  if (a->arm_timer <= a->final_attack_speed(*this)) {
    a->stop_attack();
    if (summoner) summoner->re_arm();
    return;
  }
  // A summoning weapon calls its units whether or not there is anything to fight.
  if (summoner) summoner->to_attack({}, *this);
  creature* t = target.get();
  if (!aims_by_hand && !t) {
    a->stop_attack();
    return;
  }
  // Hand aiming is tested first because t may then be null, and the short circuit keeps it from
  // being read. is_near_target lets a strike go through on a touching body whose centre lies
  // beyond attack_range.
  const bool in_range = aims_by_hand || distance(planar(*this), planar(*t)) < a->attack_range || is_near_target;
  if (!in_range) {
    a->stop_attack();
    if (summoner) summoner->re_arm();
    return;
  }
  if (!aims_by_hand) direction = planar(*t) - planar(*this);
  ordinary_gun* gun = nullptr;
  // A flamethrower is itself an ordinary_gun, so it has to be asked for first; in the other order
  // it would go through gun_to_attack.
  if (auto* f = as_kind<flamethrower>(*a)) {
    f->to_attack();
    gun = f;
  } else if (auto* g = as_kind<ordinary_gun>(*a)) {
    g->gun_to_attack(direction, *this);
    gun = g;
  } else if (auto* n = as_kind<ordinary_near_arm>(*a)) {
    start_sequence(n->to_attack(aims_by_hand ? nullptr : t, *this));
  } else {
    a->to_attack(direction, *this);
  }
  // The flag is cleared before the sequence starts, so later steps with an empty gun do not start
  // a second reload while this one waits.
  if (gun && can_change_bullet && gun->now_bullet_num <= 0) {
    can_change_bullet = false;
    start_sequence(change_bullet());
  }
  if (summoner) summoner->re_arm();
}

sequence creature::change_bullet() {
  if (game_object* ui = change_bullet_ui_gameobject.get()) ui->set_active(true);
  // The reference is kept across the wait so that the refill goes to the weapon the reload began
  // with, even if now_arm has changed, and to none if that weapon is gone.
  object_ref<arm> weapon = now_arm;
  if (arm* a = weapon.get())
    if (auto* s = a->owner().get_component<audio_source>()) s->play();
  const auto* gun = weapon ? world().as<ordinary_gun>(*weapon) : nullptr;
  // The duration is fixed here, whereas the magazine size is read after the wait; a bonus gained
  // during the reload can change the refill but not the time.
  co_await wait_seconds{gun ? gun->final_change_bullet_speed(*this) : 0.0f};
  if (game_object* ui = change_bullet_ui_gameobject.get()) ui->set_active(false);
  if (arm* a = weapon.get())
    if (auto* g = as_kind<ordinary_gun>(*a)) g->now_bullet_num = g->final_max_bullet_num(*this);
  can_change_bullet = true;
}

void creature::set_animation_bool_false(const std::string& s, float timer) {
  start_sequence(animation_bool_false(s, timer));
}

// The string is taken by value because the sequence resumes after its caller has returned, when a
// reference could dangle.
sequence creature::animation_bool_false(std::string s, float timer) {
  co_await wait_seconds{timer};
  if (this_a) this_a->set_bool(s, false);
}

void creature::on_collision_enter(collision2d& c) {
  bool near = false;
  const arm* a = now_arm.get();
  if (a && world().as<ordinary_near_arm>(*a) && c.object) {
    creature* t = target.get();
    creature* other = c.object->get_component_in_children<creature>(true);
    near = t && other == t;
  }
  // Each new contact overwrites the flag, so touching another body clears it. Merely moving away
  // from the target does not, since this handler runs on entry.
  is_near_target = near;
}

// ---------------------------------------------------------------------------------------------
// Lists and lifetime.

void creature::remove_from_side_list() { battle_port::current().leave_sides(*this); }

void creature::on_destroy() {
  if (world().is_unloading()) return;
  remove_from_side_list();
}

// ---------------------------------------------------------------------------------------------
// Combat.

bool creature::has_soldier_deskill(int32_t id) { return battle_port::current().has_soldier_deskill(id); }

hit_source creature::hit_snapshot() {
  hit_source s;
  s.attacker = this;
  s.team = team;
  arm* a = now_arm.get();
  // Without a weapon just the attacker and its side are filled in. has_arm then stays false, which
  // makes weapon damage 0 in pain and rules out a critical hit.
  if (!a) return s;
  s.has_arm = true;
  s.arm_id = a->id;
  s.arm_type = a->arm_type;
  s.final_attack = a->final_attack(*this);
  s.final_crit = a->final_crit(*this);
  s.final_critpro = a->final_critpro(*this);
  s.final_speed = a->final_speed(*this);
  s.final_throughnum = a->final_throughnum(*this);
  s.during_time = a->during_time;
  s.is_flamethrower = world().as<flamethrower>(*a) != nullptr;
  s.is_ordinary_gun = world().as<ordinary_gun>(*a) != nullptr;
  s.keeps_pierce_damage = arm_keeps_pierce_damage;
  return s;
}

void creature::pain(creature& attacker, creature& target, int32_t through_num, float _attack) {
  pain(attacker.hit_snapshot(), target, through_num, _attack);
}

void creature::pain(const hit_source& source, creature& target, int32_t through_num, float _attack) {
  creature* attacker = source.attacker.get();
  // A living attacker's values are read now; a gone one's stand as they were last taken.
  const hit_source s = attacker ? attacker->hit_snapshot() : source;
  random_source& rnd = target.world().random();

  float a;
  // A given _attack skips the flame and pierce reductions but can still turn critical below. From
  // the weapon, a damage of 100 on the third creature in line (through_num 2) becomes 100 * 0.49 =
  // 49.
  if (_attack == 0) {
    a = s.has_arm ? s.final_attack : 0;
    if (s.is_flamethrower) a /= 10;
    if (!s.keeps_pierce_damage) a *= std::pow(0.7f, static_cast<float>(through_num));
  } else {
    a = _attack;
  }
  // The random number is drawn last, so an attacker without a critical chance uses up none.
  const bool crit = s.has_arm && s.final_critpro > 0 && rnd.value() < s.final_critpro;
  if (crit) a *= s.final_crit;

  // A shield of 40 against 100 damage goes to 0 and hp loses 60. A hit the shield takes whole, an
  // exact match included, causes no record, knock-back, flash, life steal or talent effect.
  const float left = target.shield - a;
  if (left >= 0) {
    target.shield = left;
  } else {
    const float h = -left;
    target.shield = 0;
    target.hp -= h;
    battle_port::current().record_hit(
        {&target.owner(), h, crit, attacker ? &attacker->owner() : nullptr, battle_hit::hp_damage});
    if (attacker) {
      // Knock-back and flash need the attacker's place; without it they are skipped.
      target.repel(h, (planar(target) - planar(*attacker)).normalized());
      target.start_attack_effect();
      // Life steal counts the damage past the shield, even where it exceeds the hp the target had
      // left. The attacker may rise above its maximum here until its next bar update cuts hp back.
      const float g = attacker->private_zengyi.get_blood + attacker->public_zengyi->get_blood;
      if (g > 0) attacker->hp += g * h;
    }
    const engine& w = target.world();
    if (s.team == creature_team::enemy && w.as<mainbase>(target)) {
      if (attacker) attacker->find_rank = 3;
    } else if (s.team == creature_team::player) {
      if (enemy* e = as_kind<enemy>(target)) {
        // The roll comes before the attacker test, so with this talent a hit draws the same number
        // whether or not the attacker still exists.
        if (has_soldier_deskill(soldier_talent::energy_conversion) && rnd.value() < 0.05f && attacker) {
          attacker->shield += h;
          const float cap = attacker->final_maxhp();
          if (attacker->shield > cap) attacker->shield = cap;
        }
        // The mark on the enemy makes the slow apply once; without it every further shot would
        // take off another 0.1.
        if (has_soldier_deskill(soldier_talent::freezing_rounds) && s.is_ordinary_gun && !e->is_17_freezing_bullet) {
          e->is_17_freezing_bullet = true;
          e->private_zengyi.move_speed -= 0.1f;
        }
      }
    }
  }
  // Every hit on a creature below 0 hp pays again until it is removed.
  if (target.hp < 0) pain_target_dead(s, target);
}

void creature::pain_target_dead(const hit_source& source, creature& target) {
  if (source.team != creature_team::player) return;
  creature* attacker = source.attacker.get();
  random_source& rnd = target.world().random();
  if (has_soldier_deskill(soldier_talent::bloodthirst) && rnd.value() < 0.1f && attacker)
    attacker->hp += 0.05f * attacker->final_maxhp();
  // Entries with the same id are not merged: two running buffs of id 0 each add 0.5 to the attack
  // bonus and end separately.
  if (has_soldier_deskill(soldier_talent::berserk_rounds) && rnd.value() < 0.05f && attacker)
    attacker->buff_list.emplace_back(0);
  if (has_soldier_deskill(soldier_talent::explosive_rounds) && rnd.value() < 0.15f && attacker) {
    // The mark limits this buff to one per enemy, unlike the two rewards above, which further hits
    // on the same body roll for again.
    if (enemy* e = as_kind<enemy>(target); e && !e->is_19_baolie_bullet) {
      attacker->buff_list.emplace_back(1);
      e->is_19_baolie_bullet = true;
    }
  }
}

void creature::repel(float attack, vec2 direction) {
  // repel_sequence uses this_n without testing it, so this check is its precondition. A hit during
  // a running push neither restarts nor strengthens it.
  if (!this_n || is_repel) return;
  start_sequence(repel_sequence(attack, direction));
}

sequence creature::repel_sequence(float attack, vec2 direction) {
  is_repel = true;
  this_n->can_move = false;
  // A hit that took 200 hp pushes at 2 units per second, about 0.4 units over the wait if nothing
  // slows the body.
  if (this_r) this_r->set_velocity(direction * attack * 0.01f);
  co_await wait_seconds{0.2f};
  this_n->can_move = true;
  is_repel = false;
}

void creature::start_attack_effect() {
  if (!is_attack_effect) start_sequence(attack_effect());
}

sequence creature::attack_effect() {
  is_attack_effect = true;
  // The tint turns red after 0.1 s and alternates from there. The last round has i = 5, which is
  // odd, so the flash ends on white; an odd number of rounds would leave the sprite red.
  for (int i = 0; i < 6; ++i) {
    co_await wait_seconds{0.1f};
    if (auto* s = owner().get_component<sprite_renderer>()) s->tint = i % 2 == 0 ? flash_red : white;
  }
  is_attack_effect = false;
}

void creature::find_target() {
  // This pairing leaves target untouched: the search neither sets nor clears it.
  if (id == 1 && arm_id == 15) return;
  const battle_port& b = battle_port::current();
  // In the battle's target round the searched side is indexed once: the same answer as the walk below.
  if (creature* found = nullptr; b.round_target(planar(*this), team, found)) {
    // A true answer ends the search even if found is still null; target is then cleared, just as
    // the walk does when nobody qualifies.
    target = found;
    return;
  }
  const auto& list = team == creature_team::player ? b.enemy_side() : b.player_side();
  const creature* first = nullptr;
  // Entries may refer to creatures that are gone, so the first one that still exists is looked
  // for; a side without any clears the target.
  for (const auto& r : list)
    if ((first = r.get())) break;
  if (!first) {
    target = nullptr;
    return;
  }
  const vec2 here = planar(*this);
  for (int32_t rank = first->find_rank; rank >= 0; --rank) {
    creature* best = nullptr;
    float best_d = 0;
    for (const auto& r : list) {
      creature* c = r.get();
      if (!c || c->find_rank != rank || !c->can_find) continue;
      const float d = distance(here, planar(*c));
      // The strict comparison keeps the earlier entry when two are equally far. The next lower
      // rank is tried only if this one has nobody who can be found, so a distant creature of this
      // rank beats a near one of a lower rank.
      if (!best || d < best_d) {
        best = c;
        best_d = d;
      }
    }
    if (best) {
      target = best;
      return;
    }
  }
  target = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Console.

void creature::reflect(reflector& r) {
  r.field("id", id);
  r.field("arm_id", arm_id);
  r.field("creature_name", creature_name);
  r.field("can_find", can_find);
  r.field("public_zengyi", public_zengyi);
  r.field("private_zengyi", private_zengyi);
  r.field("now_arm", now_arm);
  r.field("find_rank", find_rank, {-1000, 1000});
  r.field("team", team);
  r.field("world_type", world_type);
  r.field("race", race);
  r.field("soldier_type", soldier_type);
  r.field("hp", hp, {-1e9, 1e9});
  r.field("max_hp", max_hp, {0, 1e9});
  r.field("move_speed", move_speed, {0, 1000});
  r.field("shield", shield, {0, 1e9});
  r.field("recovery", recovery, {-1e6, 1e6});
  r.field("buff_list", buff_list);
  r.field("is_attack_effect", is_attack_effect);
  r.field("attack_effect_audio", attack_effect_audio);
  r.field("target", target);
  r.field("this_r", this_r);
  r.field("this_a", this_a);
  r.field("this_n", this_n);
  r.field("hp_slider", hp_slider);
  r.field("hp_slider_dir", hp_slider_dir, {-1, 1});
  r.field("shield_slider", shield_slider);
  r.field("change_bullet_ui_gameobject", change_bullet_ui_gameobject);
  r.field("can_change_bullet", can_change_bullet);
  r.field("is_near_target", is_near_target);
  r.field("is_repel", is_repel);
  r.field("unshared_zengyi", unshared_zengyi);
  r.field("arm_keeps_pierce_damage", arm_keeps_pierce_damage);
  r.field("aims_by_hand", aims_by_hand);
  r.field("hand_aim_direction", hand_aim_direction);
}
