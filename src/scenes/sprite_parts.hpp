#pragma once
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/sprite_renderer.hpp"

// The sprite a template's object is drawn with: an atlas icon or a shape, tinted, at a sorting order.
class sprite_parts {
 public:
  static platform::sprite_renderer& icon(platform::game_object& o, const char* icon, platform::color tint, float size,
                                         int order);
  static platform::sprite_renderer& shape(platform::game_object& o, platform::sprite_shape shape, platform::color tint,
                                          platform::vec2 size, int order);
  // The white disc and jagged spark at a beam's end (hidden until the beam hits), a child of `beam`.
  static platform::game_object& beam_end_flash(platform::engine& e, platform::game_object& beam, platform::color tint,
                                               float width, float disc);
};
