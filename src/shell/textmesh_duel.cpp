#include "shell/textmesh_duel.hpp"

#include "platform/game_object.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_canvas.hpp"

void textmesh_duel::start() {
  if (auto* r = owner().get_component<platform::sprite_renderer>()) r->sorting_order = drawing_order;
  // A world-space text is drawn by its canvas.
  if (auto* c = owner().get_component<platform::ui_canvas>()) c->sort_order = drawing_order;
}
