/*
 * Builds menu widgets as game objects with a rect_transform and the component that draws them or
 * takes input. The builders are layered: group places an object, image and text add to it, button
 * builds on image, and the two labelled variants put a text child inside a button. Nothing is
 * remembered here; the caller gets a reference to the new object or its main component and goes on
 * from there, reaching the object through owner().
 */
#include "shell/widget_factory.hpp"

#include "platform/engine.hpp"
#include "platform/rect_transform.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_image.hpp"
#include "session/local_ui.hpp"

using namespace platform;

namespace {

// Anchors on the parent's opposite corners with a zero size_delta make the rectangle exactly as
// large as its parent, whatever that size is.
void fill_parent(rect_transform& rt) {
  rt.anchor_min = {0, 0};
  rt.anchor_max = {1, 1};
  rt.pivot = {0.5f, 0.5f};
  rt.anchored_position = {};
  rt.size_delta = {};
}

}  // namespace

game_object& widget_factory::canvas(engine& e, const std::string& name, int sort_order) {
  game_object& o = e.create_object(name);
  o.add_component<ui_canvas>().sort_order = sort_order;
  fill_parent(o.add_component<rect_transform>());
  return o;
}

game_object& widget_factory::stretch(engine& e, game_object& parent, const std::string& name) {
  game_object& o = e.create_object(name, &parent);
  fill_parent(o.add_component<rect_transform>());
  return o;
}

game_object& widget_factory::group(engine& e, game_object& parent, const std::string& name, vec2 center, vec2 size) {
  game_object& o = e.create_object(name, &parent);
  o.add_component<rect_transform>().set_center_size(center, size);
  return o;
}

ui_image& widget_factory::image(engine& e, game_object& parent, const std::string& name, vec2 center, vec2 size,
                                color tint) {
  game_object& o = group(e, parent, name, center, size);
  auto& img = o.add_component<ui_image>();
  img.tint = tint;
  img.shape = image_shape::rounded;
  // A plain image must not take presses meant for a widget beneath it; button turns this on again
  // for its own background.
  img.raycast_target = false;
  return img;
}

ui_text& widget_factory::text(engine& e, game_object& parent, const std::string& name, vec2 center, vec2 size,
                              const std::string& s, float font_size, text_align align) {
  game_object& o = group(e, parent, name, center, size);
  auto& t = o.add_component<ui_text>();
  t.text = s;
  t.font_size = font_size;
  t.align = align;
  return t;
}

ui_text& widget_factory::line_text(engine& e, game_object& parent, const std::string& name, vec2 center, vec2 size,
                                   int32_t line, const std::string& fallback, float font_size, text_align align) {
  ui_text& t = text(e, parent, name, center, size, fallback, font_size, align);
  // The text starts out as the fallback, and the local_ui on the same object carries the table
  // line that takes its place.
  t.owner().add_component<local_ui>().id = line;
  return t;
}

ui_button& widget_factory::button(engine& e, game_object& parent, const std::string& name, vec2 center, vec2 size,
                                  color tint) {
  ui_image& img = image(e, parent, name, center, size, tint);
  img.raycast_target = true;  // a button takes the presses on it
  return img.owner().add_component<ui_button>();
}

ui_button& widget_factory::labelled_button(engine& e, game_object& parent, const std::string& name, vec2 center,
                                           vec2 size, color tint, const std::string& label, float font_size) {
  ui_button& b = button(e, parent, name, center, size, tint);
  // The label is a child with a zero offset and the button's own size, so a 300x80 button gets a
  // 300x80 label on the same centre.
  text(e, b.owner(), "label", {}, size, label, font_size);
  return b;
}

ui_button& widget_factory::line_button(engine& e, game_object& parent, const std::string& name, vec2 center, vec2 size,
                                       color tint, int32_t line, const std::string& fallback, float font_size) {
  ui_button& b = button(e, parent, name, center, size, tint);
  // Same placement as in labelled_button, but made through line_text so that the label comes from
  // the UI text table.
  line_text(e, b.owner(), "label", {}, size, line, fallback, font_size);
  return b;
}
