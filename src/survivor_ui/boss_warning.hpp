#pragma once
#include <cstdint>
#include <string>

#include "platform/audio_source.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_text.hpp"

class survivor_mode_manager;
class survivor_enemy;

// Tells the player a boss is near: a banner with a sound a few seconds before it comes, and, while
// a boss is alive and off screen, an arrow at the screen's edge pointing at it. It only reads the
// run and moves its own widgets, so a run plays the same with or without it.
class boss_warning : public platform::behaviour {
 public:
  platform::object_ref<survivor_mode_manager> manager;
  platform::object_ref<platform::game_object> banner;   // shown during the warning
  platform::object_ref<platform::ui_text> banner_text;  // its countdown line
  platform::object_ref<platform::audio_source> warning_audio;
  platform::object_ref<platform::game_object> arrow;   // the marker at the edge
  platform::object_ref<platform::ui_text> arrow_text;  // its arrow glyph
  int32_t warned_second = -1;                          // the boss second already announced
  platform::object_ref<survivor_enemy> pointed_boss;   // the boss the arrow points at, if any

  static constexpr int32_t warning_seconds = 3;
  static constexpr float edge_margin = 150;  // canvas pixels between the marker's centre and the edge
  static constexpr float glyph_offset = 85;  // the arrow glyph stands this far out from the marker's centre

  const char* type_name() const override { return "boss_warning"; }
  void update() override;
  void reflect(platform::reflector& r) override;

  // The banner's line for a boss `seconds_left` seconds away.
  static std::string banner_line(int32_t seconds_left);
  // Where on the canvas (pixels, origin bottom-left) the arrow stands for a point `target` seen on
  // a canvas of `size`: the target itself when on screen (false), else the edge point towards it.
  static bool edge_point(platform::vec2 target, platform::vec2 size, float margin, platform::vec2& out);
  // One of eight arrow glyphs for a direction on the canvas (y up).
  static std::string arrow_glyph(platform::vec2 direction);

 private:
  void show_banner();
  void show_arrow();
  survivor_enemy* nearest_boss() const;
};
