#pragma once
#include <cstdint>
#include <string>

#include "platform/math.hpp"
#include "platform/ui_text.hpp"

namespace platform {
class engine;
class game_object;
class ui_button;
class ui_image;
}  // namespace platform

// Builds the common widget objects of the menus (what a scene editor's UI presets would give).
// Positions are the widget's centre relative to its parent's centre, in canvas pixels.
class widget_factory {
 public:
  // A root object with a screen canvas filling the 1920x1080 reference canvas.
  static platform::game_object& canvas(platform::engine& e, const std::string& name, int sort_order);
  // An empty placement object filling its parent.
  static platform::game_object& stretch(platform::engine& e, platform::game_object& parent, const std::string& name);
  // An empty placement object.
  static platform::game_object& group(platform::engine& e, platform::game_object& parent, const std::string& name,
                                      platform::vec2 center, platform::vec2 size);
  // A coloured rectangle.
  static platform::ui_image& image(platform::engine& e, platform::game_object& parent, const std::string& name,
                                   platform::vec2 center, platform::vec2 size, platform::color tint);
  // A text.
  static platform::ui_text& text(platform::engine& e, platform::game_object& parent, const std::string& name,
                                 platform::vec2 center, platform::vec2 size, const std::string& s, float font_size,
                                 platform::text_align align = platform::text_align::center);
  // A text that shows line `line` of the UI text table (`fallback` until the table is there).
  static platform::ui_text& line_text(platform::engine& e, platform::game_object& parent, const std::string& name,
                                      platform::vec2 center, platform::vec2 size, int32_t line,
                                      const std::string& fallback, float font_size,
                                      platform::text_align align = platform::text_align::center);
  // A clickable rounded rectangle (no label).
  static platform::ui_button& button(platform::engine& e, platform::game_object& parent, const std::string& name,
                                     platform::vec2 center, platform::vec2 size, platform::color tint);
  // A button with a fixed label child "label".
  static platform::ui_button& labelled_button(platform::engine& e, platform::game_object& parent,
                                              const std::string& name, platform::vec2 center, platform::vec2 size,
                                              platform::color tint, const std::string& label, float font_size);
  // A button with a localized label child "label".
  static platform::ui_button& line_button(platform::engine& e, platform::game_object& parent, const std::string& name,
                                          platform::vec2 center, platform::vec2 size, platform::color tint,
                                          int32_t line, const std::string& fallback, float font_size = 40);
};
