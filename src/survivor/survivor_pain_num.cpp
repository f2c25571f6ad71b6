#include "survivor/survivor_pain_num.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/rect_transform.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_text.hpp"

using namespace platform;

void survivor_pain_num::awake() {
  rt = owner().get_component<rect_transform>();
  mc = world().main_camera();
}

// A number made from the template and never shown by anyone still gets its half second.
void survivor_pain_num::start() {
  if (!shown_) begin();
}

void survivor_pain_num::show(game_object& target, bool crit) {
  target_transform = &target;
  is_crit = crit;
  begin();
}

void survivor_pain_num::begin() {
  shown_ = true;
  y = 0;
  shown_step_ = world().time().in_fixed_step ? world().time().fixed_step_count : -1;
  due_ = world().time().time + life_seconds;
  // Drawn under every other HUD element.
  owner().set_sibling_index(0);
  if (!mc) mc = world().main_camera();
  auto* text = owner().get_component<ui_text>();
  if (text) text->tint = is_crit ? color{1, 0, 0, 1} : color{1, 1, 1, 1};
  owner().set_local_scale({1, 1, 1});
  // The HUD does not move while a number rises: its corner is read once per showing.
  const rect parent = parent_rect_of(owner());
  parent_corner_ = {parent.x, parent.y};
  place();
}

void survivor_pain_num::fixed_update() {
  if (!shown_ || world().time().fixed_step_count == shown_step_) return;
  if (is_crit) {
    y += 0.08f;
    const float s = 1 + 0.25f * y;
    owner().set_local_scale({s, s, 1});
  } else {
    y += 0.04f;
  }
}

void survivor_pain_num::update() {
  if (shown_ && world().time().time + 1e-5 >= due_) {
    shown_ = false;
    if (on_done) on_done(owner());
    else world().destroy(owner());
    return;
  }
  place();
}

// Follows the target; once it is gone the number finishes its rise where the target last was.
void survivor_pain_num::place() {
  if (game_object* t = target_transform.get()) position = t->position();
  rect_transform* r = rt.get();
  camera* c = mc.get();
  if (!r || !c) return;
  const vec2 screen = c->world_to_screen(position + vec3{offset.x, y + offset.y, 0});
  r->anchor_min = r->anchor_max = {0, 0};
  r->anchored_position = screen - parent_corner_;
}

void survivor_pain_num::reflect(platform::reflector& r) {
  r.field("target_transform", target_transform);
  r.field("rt", rt);
  r.field("mc", mc);
  r.field("y", y);
  r.field("is_crit", is_crit);
  r.field("position", position);
  r.field("offset", offset);
  r.field("on_done", on_done);
}
