/*
 * Carries one damage number through its life: show sets target, tint and end time, fixed_update
 * raises it, and update either ends it or places it on screen. The rise counts fixed steps while
 * the end is read from game time.
 */
#include "defense_ui/battle_pain_num.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/rect_transform.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_text.hpp"

using namespace platform;

// A number made from the template and never shown by anyone still gets its half second.
void battle_pain_num::start() {
  // When show ran before start, shown_ is already set and the half second is not begun again.
  if (!shown_ && target) show(*target.get(), is_crit);
}

void battle_pain_num::show(game_object& on, bool crit) {
  target = &on;
  is_crit = crit;
  shown_ = true;
  y = 0;
  // A number shown during fixed step 40 skips that step and first rises in 41; -1 stands for no
  // step to skip.
  shown_step_ = world().time().in_fixed_step ? world().time().fixed_step_count : -1;
  due_ = world().time().time + life_seconds;
  if (auto* t = owner().get_component<ui_text>()) t->tint = crit ? color{1, 0.2f, 0.15f, 1} : color{1, 1, 1, 1};
  owner().set_local_scale({1, 1, 1});
  place();
}

void battle_pain_num::fixed_update() {
  if (!shown_ || world().time().fixed_step_count == shown_step_) return;
  y += is_crit ? 2 * rise_per_step : rise_per_step;
  if (is_crit) {
    // y already holds the doubled rise: after 10 steps it is 0.8 and the scale 1.2.
    const float s = 1 + 0.25f * y;
    owner().set_local_scale({s, s, 1});
  }
}

void battle_pain_num::update() {
  if (shown_ && world().time().time + 1e-5 >= due_) {
    // Cleared before on_done, so a callback that shows the number again is not undone.
    shown_ = false;
    if (on_done) on_done(owner());
    else world().destroy(owner());
    return;
  }
  place();
}

// Follows the target; once it is gone the number finishes its rise where the target last was.
void battle_pain_num::place() {
  if (game_object* t = target.get()) position = t->position();
  auto* r = owner().get_component<rect_transform>();
  camera* c = world().main_camera();
  if (!r || !c) return;
  const rect parent = parent_rect_of(owner());
  const vec2 screen = c->world_to_screen(position + vec3{offset.x, 0.9f + y + offset.y, 0});
  // With both anchors on the parent's origin corner the position counts from there, so the
  // parent's own corner is taken off the screen point.
  r->anchor_min = r->anchor_max = {0, 0};
  r->anchored_position = screen - vec2{parent.x, parent.y};
}

void battle_pain_num::reflect(reflector& r) {
  r.field("target", target);
  r.field("y", y);
  r.field("is_crit", is_crit);
  r.field("position", position);
  r.field("offset", offset);
  r.field("on_done", on_done);
}
