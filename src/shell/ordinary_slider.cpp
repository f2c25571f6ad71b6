/*
 * Takes the slider from its own object on waking, then copies its value into the text each frame
 * while display_value is set.
 */
#include "shell/ordinary_slider.hpp"

#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "session/number_text.hpp"

// Replaces a slider set earlier.
void ordinary_slider::awake() { this_slider = owner().get_component<platform::ui_slider>(); }

void ordinary_slider::update() {
  if (!display_value) return;
  auto* s = this_slider.get();
  auto* t = value_text.get();
  if (s && t) t->text = number_text::of(s->value());
}

void ordinary_slider::reflect(platform::reflector& r) {
  r.field("value_text", value_text);
  r.field("this_slider", this_slider);
  r.field("display_value", display_value);
}
