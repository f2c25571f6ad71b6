#include "combat/bomb_collision.hpp"

#include "combat/launcher.hpp"
#include "platform/animator.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "platform/rigidbody2d.hpp"

using namespace platform;

void bomb_collision::set_owner(creature& c) {
  this_creature = &c;
  source = c.hit_snapshot();
}

void bomb_collision::set_owner(const hit_source& s) {
  this_creature = s.attacker;
  source = s;
}

// A falling bomb holds its blast animation until it explodes.
void bomb_collision::start() {
  this_r = owner().get_component<rigidbody2d>();
  is_start_bomb = bomb_time == 0;
  if (bomb_time != 0)
    if (auto* a = owner().get_component<animator>()) a->speed = 0;
}

void bomb_collision::fixed_update() {
  if (is_bomb) {
    if (this_r) this_r->set_velocity({});
    return;
  }
  if (this_r) this_r->set_velocity(bomb_director * speed);
  bomb_time -= 0.02f;
  if (bomb_time <= 0) explode();
}

void bomb_collision::explode() {
  is_bomb = true;
  if (auto* a = owner().get_component<animator>()) a->speed = 1;
  world().destroy(owner(), 0.6666666f);
}

// Falling or exploding, every entry of an opposing body is one hit.
void bomb_collision::on_trigger_enter(collider2d& other) {
  // An owner given without its hit values: take them now, while it still exists.
  if (!source.attacker && this_creature) source = this_creature->hit_snapshot();
  if (!launcher::is_opposing(source.team, other.owner())) return;
  creature* hit = other.owner().get_component_in_parent<creature>();
  if (hit) creature::pain(source, *hit, 0, attack);
}

void bomb_collision::reflect(reflector& r) {
  r.field("this_creature", this_creature);
  r.field("attack", attack);
  r.field("is_start_bomb", is_start_bomb);
  r.field("bomb_time", bomb_time);
  r.field("is_bomb", is_bomb);
  r.field("bomb_director", bomb_director);
  r.field("speed", speed);
  r.field("this_r", this_r);
}
