/*
 * Puts the loaded settings into effect on the input, the window and the frame-rate display, and
 * measures the rate shown there. The component is found through the kept data_transform, and only
 * that copy loads the settings in awake(). Afterwards update() runs the display every frame, while
 * apply() can be called again with changed settings.
 */
#include "session/game_options.hpp"

#include <cmath>

#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "save/game_settings.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"

using namespace platform;

game_options* game_options::find() {
  data_transform* d = data_transform::find();
  return d ? d->owner().get_component<game_options>() : nullptr;
}

void game_options::awake() {
  // A later scene's session object goes at once; the first one keeps the options in effect.
  if (find() != this) return;
  const game_settings s = game_settings::load();
  apply(s, true);
  // Only one message is sent, since a second notice would overwrite the first; a file set aside
  // takes precedence over single invalid values.
  if (!s.kept_aside.empty()) {
    const std::string name = s.kept_aside.filename().string();
    data_transform::global_tips(
        local_manager::pick("设置文件无法读取，已备份为 " + name + " 并改用默认设置",
                            "settings.json could not be read; it was kept as " + name + " and the defaults are used"));
  } else if (!s.problems.empty()) {
    data_transform::global_tips(
        local_manager::pick("设置文件中有无效的设置，已改用默认值",
                            "Some settings in settings.json were not valid; the defaults are used"));
  }
}

void game_options::apply_controls(input_state& in, const game_settings& s) {
  using gs = game_settings;
  // The order is fixed: up, down, left, right.
  in.axis_keys = {s.controls[gs::move_up], s.controls[gs::move_down], s.controls[gs::move_left],
                  s.controls[gs::move_right]};
  for (int32_t c : {gs::fire, gs::reload, gs::auto_aim, gs::pause_run})
    in.bindings[gs::control_names[static_cast<size_t>(c)]] = s.controls[static_cast<size_t>(c)];
}

void game_options::apply(const game_settings& s, bool at_start) {
  apply_controls(world().input(), s);
  if (s.fullscreen || !at_start) world().set_fullscreen(s.fullscreen);
  show_fps = s.show_fps;
  // Called directly so that the display follows the new setting without waiting for the next
  // update.
  show_frame_rate();
}

void game_options::update() { show_frame_rate(); }

void game_options::show_frame_rate() {
  ui_text* t = frame_rate_text.get();
  if (t && t->owner().active_self() != show_fps) t->owner().set_active(show_fps);
  const time_info& time = world().time();
  if (!show_fps) {
    // -1 means no period is running, so time spent switched off never enters a measurement.
    period_start_ = -1;
    return;
  }
  if (period_start_ < 0) {
    period_start_ = time.real_time_since_startup;
    period_frames_ = time.frame_count;
    if (t && t->text.empty()) t->text = "FPS --";
    return;
  }
  const double span = time.real_time_since_startup - period_start_;
  // The minimum span also rules out a division by zero. With 30 frames in 0.52 s the rate is 57.7,
  // shown as "FPS 58".
  if (span < frame_rate_period) return;
  frame_rate = static_cast<float>(static_cast<double>(time.frame_count - period_frames_) / span);
  // The next period starts at this very frame, so none is skipped or counted twice.
  period_start_ = time.real_time_since_startup;
  period_frames_ = time.frame_count;
  if (t) t->text = "FPS " + std::to_string(static_cast<int>(std::lround(frame_rate)));
}

void game_options::reflect(platform::reflector& r) {
  r.field("frame_rate_text", frame_rate_text);
  r.field("show_fps", show_fps);
  r.field("frame_rate", frame_rate, {0, 100000});
}
