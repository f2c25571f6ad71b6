/*
 * Carries the visibility of the parent's sprite over to this object's children at each update,
 * never switching its own object.
 */
#include "scenes/hidden_with_picture.hpp"

#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "platform/sprite_renderer.hpp"

using namespace platform;

void hidden_with_picture::update() {
  game_object* parent = owner().parent();
  const auto* picture = parent ? parent->get_component<sprite_renderer>() : nullptr;
  // Without a parent or a sprite the children stay shown.
  const bool seen = !picture || picture->tint.a > seen_alpha;
  for (game_object* c : owner().children())
    if (c->active_self() != seen) c->set_active(seen);
}

void hidden_with_picture::reflect(reflector& r) { r.field("seen_alpha", seen_alpha); }
