#pragma once
#include <vector>

namespace platform::sdl {

// Places rectangles in a square texture row by row ("shelves"): a rectangle goes on the first
// shelf that is tall enough, but at most a third taller than it, else on a new shelf below the
// others. Nothing is freed one by one; `clear` empties the whole area at once.
class shelf_packer {
 public:
  shelf_packer(int size, int top) : size_(size), top_(top), next_y_(top) {}
  // Where a w × h rectangle goes; false when the area is full.
  bool place(int w, int h, int& x, int& y);
  void clear();

 private:
  struct shelf {
    int y, height, x;
  };
  int size_;
  int top_;  // rows above it belong to someone else
  int next_y_;
  std::vector<shelf> shelves_;
};

}  // namespace platform::sdl
