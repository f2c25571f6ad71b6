/*
 * Places the active children that have a rect_transform around (0, 0), in sibling order. arrange()
 * gathers them, then either fills a grid of equal cells or adds up the length of the whole run and
 * walks along it with a cursor, so the group stays centred whatever the number of children.
 */
#include "platform/layout_group.hpp"

#include "platform/reflector.hpp"

#include <vector>

#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"

namespace platform {

void layout_group::arrange() {
  std::vector<rect_transform*>& items = items_;
  items.clear();
  for (auto* ch : owner().children())
    if (ch->active_self())
      if (auto* rt = ch->get_component<rect_transform>()) items.push_back(rt);
  if (items.empty()) return;
  if (kind == grid) {
    int cols = columns > 0 ? columns : 1;
    // Rounds up so that a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
    // rows.
    int rows = (static_cast<int>(items.size()) + cols - 1) / cols;
    float total_w = static_cast<float>(cols) * cell_size.x + static_cast<float>(cols - 1) * spacing;
    float total_h = static_cast<float>(rows) * cell_size.y + static_cast<float>(rows - 1) * spacing;
    for (size_t i = 0; i < items.size(); ++i) {
      int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
      float x = -total_w / 2 + cell_size.x / 2 + static_cast<float>(c) * (cell_size.x + spacing);
      float y = total_h / 2 - cell_size.y / 2 - static_cast<float>(r) * (cell_size.y + spacing);
      items[i]->set_center_size({x, y}, cell_size);
    }
    return;
  }
  float total = 0;
  for (auto* it : items) total += (kind == horizontal ? it->size_delta.x : it->size_delta.y);
  total += spacing * static_cast<float>(items.size() - 1);
  // Three items 100 long with spacing 20 total 340, so cur starts at -170 and the centres fall at
  // -120, 0 and 120.
  float cur = -total / 2;
  for (auto* it : items) {
    vec2 size = it->size_delta;
    float len = kind == horizontal ? size.x : size.y;
    if (kind == horizontal) it->set_center_size({cur + len / 2, 0}, size);
    else it->set_center_size({0, -(cur + len / 2)}, size);
    cur += len + spacing;
  }
}

// A laid-out child's anchored_position and size_delta are overwritten by arrange() every frame.
void layout_group::reflect(reflector& r) {
  r.field("kind", kind, {0, 2});
  r.field("spacing", spacing);
  r.field("cell_size", cell_size);
  r.field("columns", columns, {1, 1000});
}

}  // namespace platform
