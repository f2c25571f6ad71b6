/*
 * Turns the editor flags into click listeners on one button. The flags are read once in start, so
 * changing one later adds or removes no listener, while the scene's name or index and the target
 * object are read at each click.
 */
#include "shell/ordinary_button.hpp"

#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_button.hpp"

using namespace platform;

void ordinary_button::start() {
  ui_button* b = owner().get_component_in_children<ui_button>();
  // Without a button on the object or below it, nothing is wired.
  if (!b) return;
  object_ref<ordinary_button> self(this);
  if (use_goto_scene)
    b->add_listener([self] {
      if (auto* o = self.get()) o->goto_scene();
    });
  if (use_close_open_object)
    b->add_listener([self] {
      if (auto* o = self.get()) o->close_open_object();
    });
  if (quit_game)
    b->add_listener([self] {
      if (auto* o = self.get()) o->quit_game_button_click();
    });
}

void ordinary_button::goto_scene() {
  if (use_room_name) world().load_scene(room_name);
  else world().load_scene(room_id);
}

void ordinary_button::close_open_object() {
  // Flips the target's own active state, so a second click restores it.
  if (auto* t = close_target_object.get()) t->set_active(!t->active_self());
}

void ordinary_button::quit_game_button_click() { world().quit(); }

void ordinary_button::reflect(platform::reflector& r) {
  r.field("use_goto_scene", use_goto_scene);
  r.field("use_room_name", use_room_name);
  r.field("room_name", room_name);
  r.field("room_id", room_id, {0, 1000});
  r.field("quit_game", quit_game);
  r.field("use_close_open_object", use_close_open_object);
  r.field("close_target_object", close_target_object);
}
