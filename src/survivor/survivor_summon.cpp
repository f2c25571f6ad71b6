/*
 * Moves, ages and attacks with a run's summoned helpers, where id decides between spider and drone
 * behaviour. start copies the table row that id names, so id must be set before it runs. After
 * that update keeps the target fresh each frame, while fixed_update moves the summon, then
 * attacks, then ages it. A drone's attack is a timed sequence that takes projectiles from the
 * pool; a spider's bite goes straight to pain_enemy. Spiders share a static count that call_spider
 * checks, start raises and lifetime_step lowers.
 */
#include "survivor/survivor_summon.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/survivor_summon_data_textasset.hpp"
#include "data/table_lookup.hpp"
#include "data/talent.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/physics_world.hpp"
#include "platform/reflector.hpp"
#include "platform/rigidbody2d.hpp"
#include "survivor/launcher_survivor_mode.hpp"
#include "survivor/ordinary_bullet_object_pool_survivor_mode.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_hud_listener.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor/whole_part.hpp"

using namespace platform;
namespace talent = game_library::talent;

int32_t survivor_summon::spider_num = 0;
int32_t survivor_summon::spider_max_num = survivor_summon::spider_cap;

// The counts are static and outlive a run's objects, so without this call spiders still alive at
// the end of one run would take up places under the next run's cap.
void survivor_summon::reset_run_counts() {
  spider_num = 0;
  spider_max_num = spider_cap;
}

game_object* survivor_summon::call_spider(survivor_mode_manager& m, vec3 p) {
  if (spider_num >= spider_max_num) return nullptr;
  if (m.summon_gameobjects.empty() || !m.summon_gameobjects[spider_id])
    throw std::out_of_range("the run manager has no spider template");
  game_object* g = m.world().instantiate(*m.summon_gameobjects[spider_id], p, 0);
  if (auto* s = g->get_component<survivor_summon>()) s->id = spider_id;
  return g;
}

void survivor_summon::awake() { this_r = owner().get_component<rigidbody2d>(); }

void survivor_summon::start() {
  game_manager = world().find_object_of_type<survivor_mode_manager>(true);
  ui_manager = world().find_object_of_type<survivor_hud_listener>(true);
  survivor_mode_manager* m = game_manager.get();
  if (!m) throw std::runtime_error("a summon found no run manager");
  auto record = game_library::table_record<game_library::survivor_summon_data_textasset>(m->summon_data_textasset, id,
                                                                                         "summon_data");
  summon_name = record.name;
  attack = record.attack;
  attack_speed = record.attack_speed;
  during = record.during + m->summoner_zengyi.during;
  if (is_spider()) {
    // counted_ remembers that this object raised the count, so lifetime_step lowers it once, and
    // not for a drone.
    ++spider_num;
    counted_ = true;
  }
}

bool survivor_summon::talent(talent::id t) const {
  survivor_player* p = survivor_player::instance;
  return p && p->has_deskill(t);
}

// ---- values ----

float survivor_summon::final_attack_speed() const {
  const survivor_mode_manager* m = game_manager.get();
  // attack_speed is an interval, so a smaller factor means faster attacks. The bonuses add up: a
  // run bonus of 0.1 with both talents gives 1 - 0.1 - 0.05 - 0.3 = 0.55, which turns 2 s into 1.1
  // s.
  float factor = 1 - (m ? m->summoner_zengyi.attack_speed : 0.0f);
  if (talent(talent::drone_upgrade)) factor -= 0.05f;
  if (talent(talent::drone_overclock)) factor -= 0.3f;
  // Without the floor, large bonuses could bring the interval to zero or below, and to_attack
  // would then attack on every step.
  return attack_speed * std::max(0.2f, factor);
}

float survivor_summon::final_attack() const {
  const survivor_mode_manager* m = game_manager.get();
  return attack * (1 + (m ? m->summoner_zengyi.attack : 0.0f));
}

float survivor_summon::final_crit_pro() const { return is_drone() && talent(talent::drone_crit) ? 0.3f : 0.0f; }

float survivor_summon::final_crit() const { return 1.5f; }

// ---- targets ----

game_object* survivor_summon::live_target() const {
  game_object* t = auto_target.get();
  return t && t->active_in_hierarchy() && !t->destroy_pending() ? t : nullptr;
}

