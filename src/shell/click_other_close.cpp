/*
 * Turns a press on the owner's object, whether it arrives as mouse button, touch or button click,
 * into one call that deactivates the listed objects.
 */
#include "shell/click_other_close.hpp"

#include "platform/reflector.hpp"

#include "platform/engine.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_system.hpp"

using namespace platform;

void click_other_close::start() {
  if (auto* b = owner().get_component<ui_button>()) {
    // The listener keeps an object_ref, so a click after this component is gone does nothing.
    object_ref<click_other_close> self(this);
    b->add_listener([self] {
      if (auto* c = self.get()) c->close_all();
    });
  }
}

void click_other_close::update() {
  input_state& in = world().input();
  // The hit test must return the owner itself; a press that lands on another object closes
  // nothing.
  bool pressed_here = in.get_mouse_button_down(0) && world().ui().hit_test(in.mouse_position) == &owner();
  for (auto& t : in.touches)
    if (t.phase == touch_point::began && world().ui().hit_test(t.position) == &owner()) pressed_here = true;
  if (pressed_here) close_all();
}

void click_other_close::close_all() {
  for (auto& o : close_obj)
    if (auto* g = o.get()) g->set_active(false);
}

void click_other_close::reflect(platform::reflector& r) { r.field("close_obj", close_obj); }
