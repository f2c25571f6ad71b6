#include "platform/ui_system.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/camera.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/focus_group.hpp"
#include "platform/layout_group.hpp"
#include "platform/physics_world.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_dropdown.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_joystick.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_text.hpp"
#include "platform/world_space_button.hpp"

namespace platform {

bool ui_system::leaves_to_world(const game_object* o) const {
  return !o || (!world_press_through.empty() && o->name == world_press_through);
}
namespace {
bool takes_press(const game_object& o) {
  if (auto* b = o.get_component<ui_button>()) return b->enabled();
  if (o.get_component<ui_slider>() || o.get_component<ui_dropdown>() || o.get_component<ui_joystick>()) return true;
  if (auto* i = o.get_component<ui_image>()) return i->raycast_target;
  if (auto* t = o.get_component<ui_text>()) return t->raycast_target;
  return false;
}

// Parents come before their children, so later entries lie on top. An inactive or dying object
// cuts off its whole subtree; one without a rect_transform is only left out itself. Callers use
// the rect_transform of listed objects without a null check.
void walk(game_object& o, std::vector<game_object*>& out) {
  if (!o.active_in_hierarchy() || o.destroy_pending()) return;
  if (o.get_component<rect_transform>()) out.push_back(&o);
  for (auto* ch : o.children()) walk(*ch, out);
}

// Canvases by sort order, those of one order in the order they were listed.
void in_sort_order(std::vector<std::pair<int, game_object*>>& canvases, std::vector<game_object*>& out) {
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  out.clear();
  for (auto& [order, o] : canvases) out.push_back(o);
}

// The screen canvases: roots of the scene.
void canvas_roots(const engine& e, std::vector<game_object*>& out) {
  std::vector<std::pair<int, game_object*>> canvases;
  for (auto* r : e.roots())
    if (auto* c = r->get_component<ui_canvas>(); c && !c->world_space && r->active_in_hierarchy())
      canvases.push_back({c->sort_order, r});
  in_sort_order(canvases, out);
}

bool is_inside(const game_object* o, const game_object& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

// Nearest-in-direction score: distance along the direction plus four times the sideways offset
// (a button straight ahead beats a nearer one far off to the side).
float focus_score(vec2 from, vec2 to, vec2 dir) {
  vec2 d = to - from;
  float along = dot(d, dir);
  if (along <= 1.0f) return -1;
  float side = std::fabs(d.x * dir.y - d.y * dir.x);
  return along + 4 * side;
}

// Whether two boxes share a row (for a move left or right) or a column (up or down): their extents
// across the move overlap.
bool in_line(const rect& a, const rect& b, vec2 dir) {
  if (dir.x != 0) return a.y < b.y + b.h && b.y < a.y + a.h;
  return a.x < b.x + b.w && b.x < a.x + a.w;
}

bool last_resort(const game_object& o) {
  auto* b = o.get_component<ui_button>();
  return b && b->focus_last_resort;
}
}  // namespace

void ui_system::collect_tree(game_object& root, std::vector<game_object*>& out) { walk(root, out); }

// A world-space canvas may sit anywhere in the scene tree (a label on an object in the world): it is
// drawn at its own object's position.
void ui_system::collect_world_canvases(std::vector<game_object*>& out) const {
  std::vector<std::pair<int, game_object*>> canvases;
  engine_.each_component<ui_canvas>([&](ui_canvas& c) {
    if (c.world_space && !c.owner().destroy_pending() && c.enabled()) canvases.push_back({c.sort_order, &c.owner()});
  });
  in_sort_order(canvases, out);
}

void ui_system::collect_draw_order(std::vector<game_object*>& out) const {
  std::vector<game_object*> roots;
  canvas_roots(engine_, roots);
  out.clear();
  for (auto* r : roots) walk(*r, out);
}

void ui_system::layout() {
  engine_.each_component<layout_group>([](layout_group& g) { g.arrange(); });
}

game_object* ui_system::hit_test(vec2 p) const {
  std::vector<game_object*> order;
  collect_draw_order(order);
  // Open drop-down lists lie over everything.
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (auto* d = (*it)->get_component<ui_dropdown>(); d && d->expanded) {
      // The list hangs below the widget: with r.y = 300 and three options of height 40 it covers y
      // from 180 to 300.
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
  // No hit test here: a button covered by another widget is clicked all the same.
  if (auto* b = o.get_component<ui_button>()) return b->click();
  if (auto* w = o.get_component<world_space_button>()) return w->press();
  return false;
}

bool ui_system::press_world(vec2 screen_point) {
  camera* cam = engine_.main_camera();
  if (!cam) return false;
  const vec3 at = cam->screen_to_world(screen_point);
  std::vector<collider2d*> hits;
  engine_.physics().overlap_point_all(at.xy(), ~0u, hits);
  for (collider2d* c : hits) {
    // Buttons that cannot be pressed are passed over, so they do not shield another one at the
    // same point.
    if (!c->is_active_and_enabled()) continue;
    if (auto* w = c->owner().get_component<world_space_button>(); w && w->press()) return true;
  }
  return false;
}

// Enter, Space or A on the focus: a button submits (its click unless it says otherwise), a
// drop-down takes its next option.
void ui_system::activate(game_object& o) {
  if (auto* d = o.get_component<ui_dropdown>(); d && !d->options.empty()) {
    d->expanded = false;
    d->set_value((d->value() + 1) % static_cast<int>(d->options.size()));
    return;
  }
  if (!o.active_in_hierarchy()) return;
  if (auto* b = o.get_component<ui_button>()) {
    b->submit();
    return;
  }
  simulate_click(o);
}

// Left and right on a focused slider step it by a twentieth of its range; false moves the focus.
bool ui_system::nudge(vec2 dir) {
  game_object* f = focused();
  auto* s = f ? f->get_component<ui_slider>() : nullptr;
  // Up and down return false, so they can still leave a slider. In a range of 0 to 10 a step is
  // 0.5.
  if (!s || dir.x == 0) return false;
  s->set_value(s->value() + dir.x * (s->max_value - s->min_value) / 20);
  s->release();
  return true;
}

void ui_system::press(int id, vec2 p) {
  // The hit test must come before lists are closed, since an open list catches presses only while
  // expanded is set. The drop-down that was hit stays open so that its row can be read below.
  game_object* o = hit_test(p);
  // A press outside an open drop-down closes it.
  engine_.each_component<ui_dropdown>([&](ui_dropdown& d) {
    if (d.expanded && &d.owner() != o) d.expanded = false;
  });
  // The world under the pointer gets the presses the screen leaves to it.
  if (leaves_to_world(o)) press_world(p);
  if (!o) return;
  captured_[id] = o;
  captured_gen_[id] = o->generation();
  if (auto* b = o->get_component<ui_button>(); b && b->interactable) b->pressed = true;
  if (auto* j = o->get_component<ui_joystick>()) j->press(p);
  if (auto* s = o->get_component<ui_slider>(); s && s->interactable) {
    rect r = o->get_component<rect_transform>()->screen_rect();
    // The slider jumps to the pointer: r.x = 100, r.w = 200 and p.x = 150 give 0.25, which is 2.5
    // in a range of 0 to 10. The minimum width of 1 avoids a division by zero.
    s->set_value(s->min_value +
                 (s->max_value - s->min_value) * std::clamp((p.x - r.x) / std::max(1.0f, r.w), 0.0f, 1.0f));
  }
  if (auto* d = o->get_component<ui_dropdown>(); d && d->interactable) {
    rect r = o->get_component<rect_transform>()->screen_rect();
    // Below the bottom edge the press is on the list: with r.y = 300 and rows of 40, p.y = 250
    // gives 50 / 40, so row 1, the second option. Elsewhere it only opens or closes the list.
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
  // The pointer need not be over the slider any more: a drag beyond either end holds it at that
  // end.
  if (auto* s = o->get_component<ui_slider>(); s && s->interactable) {
    rect r = o->get_component<rect_transform>()->screen_rect();
    s->set_value(s->min_value +
                 (s->max_value - s->min_value) * std::clamp((p.x - r.x) / std::max(1.0f, r.w), 0.0f, 1.0f));
  }
}

void ui_system::release(int id, vec2 p) {
  auto it = captured_.find(id);
  if (it == captured_.end()) return;
  game_object* o = it->second;
  bool alive = engine_.slot_alive(o->slot(), captured_gen_[id]);
  // The capture is dropped before any widget is told, so code run by the click finds this pointer
  // free. What is needed from the entry was copied out above, as erasing invalidates the iterator.
  captured_.erase(it);
  captured_gen_.erase(id);
  if (!alive) return;
  if (auto* j = o->get_component<ui_joystick>()) j->release();
  if (auto* s = o->get_component<ui_slider>(); s && s->interactable) s->release();
  if (auto* b = o->get_component<ui_button>()) {
    // The flag is set only if the button was interactable at the press. Sliding off before letting
    // go cancels the click.
    bool was = b->pressed;
    b->pressed = false;
    if (was && o->get_component<rect_transform>()->screen_rect().contains(p)) b->click();
  }
}

void ui_system::process_pointer() {
  // Rectangles must be arranged before the hit tests below read them.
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
  // The second condition catches a button that stopped being held without a mouse_up. A press and
  // release within one call also click, since press has already run above.
  if (in.mouse_up[0] || (mouse_was_held_ && !in.mouse_held[0] && !in.mouse_down[0])) release(-1, in.mouse_position);
  mouse_was_held_ = in.mouse_held[0];
  // A pointer press takes the focus away from the gamepad.
  if (in.mouse_down[0] || std::any_of(in.touches.begin(), in.touches.end(),
                                      [](const touch_point& t) { return t.phase == touch_point::began; }))
    set_focus(nullptr);
  process_pad();
}

// ---- gamepad ----

bool ui_system::pointer_holds(const game_object& o) const {
  for (auto& [id, obj] : captured_)
    if (obj == &o) return true;
  return false;
}

void ui_system::drive_joysticks() {
  const input_state& in = engine_.input();
  engine_.each_component<ui_joystick>([&](ui_joystick& js) {
    ui_joystick* j = &js;
    if (j->pad_side != 0 && j->pad_side != 1) return;
    game_object& o = j->owner();
    if (pointer_holds(o)) return;  // a finger or the mouse has it
    // Left stick: held while pushed. Right stick aims; the right trigger holds it (fires).
    vec2 v = j->pad_side == 0 ? in.pad_left : in.pad_right;
    bool held = j->pad_side == 0 ? v.sqr_magnitude() > 0 : in.pad_fire;
    auto it = pad_driven_.find(o.slot());
    if (it != pad_driven_.end() && it->second != o.generation()) {  // an older object of that slot
      pad_driven_.erase(it);
      it = pad_driven_.end();
    }
    bool driven = it != pad_driven_.end();
    if (held || (j->pad_side == 1 && v.sqr_magnitude() > 0)) {
      j->set_from_stick(v, held);
      pad_driven_[o.slot()] = o.generation();
    } else if (driven) {
      // Sent once, when the stick comes to rest: the pad_driven_ entry shows that a stick moved
      // this joystick, and erasing it keeps later calls from releasing it again.
      j->release();
      pad_driven_.erase(it);
    }
  });
}

bool ui_system::focus_rect(const game_object& o, rect& out) const {
  if (auto* rt = o.get_component<rect_transform>()) {
    out = rt->screen_rect();
    return true;
  }
  camera* cam = engine_.main_camera();
  if (!cam || !o.get_component<world_space_button>()) return false;
  // The collider's box in the world, its corners seen through the camera.
  const vec3 scale = o.lossy_scale();
  vec2 half{}, offset{};
  if (auto* b = o.get_component<box_collider2d>()) {
    half = {b->size.x * std::fabs(scale.x) / 2, b->size.y * std::fabs(scale.y) / 2};
    offset = b->offset;
  } else if (auto* c = o.get_component<circle_collider2d>()) {
    const float r = c->radius * std::fmax(std::fabs(scale.x), std::fabs(scale.y));
    half = {r, r};
    offset = c->offset;
  } else {
    return false;
  }
  const vec3 at = o.position() + vec3{offset.x * scale.x, offset.y * scale.y, 0};
  const vec2 low = cam->world_to_screen(at - vec3{half.x, half.y, 0});
  const vec2 high = cam->world_to_screen(at + vec3{half.x, half.y, 0});
  out = {std::fmin(low.x, high.x), std::fmin(low.y, high.y), std::fabs(high.x - low.x), std::fabs(high.y - low.y)};
  return true;
}

vec2 ui_system::focus_centre(const game_object& o) const {
  rect r;
  if (focus_rect(o, r)) return r.center();
  camera* cam = engine_.main_camera();
  return cam ? cam->world_to_screen(o.position()) : vec2{};
}

// A world-space button takes the focus while it can be pressed, stands on the screen and no widget
// of the screen covers its centre (a pointer there would reach it).
bool ui_system::world_clickable(game_object& o) const {
  auto* w = o.get_component<world_space_button>();
  if (!w || !w->is_active_and_enabled() || w->onClick.empty()) return false;
  rect r;
  if (!focus_rect(o, r)) return false;
  const vec2 c = r.center();
  if (c.x < 0 || c.y < 0 || c.x > canvas_width || c.y > canvas_height) return false;
  return leaves_to_world(hit_test(c));
}

void ui_system::collect_focusable(std::vector<game_object*>& out) const {
  collect_draw_order(out);
  std::erase_if(out, [&](game_object* o) { return !clickable(*o); });
  engine_.each_component<world_space_button>([&](world_space_button& w) {
    if (world_clickable(w.owner())) out.push_back(&w.owner());
  });
}

bool ui_system::clickable(game_object& o) const {
  if (o.destroy_pending()) return false;
  if (!o.get_component<rect_transform>()) return world_clickable(o);
  if (auto* b = o.get_component<ui_button>()) {
    if (!b->interactable || !b->is_active_and_enabled()) return false;
  } else if (auto* d = o.get_component<ui_dropdown>()) {
    if (!d->interactable || !d->is_active_and_enabled()) return false;
  } else if (auto* s = o.get_component<ui_slider>()) {
    if (!s->interactable || !s->is_active_and_enabled()) return false;
  } else {
    return false;
  }
  // Only what a pointer could click: nothing that takes presses lies over its centre.
  return is_inside(hit_test(o.get_component<rect_transform>()->screen_rect().center()), o);
}

game_object* ui_system::focused() const {
  // The focus is not cleared while its widget is covered or disabled: null is returned meanwhile,
  // and the same widget has it again once it can be clicked.
  if (!focus_ || !engine_.slot_alive(focus_slot_, focus_gen_)) return nullptr;
  return clickable(*focus_) ? focus_ : nullptr;
}

void ui_system::set_focus(game_object* o) {
  focus_ = o;
  focus_slot_ = o ? o->slot() : 0;
  focus_gen_ = o ? o->generation() : 0;
}

// The nearest widget that way in the same row (or column), else the nearest by distance and
// sideways offset; a last-resort button is reached from its own row or column, or when nothing
// else lies that way.
bool ui_system::move_focus(vec2 dir) {
  game_object* cur = focused();
  // Without a focus, start from beyond the screen edge opposite to the direction.
  rect cur_box{};
  if (cur) focus_rect(*cur, cur_box);
  vec2 from = cur ? focus_centre(*cur) : vec2{canvas_width / 2, canvas_height / 2} - dir * (canvas_width * 2);
  std::vector<game_object*> order;
  collect_focusable(order);
  struct pick {
    game_object* o = nullptr;
    float score = 0;
    void offer(game_object* c, float s) {
      if (s >= 0 && (!o || s < score)) o = c, score = s;
    }
  } same_line, ahead, any, resort;
  for (auto* o : order) {
    rect box{};
    if (o == cur || !focus_rect(*o, box)) continue;
    const float s = focus_score(from, box.center(), dir);
    const vec2 d = box.center() - from;
    // Within 45 degrees of the direction: a "right" press does not drop to a row far below.
    const bool in_cone = std::fabs(d.x * dir.y - d.y * dir.x) <= dot(d, dir);
    if (cur && in_line(cur_box, box, dir)) same_line.offer(o, s);
    else if (last_resort(*o)) resort.offer(o, s);
    else if (in_cone) ahead.offer(o, s);
    else any.offer(o, s);
  }
  game_object* best = same_line.o ? same_line.o : ahead.o ? ahead.o : any.o ? any.o : resort.o;
  if (best) set_focus(best);
  return best != nullptr;
}

// Tab order is the drawing order: each screen lists its widgets the way they are read, a column
// of a two-column panel before the next.
bool ui_system::step_focus(bool backwards) {
  std::vector<game_object*> buttons;
  collect_focusable(buttons);
  if (buttons.empty()) return false;
  game_object* cur = focused();
  auto it = std::find(buttons.begin(), buttons.end(), cur);
  const long n = static_cast<long>(buttons.size());
  long i = it == buttons.end() ? (backwards ? n - 1 : 0) : ((it - buttons.begin()) + (backwards ? n - 1 : 1)) % n;
  set_focus(buttons[static_cast<size_t>(i)]);
  return true;
}

void ui_system::process_keys() {
  const input_state& in = engine_.input();
  static constexpr std::pair<const char*, vec2> arrows[] = {
      {"up", {0, 1}}, {"down", {0, -1}}, {"left", {-1, 0}}, {"right", {1, 0}}};
  // nudge goes first, so left and right change a focused slider and only otherwise move the focus.
  for (auto& [key, dir] : arrows)
    if (in.get_key_down(key) && !nudge(dir)) move_focus(dir);
  if (in.get_key_down("tab")) step_focus(in.get_key("left shift") || in.get_key("right shift"));
  if (in.get_key_down("return") || in.get_key_down("keypad enter") || in.get_key_down("space"))
    if (game_object* f = focused()) activate(*f);
}

void ui_system::process_pad() {
  drive_joysticks();
  const input_state& in = engine_.input();
  static constexpr std::pair<const char*, vec2> dirs[] = {
      {"pad_up", {0, 1}}, {"pad_down", {0, -1}}, {"pad_left", {-1, 0}}, {"pad_right", {1, 0}}};
  for (auto& [key, dir] : dirs)
    if (in.get_key_down(key) && !nudge(dir)) move_focus(dir);
  if (in.get_key_down("pad_a"))
    if (game_object* f = focused()) activate(*f);
  // Keys come after the pad and act on the focus it may just have moved.
  if (keyboard_focus) process_keys();
}

}  // namespace platform