void survivor_summon::get_auto_target() {
  auto_target_timer = 0;
  survivor_mode_manager* m = game_manager.get();
  auto_target = search_.find(world().physics(), owner().position().xy(), m ? m->enemy_layer : 0);
}

void survivor_summon::update() {
  if (ended_) return;
  auto_target_timer += world().time().delta_time;
  // A live target is still searched for again after half a second, so the summon can switch to a
  // monster that has come closer. With no target the search runs every frame.
  if (!live_target() || auto_target_timer > 0.5f) get_auto_target();
}

// ---- every step ----

void survivor_summon::fixed_update() {
  if (ended_) return;
  if (is_drone()) orbit();
  else chase();
  to_attack();
  lifetime_step();
}

void survivor_summon::orbit() {
  // The position is set directly, so velocity picked up by the body is cleared to keep it from
  // drifting off the circle. At 1 degree a step a full circle takes 360 steps; at 1.3 it takes
  // about 277.
  if (this_r) this_r->set_velocity({});
  _angle += talent(talent::drone_overclock) ? 1.3f : 1.0f;
  survivor_player* p = survivor_player::instance;
  const vec2 centre = p ? p->owner().position().xy() : vec2{};
  const float a = _angle * deg_to_rad;
  owner().set_position(vec3(centre + vec2{std::cos(a), std::sin(a)} * orbit_radius));
}

void survivor_summon::chase() {
  game_object* t = live_target();
  const vec2 v = t ? direction_towards(owner().position().xy(), t->position().xy()) * spider_speed : vec2{};
  if (this_r) this_r->set_velocity(v);
}

// The destroy takes effect at the end of the frame; the spider leaves the count once, here.
void survivor_summon::lifetime_step() {
  // Time is counted as 0.02 s a step, as in to_attack, so both hold only while fixed_update runs
  // 50 times a second. A lifetime of 10 s lasts about 500 steps.
  during -= 0.02f;
  if (during > 0) return;
  // The object exists until the frame ends. This flag stops it from moving, attacking or ramming
  // in the meantime, and from coming through here twice.
  ended_ = true;
  if (counted_) {
    counted_ = false;
    --spider_num;
  }
  if (this_r) this_r->set_velocity({});
  world().destroy(owner());
}

void survivor_summon::to_attack() {
  attack_timer += 0.02f;
  // The timer is not reset here but by the attack itself. A summon with no target, or a spider
  // still out of reach, therefore stays ready and strikes on the first step it can.
  if (!(attack_timer > final_attack_speed())) return;
  if (is_drone()) drone_attack();
  else spider_attack();
}

void survivor_summon::drone_attack() {
  if (!live_target()) return;  // nothing to shoot at: the next monster in sight is shot at once
  float c = talent(talent::drone_upgrade) ? 0.3f : 0.0f;
  survivor_player* p = survivor_player::instance;
  if (talent(talent::drone_power_surge) && p && p->final_max_hp() > 150) c += 0.3f;
  // The burst trades 0.3 of each shot's bonus for two more shots. With both bonuses c is 0.6: one
  // shot at 1.6 times the damage, or three at 1.3. With neither it is one at 1.0, or three at 0.7.
  if (talent(talent::drone_triple_burst)) start_sequence(wurenji_attack(3, c - 0.3f));
  else start_sequence(wurenji_attack(1, c));
}

void survivor_summon::spider_attack() {
  game_object* t = live_target();
  if (!t || distance(owner().position().xy(), t->position().xy()) >= bite_distance) return;
  if (auto* e = t->get_component<survivor_enemy>()) pain_enemy(*e, final_attack());
  attack_timer = 0;
}

// ---- the drone's burst ----

sequence survivor_summon::wurenji_attack(int32_t bullet_num, float attack_zengyi) {
  for (int32_t i = 0; i < bullet_num; ++i) {
    // Zeroing the timer before each shot and after each gap keeps to_attack from starting a second
    // burst over this one, provided the attack interval is longer than the gap. The wait for the
    // next burst runs from the end of the last gap, 0.3 s after the first of three shots.
    attack_timer = 0;
    if (!drone_shot(attack_zengyi)) co_return;
    co_await wait_seconds{burst_gap};
    attack_timer = 0;
  }
}

vec2 survivor_summon::muzzle() const {
  return owner().child_count() > 0 ? owner().child(0)->position().xy() : owner().position().xy();
}

