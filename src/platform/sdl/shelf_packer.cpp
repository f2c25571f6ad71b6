/*
 * Packs rectangles left to right on shelves stacked downwards.
 */
#include "platform/sdl/shelf_packer.hpp"

namespace platform::sdl {

bool shelf_packer::place(int w, int h, int& x, int& y) {
  shelf* target = nullptr;
  // A shelf 20 high takes heights 15 to 20; lower ones would waste too much of the row.
  for (auto& sh : shelves_)
    if (h <= sh.height && h * 4 >= sh.height * 3 && sh.x + w <= size_) {
      target = &sh;
      break;
    }
  if (!target) {
    if (next_y_ + h > size_ || w > size_) return false;
    shelves_.push_back({next_y_, h, 0});
    next_y_ += h;
    target = &shelves_.back();
  }
  x = target->x;
  y = target->y;
  target->x += w;
  return true;
}

void shelf_packer::clear() {
  shelves_.clear();
  next_y_ = top_;
}

}  // namespace platform::sdl
