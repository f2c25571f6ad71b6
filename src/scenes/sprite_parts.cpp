#include "scenes/sprite_parts.hpp"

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
