/*
 * Shows the health of the player on its parent object as a shrinking fill, read afresh on each
 * update and skipped when no player is found there.
 */
#include "survivor/survivor_hp_bar.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "platform/sprite_renderer.hpp"
#include "save/game_settings.hpp"
#include "survivor/survivor_player.hpp"

using namespace platform;

void survivor_hp_bar::start() {
  if (!game_settings::load().show_hp_bar) owner().set_active(false);
}

void survivor_hp_bar::update() {
  game_object* body = owner().parent();
  survivor_player* p = body ? body->get_component<survivor_player>() : nullptr;
  if (!p) return;
  const float max = p->final_max_hp();
  const float r = max > 0 ? p->hp / max : 0;
  // std::clamp would pass a NaN through, so it is turned into an empty bar first; a maximum of
  // zero or less also shows empty.
  shown_fill = std::isnan(r) ? 0.0f : std::clamp(r, 0.0f, 1.0f);
  if (owner().child_count() > 0) {
    game_object* fill = owner().child(0);
    // Its left end stays where the full bar's is.
    const auto* sprite = fill->get_component<sprite_renderer>();
    const float half = sprite ? sprite->size.x / 2 : 0.5f;
    fill->set_local_scale({shown_fill, 1, 1});
    // With a half width of 1 and a fill of 0.25 the centre moves to -0.75, so the left end stays
    // at -1.
    fill->set_local_position({-(1 - shown_fill) * half, 0, 0});
  }
  // The character mirrors itself to aim left; the bar mirrors back.
  owner().set_local_scale({body->local_scale().x < 0 ? -1.0f : 1.0f, 1, 1});
}

void survivor_hp_bar::reflect(platform::reflector& r) { r.field("shown_fill", shown_fill, {0, 1}); }
