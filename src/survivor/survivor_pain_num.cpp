#include "survivor/survivor_pain_num.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/rect_transform.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_text.hpp"

using namespace platform;

void survivor_pain_num::start() {
  // Drawn under every other HUD element.
  owner().set_sibling_index(0);
  rt = owner().get_component<rect_transform>();
  mc = world().main_camera();
  world().destroy(owner(), life_seconds);
  auto* text = owner().get_component<ui_text>();
  if (is_crit) {
    if (text) text->tint = {1, 0, 0, 1};
  } else {
    if (text) text->tint = {1, 1, 1, 1};
    owner().set_local_scale({1, 1, 1});
  }
  place();
}

void survivor_pain_num::fixed_update() {
  if (is_crit) {
    y += 0.08f;
    const float s = 1 + 0.25f * y;
    owner().set_local_scale({s, s, 1});
  } else {
    y += 0.04f;
  }
}

void survivor_pain_num::update() { place(); }

// Follows the target; once it is gone the number finishes its rise where the target last was.
void survivor_pain_num::place() {
  if (game_object* t = target_transform.get()) position = t->position();
  rect_transform* r = rt.get();
  camera* c = mc.get();
  if (!r || !c) return;
  const vec2 screen = c->world_to_screen(position + vec3{0, y, 0});
  const rect parent = parent_rect_of(owner());
  r->anchor_min = r->anchor_max = {0, 0};
  r->anchored_position = screen - vec2{parent.x, parent.y};
}

void survivor_pain_num::reflect(reflector& r) {
  r.object_field("target_transform", target_transform.get());
  r.field("y", y);
  r.field("is_crit", is_crit);
  r.field("position", position);
}
