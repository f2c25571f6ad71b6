/*
 * Runs one monster from its table values to its death. `restart` prepares it for a new life, and
 * each fixed step then chases the player, attacks or culls by distance, and at last either dies or
 * burns. Damage just lowers `hp`; the next fixed step notices it and calls `die`, which hands the
 * monster back to its pool. `enemy_count` ties these together: `restart` adds one, and either
 * `die` or the distance rule takes it off.
 */
#include "survivor/survivor_enemy.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/survivor_enemy_data_textasset.hpp"
#include "data/table_lookup.hpp"
#include "data/talent.hpp"
#include "platform/animator.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/sprite_renderer.hpp"
#include "survivor/exp_point.hpp"
#include "survivor/launcher_survivor_mode.hpp"
#include "survivor/ordinary_bullet_object_pool_survivor_mode.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_hud_listener.hpp"
#include "survivor/survivor_mode_enemy_object_pool.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor/whole_part.hpp"

using namespace platform;
namespace talent = game_library::talent;

namespace {

// Height of the burn effect under the monster's centre, by kind.
float burn_height(int32_t id) {
  if (id == 1) return -0.56f;
  if (id == 2 || id == 3) return -0.525f;
  return -0.202f;
}
}  // namespace

void survivor_enemy::awake() {
  game_manager = world().find_object_of_type<survivor_mode_manager>(true);
  this_r = owner().get_component<rigidbody2d>();
  this_a = owner().get_component<animator>();
  // Taken before `chase` starts flipping the scale, as both facings are built from this size.
  origon_size = owner().local_scale();
}

void survivor_enemy::restart() {
  survivor_mode_manager* m = game_manager.get();
  if (!m) throw std::runtime_error("monster '" + owner().path() + "' found no run manager");
  auto record = game_library::table_record<game_library::survivor_enemy_data_textasset>(m->enemy_data_textasset, id,
                                                                                        "enemy_data");
  monster_name = record.name;
  // The run's bonus comes first and difficulty multiplies the result: 100 health with +20% is 120,
  // and a strength of 1.5 makes it 180.
  max_hp = hp = (1 + m->enemy_zengyi.hp) * static_cast<float>(record.max_hp);
  attack = (1 + m->enemy_zengyi.attack) * static_cast<float>(record.attack);
  move_speed = record.movespeed;
  attack_speed = record.attack_speed;
  if (m->difficulty > 0) {  // the plain game keeps the table's values untouched
    max_hp = hp = max_hp * m->difficulty_strength();
    attack *= m->difficulty_strength();
    move_speed *= m->difficulty_speed();
  }
  m->enemy_count += 1;
  // The effect is a child of the monster and stays with it through the pool, so a later life finds
  // it here and makes no second one.
  if (!burn_gameobject && m->burn_buff_perfab) {
    game_object* burn = world().instantiate(*m->burn_buff_perfab, owner().position(), 0, &owner());
    burn->set_local_position({0, burn_height(id), 0});
    burn->set_active(false);
    burn_gameobject = burn;
  }
  // Clears what the last life left behind. A monster that died during the pause in `bis` could
  // otherwise come back unable to move.
  movespeedzengyi = 0;
  zengshang = 0;
  is_burn = false;
  can_move = true;
  is_bis = false;
}

// Looks on the collider's body object, so a collider on a child part finds its monster too. The
// health test leaves out one that has been killed but has not yet had the step that calls `die`.
survivor_enemy* survivor_enemy::live_behind(collider2d& c) {
  auto* e = c.body_object().get_component<survivor_enemy>();
  return e && e->hp > 0 && !e->removed_ && e->owner().active_in_hierarchy() ? e : nullptr;
}

void survivor_enemy::fixed_update() {
  // Destruction waits for the end of the frame, so more steps may come after the cull; they must
  // not count the monster out twice.
  if (removed_) return;
  survivor_player* p = survivor_player::instance;
  // Without a living player the whole step stops, deaths and burning included.
  if (!p || p->is_dead) return;
  const vec2 target = p->owner().position().xy();
  chase(target);
  if (this_a && this_r) this_a->set_bool("move", this_r->velocity().sqr_magnitude() >= 1e-10f);
  if (attack_timer_step(target)) return;
  if (hp <= 0) {
    die();
    return;
  }
  burn_step();
}

