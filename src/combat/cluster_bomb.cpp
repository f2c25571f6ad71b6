/*
 * Drops one large bomb on the target at once and, after a wait, a ring of small ones, all built
 * from the battle's explosion template. Meanwhile fixed_update keeps recording the target's
 * position, so the ring still has a centre if the target is gone. The wait is a sequence that
 * holds the wielder by object_ref and ends without bombs when the wielder no longer exists.
 */
#include "combat/cluster_bomb.hpp"

#include <stdexcept>

#include "combat/battle_port.hpp"
#include "combat/bomb_collision.hpp"
#include "combat/creature.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"

using namespace platform;

bomb_collision& cluster_bomb::drop_bomb(creature& c, vec3 at, float time, vec2 dir, float speed) {
  const object_template* effect = battle().explosion_template();
  if (!effect) throw std::runtime_error("the battle has no explosion template");
  game_object* g = c.world().instantiate(*effect, at, 0);
  auto* b = g->get_component<bomb_collision>();
  if (!b) {
    c.world().destroy(*g);
    throw std::runtime_error("explosion template " + effect->name + " has no bomb_collision");
  }
  b->set_owner(c);
  b->bomb_time = time;
  b->bomb_director = dir;
  b->speed = speed;
  return *b;
}

bomb_collision& cluster_bomb::drop_large_bomb(creature& c, const creature& target) {
  // At 18 units per second for 0.5 s the bomb covers about 9 units, ending roughly 1 below the
  // target's position at the drop.
  return drop_bomb(c, target.owner().position() + vec3{0, 8, 0}, 0.5f, {0, -1}, 18);
}

void cluster_bomb::gun_to_attack(vec2, creature& this_creature) {
  creature* target = this_creature.target.get();
  if (!target) return;  // nowhere to drop: a hero without a target does not fire
  arm_timer = timer_after_attack;
  drop_large_bomb(this_creature, *target);
  volley_target_ = target;
  volley_last_seen_ = target->owner().position();
  start_sequence(small_bomb_volley(object_ref<creature>(&this_creature)));
}

void cluster_bomb::fixed_update() {
  ordinary_gun::fixed_update();
  if (creature* t = volley_target_.get()) volley_last_seen_ = t->owner().position();
}

sequence cluster_bomb::small_bomb_volley(object_ref<creature> wielder) {
  co_await wait_seconds{volley_delay};
  creature* c = wielder.get();
  if (!c) co_return;
  if (creature* t = volley_target_.get()) volley_last_seen_ = t->owner().position();
  volley_target_ = nullptr;
  // Five bombs give a step of 72, so they fly at 0, 72, 144, 216 and 288 degrees, each about 2.6
  // units.
  const int step = 360 / small_bombs;
  for (int i = 0; i < small_bombs; ++i)
    drop_bomb(*c, volley_last_seen_, 0.2f, rotate_degrees({1, 0}, static_cast<float>(i * step)), 13);
}
