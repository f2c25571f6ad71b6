#include "combat/ordinary_near_arm.hpp"

#include "combat/creature.hpp"
#include "platform/animator.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/rigidbody2d.hpp"

using namespace platform;

namespace {
// The shadow weapons leap to their target for the swing.
bool near_arm_leaps(int32_t id) { return id == 32 || id == 12; }
}  // namespace

// Detached for its leap, the hit area would otherwise sit on a static body of its own, and two
// static bodies never touch: it would pass through the base. A moving body of its own hears every
// body it lands on; being a trigger it pushes nothing.
void ordinary_near_arm::take_own_body() {
  if (owner().get_component<rigidbody2d>()) return;
  auto& b = owner().add_component<rigidbody2d>();
  b.type = body_type::dynamic;
  b.fixed_rotation = true;
}

sequence ordinary_near_arm::to_attack(creature* t, creature& this_creature) {
  object_ref<ordinary_near_arm> self(this);
  object_ref<creature> wielder(&this_creature);
  wielder_ = wielder;
  swung_ = true;
  // A leaping weapon is detached and placed before it is shown, so its hit area is never made on
  // the wielder's body.
  if (near_arm_leaps(id) && t) {
    take_own_body();
    owner().set_parent(nullptr);
    owner().set_position(t->owner().position());
    if (id == 12) {
      if (this_creature.this_a) this_creature.this_a->set_bool("attack", true);
      this_creature.set_animation_bool_false("attack", 0.25f);
    }
  }
  owner().set_active(true);
  co_await wait_seconds{0.25f};
  ordinary_near_arm* a = self.get();
  if (!a) co_return;
  a->owner().set_active(false);
  creature* w = wielder.get();
  if (near_arm_leaps(a->id) && w) {
    a->owner().set_position(w->owner().position());
    a->owner().set_parent(&w->owner());
  }
  a->arm_timer = 0;
}

void ordinary_near_arm::fixed_update() {
  if (swung_ && !wielder_ && !owner().parent()) world().destroy(owner());
}