void survivor_enemy::chase(vec2 target) {
  if (!this_r) return;
  // While `can_move` is off the velocity is left as it is, so the push of a collision carries on.
  if (can_move) {
    vec2 dir = direction_towards(owner().position().xy(), target);
    // The table speed is in tenths of a unit per second: 20 with a bonus of 0.5 gives 20 x 1.5 x
    // 0.1 = 3.
    this_r->set_velocity(dir * (move_speed * (1 + movespeedzengyi) * 0.1f));
  }
  // Facing follows the real velocity, pushes included; with no sideways movement the last facing
  // stays.
  const float vx = this_r->velocity().x;
  if (vx > 0) owner().set_local_scale(origon_size);
  else if (vx < 0) owner().set_local_scale({-origon_size.x, origon_size.y, 1});
}

// Returns true when the distance rule has removed the monster; its step ends there.
bool survivor_enemy::attack_timer_step(vec2 target) {
  attack_timer += 0.02f;
  if (!(attack_timer > attack_speed)) return false;
  const vec2 here = owner().position().xy();
  if (!is_boss()) {
    distance_check_timer += 0.02f;
    if (distance_check_timer > 5 && distance(here, target) > cull_distance) {
      // A culled monster is destroyed, not pooled, and it leaves no experience point and counts as
      // no kill.
      removed_ = true;
      if (auto* m = game_manager.get()) m->enemy_count -= 1;
      owner().set_active(false);
      world().destroy(owner());
      return true;
    }
  } else if (id == 5) {
    // Each turn comes before its shot, so the fan starts at -30 but fires at -15, 0 and +15
    // degrees, the middle one straight at the player.
    vec2 dir = rotate_degrees(direction_towards(here, target), -30);
    for (int i = 0; i < 3; ++i) {
      dir = rotate_degrees(dir, 15);
      fire(dir, 5, 4);
    }
  } else {
    // The other bosses send one faster shot with a shorter reach: 6 x 2.5 = 15 units, against 5 x
    // 4 = 20 for the fan.
    fire(direction_towards(here, target), 6, 2.5f);
  }
  attack_timer = 0;
  return false;
}

void survivor_enemy::fire(vec2 direction, float speed, float during) {
  if (!launcher) throw std::runtime_error("boss '" + owner().path() + "' has no projectile template");
  game_object* shot = world().instantiate(*launcher, owner().position(), signed_angle(direction));
  auto* l = shot->get_component<launcher_survivor_mode>();
  if (!l) throw std::runtime_error("projectile template '" + launcher->name + "' has no launcher");
  // A fixed damage: neither the table's attack nor the difficulty changes it.
  l->attack = 40;
  l->speed = speed;
  l->during = during;
  l->launcher_from = game_library::creature_team::enemy;
  l->attacker = this;
  l->director = direction;
}

void survivor_enemy::die() {
  survivor_mode_manager* m = game_manager.get();
  if (!m) return;
  // At most 251 experience points lie around; later kills drop nothing.
  if (exp_point::num <= 250 && m->exp_point) world().instantiate(*m->exp_point, owner().position(), 0);
  m->enemy_count -= 1;
  m->kill_monster_num += 1;
  if (auto* stats = survivor_run_stats::of(m)) stats->add_kill(id);
  survivor_player* p = survivor_player::instance;
  // The burst starts from the monster's position, so it has to come before the monster goes back
  // to the pool.
  if (p && p->has_deskill(talent::death_burst)) death_burst();
  if (is_boss())
    if (auto* ui = m->hud()) ui->open_soldier_deskill_plane();
  if (auto* pool = survivor_mode_enemy_object_pool::instance) pool->return_enemy(id, owner());
  else throw std::runtime_error("no monster pool in the scene");
}

// Talent 2: three silent shots out of the dying monster.
void survivor_enemy::death_burst() {
  auto* pool = ordinary_bullet_object_pool_survivor_mode::instance;
  survivor_player* p = survivor_player::instance;
  survivor_arm* arm = p ? p->this_arm.get() : nullptr;
  if (!pool || !arm) return;
  // The three shots stand 120 degrees apart and the random start turns the whole star: 30 gives
  // 30, 150 and 270.
  const int32_t e = world().random().range_int(1, 119);
  const float damage = 0.2f * arm->final_attack();
  for (int k = 0; k < 3; ++k) {
    const float angle = static_cast<float>(e + 120 * k);
    game_object& shot = pool->use_object(owner().position(), 0.3f, damage, false);
    auto* l = shot.get_component<launcher_survivor_mode>();
    l->director = {std::cos(angle * deg_to_rad), std::sin(angle * deg_to_rad)};
    // Shots count as the gun's unless told otherwise, so the burst has to name itself for the
    // damage statistics.
    l->set_stat_source(damage_source::death_burst);
    shot.set_rotation(angle);
  }
}

