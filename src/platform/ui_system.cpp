#include "platform/ui_system.hpp"

#include <algorithm>
#include <functional>

#include "platform/engine.hpp"
#include "platform/layout_group.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_dropdown.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_joystick.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_text.hpp"

namespace platform {
namespace {
bool takes_press(const game_object& o) {
  if (auto* b = o.get_component<ui_button>()) return b->enabled();
  if (o.get_component<ui_slider>() || o.get_component<ui_dropdown>() || o.get_component<ui_joystick>()) return true;
  if (auto* i = o.get_component<ui_image>()) return i->raycast_target;
  if (auto* t = o.get_component<ui_text>()) return t->raycast_target;
  return false;
}

void walk(game_object& o, std::vector<game_object*>& out) {
  if (!o.active_in_hierarchy() || o.destroy_pending()) return;
  if (o.get_component<rect_transform>()) out.push_back(&o);
  for (auto* ch : o.children()) walk(*ch, out);
}
}  // namespace

void ui_system::collect_draw_order(std::vector<game_object*>& out) const {
  out.clear();
  std::vector<std::pair<int, game_object*>> canvases;
  for (auto* r : engine_.roots())
    if (auto* c = r->get_component<ui_canvas>(); c && !c->world_space && r->active_in_hierarchy())
      canvases.push_back({c->sort_order, r});
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [order, r] : canvases) walk(*r, out);
}

void ui_system::layout() {
  for (auto* g : engine_.find_components<layout_group>()) g->arrange();
}

game_object* ui_system::hit_test(vec2 p) const {
  std::vector<game_object*> order;
  collect_draw_order(order);
  // Open drop-down lists lie over everything.
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (auto* d = (*it)->get_component<ui_dropdown>(); d && d->expanded) {
      rect r = (*it)->get_component<rect_transform>()->screen_rect();
      rect list{r.x, r.y - d->option_height * static_cast<float>(d->options.size()), r.w,
                d->option_height * static_cast<float>(d->options.size())};
      if (list.contains(p)) return *it;
    }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (!takes_press(**it)) continue;
    if ((*it)->get_component<rect_transform>()->screen_rect().contains(p)) return *it;
  }
  return nullptr;
}

bool ui_system::simulate_click(game_object& o) {
  if (!o.active_in_hierarchy()) return false;
  if (auto* b = o.get_component<ui_button>()) return b->click();
  return false;
}

void ui_system::press(int id, vec2 p) {
  game_object* o = hit_test(p);
  // A press outside an open drop-down closes it.
  for (auto* d : engine_.find_components<ui_dropdown>())
    if (d->expanded && &d->owner() != o) d->expanded = false;
  if (!o) return;
  captured_[id] = o;
  captured_gen_[id] = o->generation();
  if (auto* b = o->get_component<ui_button>(); b && b->interactable) b->pressed = true;
  if (auto* j = o->get_component<ui_joystick>()) j->press(p);
  if (auto* s = o->get_component<ui_slider>(); s && s->interactable) {
    rect r = o->get_component<rect_transform>()->screen_rect();
    s->set_value(s->min_value + (s->max_value - s->min_value) * std::clamp((p.x - r.x) / std::max(1.0f, r.w), 0.0f, 1.0f));
  }
  if (auto* d = o->get_component<ui_dropdown>(); d && d->interactable) {
    rect r = o->get_component<rect_transform>()->screen_rect();
    if (d->expanded && p.y < r.y) {
      int row = static_cast<int>((r.y - p.y) / d->option_height);
      d->expanded = false;
      d->set_value(row);
    } else {
      d->expanded = !d->expanded;
    }
  }
}

void ui_system::move(int id, vec2 p) {
  auto it = captured_.find(id);
  if (it == captured_.end() || !engine_.slot_alive(it->second->slot(), captured_gen_[id])) return;
  game_object* o = it->second;
  if (auto* j = o->get_component<ui_joystick>()) j->drag(p);
  if (auto* s = o->get_component<ui_slider>(); s && s->interactable) {
    rect r = o->get_component<rect_transform>()->screen_rect();
    s->set_value(s->min_value + (s->max_value - s->min_value) * std::clamp((p.x - r.x) / std::max(1.0f, r.w), 0.0f, 1.0f));
  }
}

void ui_system::release(int id, vec2 p) {
  auto it = captured_.find(id);
  if (it == captured_.end()) return;
  game_object* o = it->second;
  bool alive = engine_.slot_alive(o->slot(), captured_gen_[id]);
  captured_.erase(it);
  captured_gen_.erase(id);
  if (!alive) return;
  if (auto* j = o->get_component<ui_joystick>()) j->release();
  if (auto* b = o->get_component<ui_button>()) {
    bool was = b->pressed;
    b->pressed = false;
    if (was && o->get_component<rect_transform>()->screen_rect().contains(p)) b->click();
  }
}

void ui_system::process_pointer() {
  layout();
  input_state& in = engine_.input();
  for (auto& t : in.touches) {
    if (t.phase == touch_point::began) press(t.id, t.position);
    else if (t.phase == touch_point::moved) move(t.id, t.position);
    else release(t.id, t.position);
  }
  // The mouse is pointer -1.
  if (in.mouse_down[0]) press(-1, in.mouse_position);
  else if (in.mouse_held[0]) move(-1, in.mouse_position);
  if (in.mouse_up[0] || (mouse_was_held_ && !in.mouse_held[0] && !in.mouse_down[0])) release(-1, in.mouse_position);
  mouse_was_held_ = in.mouse_held[0];
}

}  // namespace platform
