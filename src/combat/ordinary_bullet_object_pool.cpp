/*
 * Recycles bullets by moving them in and out of the pool object's children, reached through a
 * static pointer so that a shooter needs no reference to the pool. start must run before the first
 * use_object, which throws without a registered pool. A bullet is born hidden under the pool in
 * creat_bullet, is detached and armed by use_object, and comes back through return_object.
 */
#include "combat/ordinary_bullet_object_pool.hpp"

#include <stdexcept>

#include "combat/creature.hpp"
#include "combat/launcher.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"

using namespace platform;

ordinary_bullet_object_pool* ordinary_bullet_object_pool::instance = nullptr;

void ordinary_bullet_object_pool::start() {
  instance = this;
  for (int i = 0; i < 20; ++i) creat_bullet();
}

void ordinary_bullet_object_pool::on_destroy() {
  // Another pool may have registered itself since; its registration must survive the end of this
  // one.
  if (instance == this) instance = nullptr;
}

game_object& ordinary_bullet_object_pool::creat_bullet() {
  if (!ordinary_bullet_object_perfab) throw std::runtime_error("the bullet pool has no bullet template");
  game_object* g = world().instantiate_in(*ordinary_bullet_object_perfab, owner());
  auto* l = g->get_component<launcher>();
  if (!l) {
    world().destroy(*g);
    throw std::runtime_error("bullet template " + ordinary_bullet_object_perfab->name + " has no launcher");
  }
  l->is_object_pool = true;
  g->set_active(false);
  ++created_;
  return *g;
}

// The bullet is placed before it is shown, so its body never appears at the pool for a step.
game_object& ordinary_bullet_object_pool::use_object(vec3 p, creature& gg) {
  if (!instance) throw std::runtime_error("no bullet pool in the scene");
  game_object& pool = instance->owner();
  // A bullet made on demand is also born under the pool, so both cases need the detaching below.
  game_object& g = pool.child_count() == 0 ? instance->creat_bullet() : *pool.child(0);
  g.set_parent(nullptr);
  g.set_position(p);
  g.set_active(true);
  auto* l = g.get_component<launcher>();
  l->set_owner(gg);
  // A reused bullet still carries the count its last flight left, so the pierce is set afresh on
  // each use.
  l->through_num = l->owner_throughnum();
  l->start_pool_return();
  return g;
}

void ordinary_bullet_object_pool::return_object(game_object& g) {
  if (instance) g.set_parent(&instance->owner());
  g.set_active(false);
}

void ordinary_bullet_object_pool::reflect(reflector& r) {
  r.field("instance", instance);
  r.field("ordinary_bullet_object_perfab", ordinary_bullet_object_perfab);
  r.shown("created", static_cast<int32_t>(created_));
}
