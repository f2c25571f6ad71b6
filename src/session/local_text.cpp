/*
 * Writes the Chinese or English words into the text element, comparing the language with shown_ so
 * that updates without a change write nothing.
 */
#include "session/local_text.hpp"

#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_text.hpp"
#include "session/local_manager.hpp"

void local_text::refresh(bool always) {
  const int now = local_manager::english() ? 1 : 0;
  if (now == shown_ && !always) return;
  shown_ = now;
  if (auto* t = owner().get_component<platform::ui_text>()) t->text = now == 1 ? en : zh;
}

void local_text::reflect(platform::reflector& r) {
  r.field("zh", zh);
  r.field("en", en);
}
