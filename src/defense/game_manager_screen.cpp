/*
 * Passes the battle's numbers and the panel's button presses on to the hud, which does the
 * showing. Without a hud nothing is shown and the panel state stays as it is, though display_fps
 * still restarts its count.
 */
#include "defense/game_manager.hpp"

#include "defense/defense_hud_listener.hpp"
#include "platform/engine.hpp"

using namespace platform;

// ---- screen ----

void game_manager::display_glod_coin() {
  if (defense_hud_listener* h = hud()) h->display_glod_coin(glod_coin);
}

void game_manager::display_wave() {
  if (defense_hud_listener* h = hud()) h->display_wave(wave, is_start_wave, wave_timer);
}

void game_manager::display_fps() {
  // The count covers one second of game time, so the scale turns it into frames per real second:
  // 30 frames at double speed took half a second, which shows 60.
  if (defense_hud_listener* h = hud()) h->display_fps(static_cast<double>(fps_count) * world().time().time_scale);
  fps_count = 0;
}

void game_manager::refresh_now_man_num_text() {
  if (defense_hud_listener* h = hud()) h->display_now_man_num(max_man_num - now_man_num);
}

// ---- soldier panel ----

void game_manager::summon_soldier_plane_open_button_click() {
  defense_hud_listener* h = hud();
  if (h && h->toggle_soldier_panel()) refresh_now_man_num_text();
}

void game_manager::summon_return_solider_button_click() {
  defense_hud_listener* h = hud();
  // The flag flips only when the hud reports success, so a refused switch asks for the same list
  // next time.
  if (h && h->build_soldier_list(is_return)) is_return = !is_return;
}

// ---- buildings ----

void game_manager::building_start() {
  // Only hero 2 builds, and only building 0.
  std::vector<int32_t> ids;
  if (select_hero == 2) ids.push_back(0);
  if (defense_hud_listener* h = hud()) h->building_start(ids);
}

void game_manager::building_update() {
  if (defense_hud_listener* h = hud()) h->building_update();
}
