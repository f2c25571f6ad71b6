/*
 * Copies the string of the current language into the object's text widget, writing it only when it
 * differs because update calls refresh repeatedly.
 */
#include "shell/two_language_text.hpp"

#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_text.hpp"
#include "session/local_manager.hpp"

void two_language_text::refresh() {
  auto* t = owner().get_component<platform::ui_text>();
  if (!t) return;
  const std::string& want = local_manager::english() ? en : zh;
  if (t->text != want) t->text = want;
}

void two_language_text::reflect(platform::reflector& r) {
  r.field("zh", zh);
  r.field("en", en);
}