void survivor_enemy::burn_step() {
  game_object* effect = burn_gameobject.get();
  if (!is_burn) {
    if (effect) effect->set_active(false);
    return;
  }
  if (effect) effect->set_active(true);
  survivor_player* p = survivor_player::instance;
  ++burn_timer;
  // Counted in fixed steps, with a tick every 50. From 0, a burn ends at 150, and the tick of that
  // same step still lands because it comes after this line: 3 ticks of 3 make 9 damage. With both
  // talents it is 6 ticks of 4, or 24.
  if (burn_timer >= (p && p->has_deskill(talent::longer_burn) ? 300 : 150)) is_burn = false;
  // The tick belongs to the burning branch: a monster that is not burning never takes it.
  if (burn_timer % 50 == 0) {
    const float tick = p && p->has_deskill(talent::hotter_burn) ? 4.0f : 3.0f;
    hp -= tick;
    if (survivor_mode_manager* m = game_manager.get())
      m->record_hit({&owner(), tick, false, {}, static_cast<int32_t>(damage_source::burning)});
  }
}

void survivor_enemy::pain_player(survivor_player& player) {
  // `wudi_during` is in seconds and the timer in fixed steps, 50 to the second: after a hit, 0.5 s
  // shuts out further ones until the timer reaches 25.
  if (player.wudi_during * 50 > static_cast<float>(player.wudi_timer)) return;
  survivor_mode_manager* m = game_manager.get();
  float damage = attack;
  // Flat reductions come before the percentages: an attack of 40 with both of them and `toughness`
  // does (40 - 5 - 10) x 0.9 = 22.5.
  if (m && m->player_id == 2) damage -= 5;
  if (player.has_deskill(talent::contact_armor)) damage -= 10;
  if (player.has_deskill(talent::toughness)) damage *= 0.9f;
  if (player.has_deskill(talent::hard_shell) && id == 1) damage *= 0.5f;
  player.hp -= damage;
  if (auto* stats = survivor_run_stats::of(m)) stats->add_damage_taken(damage);
  // Has to follow the subtraction: a hit that would kill leaves the player at 1 health.
  if (player.has_deskill(talent::unyielding) && player.hp < 1) player.hp = 1;
  player.wudi_timer = 0;
  if (auto* s = player.owner().get_component<sprite_renderer>()) s->tint = {1, 1, 1, 0.75f};
  if (m) m->record_hit({&player.owner(), attack, false, &owner(), survivor_mode_manager::player_hit_kind});
  // Counting from 0, the limit allows twelve gains, 0.6 in all.
  if (player.has_deskill(talent::pain_resonance) && player.d_25_timer <= 11) {
    if (m) m->summoner_zengyi.attack_speed += 0.05f;
    player.d_25_timer += 1;
  }
}

void survivor_enemy::on_collision_enter(collision2d&) {
  // A collision during the pause starts no second one; otherwise the first to end would let the
  // monster move before the second was over.
  if (!is_bis) start_sequence(bis());
}

sequence survivor_enemy::bis() {
  can_move = false;
  is_bis = true;
  co_await wait_seconds{0.5f};
  can_move = true;
  is_bis = false;
}

void survivor_enemy::reflect(platform::reflector& r) {
  r.field("game_manager", game_manager);
  // `restart` reads the table by this value and `die` returns the monster to the pool under it, so
  // a change in mid-life keeps the old strength but alters where the monster goes back.
  r.field("id", id, {0, 6});
  r.field("monster_name", monster_name);
  r.field("max_hp", max_hp);
  r.field("hp", hp);
  r.field("attack", attack);
  r.field("attack_speed", attack_speed);
  r.field("attack_timer", attack_timer);
  r.field("can_move", can_move);
  r.field("movespeedzengyi", movespeedzengyi);
  r.field("zengshang", zengshang);
  r.field("origon_size", origon_size);
  r.field("this_r", this_r);
  r.field("this_a", this_a);
  r.field("distance_check_timer", distance_check_timer);
  r.field("move_speed", move_speed);
  r.field("burn_gameobject", burn_gameobject);
  r.field("is_burn", is_burn);
  r.field("burn_timer", burn_timer, counter_range);
  r.field("is_bis", is_bis);
  r.field("launcher", launcher);
  r.shown("removed", removed_);  // culled by distance, gone at the end of the frame
}
