/*
 * Adds drawing components to objects that templates build, and returns them so that the caller can
 * set further fields.
 */
#include "scenes/sprite_parts.hpp"

#include "combat/Flash.hpp"
#include "platform/line_renderer.hpp"

using namespace platform;

sprite_renderer& sprite_parts::icon(game_object& o, const char* icon, color tint, float size, int order) {
  auto& s = o.add_component<sprite_renderer>();
  s.icon = icon;
  s.tint = tint;
  s.size = {size, size};
  s.sorting_order = order;
  return s;
}

sprite_renderer& sprite_parts::shape(game_object& o, sprite_shape shape, color tint, vec2 size, int order) {
  auto& s = o.add_component<sprite_renderer>();
  s.shape = shape;
  s.tint = tint;
  s.size = size;
  s.sorting_order = order;
  return s;
}

game_object& sprite_parts::beam_end_flash(engine& e, game_object& beam, color tint, float width, float disc) {
  auto& end = e.create_object("end_flash", &beam);
  shape(end, sprite_shape::circle, {1, 1, 1, 0.85f}, {disc, disc}, 34);
  // The spark shares sorting order 34 with the disc and is 0.6 of the beam's width, so a beam 0.5
  // wide gets a spark 0.3 wide.
  auto& jag = end.add_component<line_renderer>();
  jag.width = width * 0.6f;
  jag.tint = tint;
  jag.sorting_order = 34;
  auto& f = end.add_component<Flash>();
  f.startPos = {0.35f, 0.2f, 0};
  f.endPos = {-0.35f, -0.2f, 0};
  f.pointNumber = 3;
  f.offset = 0.3f;
  // The caller receives the object already switched off and has to activate it to show the flash.
  end.set_active(false);
  return end;
}