// One shot of a burst. The target is checked again before every shot: one that died or left the
// field since the burst began is replaced by the nearest monster; with none the burst ends.
bool survivor_summon::drone_shot(float attack_zengyi) {
  if (!live_target()) get_auto_target();
  game_object* t = live_target();
  if (!t) return false;
  const vec2 dir = direction_towards(muzzle(), t->position().xy());
  // Worked out anew for each shot, so a run bonus gained during a burst counts from the next shot,
  // while attack_zengyi stays as it was when the burst began.
  const float damage = final_attack() * (1 + attack_zengyi);
  fire_projectile(dir, damage);
  if (talent(talent::drone_back_shot)) fire_projectile(-dir, damage);
  return true;
}

void survivor_summon::fire_projectile(vec2 direction, float damage) {
  auto* pool = ordinary_bullet_object_pool_survivor_mode::instance;
  if (!pool) throw std::runtime_error("no projectile pool in the scene");
  game_object& shot = pool->use_object(vec3(muzzle()), drone_shot_life, damage, true);
  shot.set_rotation(signed_angle(direction));
  auto* l = shot.get_component<launcher_survivor_mode>();
  if (!l) return;
  l->director = direction;
  l->set_stat_source(damage_source::drones);
  survivor_mode_manager* m = game_manager.get();
  if (l->this_audio && m && m->arm_attack_audio.size() > 1) {
    l->this_audio->clip = m->arm_attack_audio[1];
    l->this_audio->play();
  }
}

// ---- damage ----

void survivor_summon::pain_enemy(survivor_enemy& enemy, float attack_value) {
  const bool is_crit = world().random().value() < final_crit_pro();
  if (is_crit) attack_value *= final_crit();
  // An attack of 10 that crits on a monster with zengshang 0.2 does 10 * 1.5 * 1.2 = 18, and the
  // same 18 is recorded.
  const float d = attack_value * (1 + enemy.zengshang);
  enemy.hp -= d;
  if (survivor_mode_manager* m = game_manager.get()) {
    const damage_source from = is_drone() ? damage_source::drones : damage_source::spiders;
    m->record_hit({&enemy.owner(), d, is_crit, &owner(), static_cast<int32_t>(from)});
  }
  // Both talents are needed. The new spider appears where this summon stands, not at the monster,
  // and call_spider still applies the cap.
  if (enemy.hp < 0 && talent(talent::spider_nest) && talent(talent::summon_kills_call_spiders)) {
    const float chance = talent(talent::spider_chance_up) ? 0.6f : 0.4f;
    if (world().random().value() < chance)
      if (survivor_mode_manager* m = game_manager.get()) call_spider(*m, owner().position());
  }
}

// Talent 34: a summon that touches a monster hits it as the player would, with the gun's damage.
void survivor_summon::touch_monster(game_object& other) {
  if (ended_ || other.tag != "enemy" || !talent(talent::summon_ram)) return;
  survivor_player* p = survivor_player::instance;
  auto* e = other.get_component<survivor_enemy>();
  if (!p || !e) return;
  survivor_arm* arm = p->this_arm.get();
  // attack_timer plays no part, so a ram neither waits for nor delays the summon's own attacks.
  // Without a gun the touch does nothing.
  if (arm) p->pain_enemy(*e, arm->final_attack(), damage_source::summon_ram);
}

void survivor_summon::on_trigger_enter(collider2d& other) { touch_monster(other.body_object()); }

void survivor_summon::on_collision_enter(collision2d& c) {
  if (c.object) touch_monster(*c.object);
}

void survivor_summon::reflect(platform::reflector& r) {
  r.field("game_manager", game_manager);
  r.field("ui_manager", ui_manager);
  r.field("id", id, {0, 1});
  r.field("summon_name", summon_name);
  r.field("max_hp", max_hp);
  r.field("hp", hp);
  r.field("attack", attack);
  r.field("attack_speed", attack_speed);
  r.field("during", during);
  r.field("can_move", can_move);
  r.field("this_r", this_r);
  r.field("_angle", _angle);
  r.field("auto_target", auto_target);
  r.field("auto_target_timer", auto_target_timer);
  r.field("attack_timer", attack_timer);
  // The two spider counts are static, so a change made through one summon's fields applies to all
  // of them.
  r.field("spider_num", spider_num, counter_range);
  r.field("spider_max_num", spider_max_num, {0, 1000});
}
