#pragma once
#include <SDL.h>

#include <vector>

#include "platform/sdl/shelf_packer.hpp"

namespace platform::sdl {

// The texture made at start-up: fixed white shapes (a white texel, a disc, a ring, a soft light
// glow) and a growing area of glyphs packed in shelves. UI panels, shapes and text all draw from it,
// so they batch together.
class runtime_atlas {
 public:
  static constexpr int size = 2048;
  ~runtime_atlas();
  bool create(SDL_Renderer* r);
  void destroy();
  SDL_Texture* texture() const { return tex_; }
  SDL_FPoint white_texel() const { return {4, 4}; }
  SDL_FRect white() const { return {3, 3, 2, 2}; }
  SDL_FRect disc() const { return {10, 0, 128, 128}; }
  SDL_FRect ring() const { return {140, 0, 128, 128}; }
  SDL_FRect glow() const { return {270, 0, 128, 128}; }
  // Copies an ARGB8888 image into the glyph area; false when the area is full.
  bool add(SDL_Surface* argb, SDL_Rect& placed);
  // Forgets every glyph (the caller flushes pending draws first).
  void clear_glyphs();
  int glyph_generation() const { return generation_; }

 private:
  static constexpr int glyph_top = 130;  // shapes above, two clear rows between
  void upload_shapes();
  SDL_Texture* tex_ = nullptr;
  shelf_packer shelves_{size, glyph_top};
  int generation_ = 0;
};

}  // namespace platform::sdl
