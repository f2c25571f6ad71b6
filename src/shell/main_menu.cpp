/*
 * Wires two buttons once at start: one loads a scene, by name or by index as the fields stand at
 * the click, the other quits the engine.
 */
#include "shell/main_menu.hpp"

#include "platform/engine.hpp"
#include "platform/reflector.hpp"

using namespace platform;

void main_menu::start() {
  if (auto* b = start_button.get()) {
    // The listener goes through a reference, so a click that finds the menu gone does nothing.
    object_ref<main_menu> self(this);
    b->add_listener([self] {
      main_menu* m = self.get();
      if (!m) return;
      if (m->use_roomname) m->world().load_scene(m->start_button_room_name);
      else m->world().load_scene(m->start_button_room_id);
    });
  }
  if (auto* b = end_button.get()) {
    engine* e = &world();
    b->add_listener([e] { e->quit(); });
  }
}

void main_menu::reflect(platform::reflector& r) {
  r.field("use_roomname", use_roomname);
  r.field("start_button", start_button);
  r.field("start_button_room_id", start_button_room_id, {0, 1000});
  r.field("start_button_room_name", start_button_room_name);
  r.field("end_button", end_button);
}
