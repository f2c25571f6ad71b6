#include "defense/game_manager.hpp"

#include "defense/defense_hud_listener.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/input_state.hpp"
#include "platform/log.hpp"
#include "platform/ui_system.hpp"
#include "save/player_data.hpp"
#include "save/save_error.hpp"
#include "session/data_transform.hpp"

using namespace platform;

// ---- speed, pause, the four-speed coupon and the view drag ----

namespace {
// Pointer pixels per world unit of view movement.
constexpr float drag_pixels_per_unit = 40;
}  // namespace

void game_manager::speed_controls_start() {
  // The room always runs at up to four-fold speed: it never asks for a coupon.
  if (is_pain_room()) {
    is_four_speed = true;
    return;
  }
  int32_t coupons = 0;
  try {
    coupons = player_data::load().four_speed_paper;
  } catch (const save_error& e) {
    log::error(e.what());  // a save that cannot be read offers no coupon
  }
  if (coupons <= 0) return;
  if (defense_hud_listener* h = hud()) h->ask_four_speed(coupons);
}

void game_manager::change_speed() {
  if (game_speed == 1) game_speed = 2;
  else if (game_speed == 2) game_speed = is_four_speed ? 4.0f : 1.0f;
  else if (game_speed == 4) game_speed = 1;
  // Paused, or the battle over: the choice waits for the game to run again.
  if (!is_stop_time && !game_over) world().time().time_scale = game_speed;
  if (defense_hud_listener* h = hud()) h->display_game_speed(game_speed);
}

void game_manager::stop_time() {
  is_stop_time = !is_stop_time;
  // A battle that is over stays stopped whatever the pause shows.
  if (is_stop_time) world().time().time_scale = 0;
  else if (!game_over) world().time().time_scale = game_speed;
  if (defense_hud_listener* h = hud()) h->display_stop_time(is_stop_time);
}

void game_manager::four_speed_button_click() {
  try {
    player_data p = player_data::load();
    p.four_speed_paper -= 1;
    player_data::save(p);
  } catch (const save_error& e) {
    // Nothing was spent: the question stays up.
    data_transform::global_tips(data_transform::save_failure_notice(e));
    return;
  }
  is_four_speed = true;
  if (defense_hud_listener* h = hud()) h->close_four_speed_question();
}

void game_manager::drag_screen() {
  if (have_flower) {
    is_drag_screen = false;
    return;
  }
  const input_state& in = world().input();
  if (in.get_mouse_button_down(0)) {
    const game_object* o = world().ui().hit_test(in.mouse_position);
    if (o && o->name == drag_background_name) {
      old_mouse_position = in.mouse_position;
      is_drag_screen = true;
    }
  }
  if (!in.get_mouse_button(0)) is_drag_screen = false;
  if (!is_drag_screen) return;
  camera* c = world().main_camera();
  if (!c) return;
  const vec2 moved = in.mouse_position - old_mouse_position;
  c->owner().set_local_position(c->owner().local_position() -
                                vec3{moved.x / drag_pixels_per_unit, moved.y / drag_pixels_per_unit, 0});
  old_mouse_position = in.mouse_position;
}
