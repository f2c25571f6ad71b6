#include "survivor/launcher_survivor_mode.hpp"

#include <stdexcept>

#include "data/my_create_function.hpp"
#include "data/talent.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "platform/rigidbody2d.hpp"
#include "survivor/exp_point.hpp"
#include "survivor/ordinary_bullet_object_pool_survivor_mode.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"

using namespace platform;
using game_library::creature_team;
namespace talent = game_library::talent;

void launcher_survivor_mode::awake() {
  this_r = owner().get_component<rigidbody2d>();
  this_audio = owner().get_component<audio_source>();
  manager = world().find_object_of_type<survivor_mode_manager>(true);
}

void launcher_survivor_mode::set_contact_area(bool on) {
  if (auto* c = owner().get_component<collider2d>()) c->set_enabled(on);
}

void launcher_survivor_mode::on_enable() {
  ended_ = false;
  park_body_off = false;
  if (parked_off_ && this_r) this_r->set_enabled(true);  // a wait cut short (the object switched off and on)
  parked_off_ = false;
  stat_source_ = damage_source::weapon;
  survivor_player* p = survivor_player::instance;
  const float b = p ? p->this_zengyi.bullet_size : 0.0f;
  owner().set_local_scale({1 + b, 1 + b, 1});
  if (collider_timer > 0) set_contact_area(false);
  survivor_mode_manager* m = manager.get();
  if (this_audio && m) {
    const auto arm = static_cast<size_t>(m->arm_type);
    if (arm >= m->arm_attack_audio.size())
      throw std::out_of_range("no firing sound for weapon " + std::to_string(arm) + " (" +
                              std::to_string(m->arm_attack_audio.size()) + " sounds)");
    this_audio->clip = m->arm_attack_audio[arm];
    if (is_player_audio) this_audio->play();
  }
}

void launcher_survivor_mode::fixed_update() {
  if (this_r && !parked_off_) this_r->set_velocity(director * speed);
  if (collider_timer > 0) {
    collider_timer -= 0.02f;
    if (collider_timer <= 0) set_contact_area(true);
  }
  during -= 0.02f;
  if (during < 0) end_projectile();
}

void launcher_survivor_mode::end_projectile() {
  if (is_object_pool) {
    if (ended_) {
      if (!parked_off_) park();
      return;
    }
    ended_ = true;
    start_sequence(object_pool_return());
  } else if (!ended_) {
    ended_ = true;
    world().destroy(owner());
  }
}

// Out of sight, 100 units beyond the player along the flight line.
void launcher_survivor_mode::park() {
  survivor_player* p = survivor_player::instance;
  const vec2 base = p ? p->owner().position().xy() : vec2{};
  owner().set_position(vec3(base + director * park_distance));
}

// A shot whose body is switched off for the wait leaves the broad phase at once; it keeps its flight
// velocity for its next firing, as a body left flying would.
sequence launcher_survivor_mode::object_pool_return() {
  park();
  if (park_body_off && this_r) {
    this_r->set_velocity(director * speed);
    this_r->set_enabled(false);
    parked_off_ = true;
  }
  co_await wait_seconds{1};
  // Switched on first, so the shape stays with it as it moves under the pool; the body itself comes
  // back with the object's next activation.
  if (parked_off_) this_r->set_enabled(true);
  parked_off_ = false;
  ordinary_bullet_object_pool_survivor_mode::return_object(owner());
}

// Talent 48: the player's shots send experience points to the player; other bodies with that tag
// (the pickup circle) are passed by.
void launcher_survivor_mode::touch_exp_point(collider2d& other) {
  survivor_player* p = survivor_player::instance;
  if (p && p->has_deskill(talent::experience_pull))
    if (auto* e = other.owner().get_component<exp_point>()) e->is_run = true;
}

void launcher_survivor_mode::on_trigger_enter(collider2d& other) {
  if (ended_) return;
  const std::string& tag = other.owner().tag;
  survivor_player* p = survivor_player::instance;
  if (launcher_from == creature_team::player && tag == "exp_point") {
    touch_exp_point(other);
    return;
  }
  if (launcher_from == creature_team::player && tag == "enemy") {
    auto* enemy = other.body_object().get_component<survivor_enemy>();
    if (!enemy || !p) return;
    p->pain_enemy(*enemy, attack, stat_source_);
  } else if (launcher_from == creature_team::enemy && tag == "player") {
    if (!p) return;
    if (survivor_enemy* a = attacker.get()) a->pain_player(*p);
  } else {
    return;
  }
  if (through_num <= 0) {
    hit_effect(other.body_object());
    end_projectile();
    return;
  }
  through_num -= 1;
  attack *= p && p->has_deskill(talent::pierce_keeps_damage) ? 1.1f : 0.8f;
}

void launcher_survivor_mode::hit_effect(game_object& hit_body) {
  survivor_mode_manager* m = manager.get();
  if (!m || !m->ordinary_launcher_attack_effect) return;
  game_object* fx = world().instantiate(*m->ordinary_launcher_attack_effect, owner().position(), 0, &hit_body);
  world().destroy(*fx, 0.25f);
}

void launcher_survivor_mode::on_destroy() { split(); }

// A third-boss shot breaks into four fragments, whether it hit or ran out. Nothing splits while the
// scene itself is being torn down.
void launcher_survivor_mode::split() {
  if (world().is_unloading() || launcher_from != creature_team::enemy || !is_fenlie) return;
  survivor_enemy* a = attacker.get();
  survivor_mode_manager* m = manager.get();
  if (!a || a->id != 6 || !m || !m->small_stone_launcher) return;
  const vec3 at = owner().position();
  for (int k = 1; k <= 4; ++k) {
    const vec2 d = game_library::my_create_function::vector_rotate({1, 0}, 90.0f * static_cast<float>(k));
    game_object* g = world().instantiate(*m->small_stone_launcher, at, signed_angle(d));
    auto* l = g->get_component<launcher_survivor_mode>();
    if (!l) throw std::runtime_error("fragment template has no launcher");
    l->attack = 40;
    l->is_fenlie = false;
    l->speed = 7;
    l->during = 3;
    l->launcher_from = creature_team::enemy;
    l->attacker = a;
    l->director = d;
  }
}

void launcher_survivor_mode::reflect(platform::reflector& r) {
  r.field("this_r", this_r);
  r.field("director", director);
  r.field("launcher_from", launcher_from);
  r.field("attack", attack);
  r.field("through_num", through_num, {0, 1000});
  r.field("speed", speed);
  r.field("collider_timer", collider_timer);
  r.field("during", during);
  r.field("is_fenlie", is_fenlie);
  r.field("attacker", attacker);
  r.field("manager", manager);
  r.field("this_audio", this_audio);
  r.field("is_player_audio", is_player_audio);
  r.field("is_object_pool", is_object_pool);
  r.field("park_body_off", park_body_off);
  r.shown("stat_source", stat_source_);
}
