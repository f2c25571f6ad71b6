/*
 * Reads the bomb_collision on its own object at each update and shows one of two pictures, so
 * nothing has to announce the explosion.
 */
#include "scenes/falling_bomb_look.hpp"

#include "combat/bomb_collision.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"

using namespace platform;

namespace {
// An unset picture is skipped, and set_active runs only on a change.
void falling_bomb_show(const object_ref<game_object>& o, bool show) {
  if (game_object* g = o.get(); g && g->active_self() != show) g->set_active(show);
}
}  // namespace

void falling_bomb_look::update() {
  const auto* b = owner().get_component<bomb_collision>();
  if (!b) return;
  const bool falling = !b->is_bomb && b->bomb_time > 0;
  falling_bomb_show(bomb, falling);
  falling_bomb_show(burst, !falling);
}

void falling_bomb_look::reflect(reflector& r) {
  r.field("bomb", bomb);
  r.field("burst", burst);
}
