/*
 * Each frame this runs two independent displays. The banner follows the manager's clock against
 * the next boss second, and the arrow follows the nearest living boss through the main camera.
 * Both work out a single on/off state first, switch their object only when that state changes, and
 * stop there when it is off. The static helpers hold the wording and the geometry and touch no
 * members.
 */
#include "survivor_ui/boss_warning.hpp"

#include <algorithm>
#include <cmath>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"
#include "platform/reflector.hpp"
#include "session/local_manager.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"

using namespace platform;

std::string boss_warning::banner_line(int32_t seconds_left) {
  std::string line = local_manager::pick("首领即将出现！", "A boss is coming!");
  line += "  ";
  line += std::to_string(std::max(0, seconds_left));
  return line;
}

bool boss_warning::edge_point(vec2 target, vec2 size, float margin, vec2& out) {
  const vec2 centre = size * 0.5f;
  // At least 1 on each axis, so a margin wider than half the canvas cannot turn the frame inside
  // out. On a 1920x1080 canvas with margin 150, half is (810, 390); a target at (2960, 540) has d
  // (2000, 0), k 0.405, and lands at (1770, 540).
  const vec2 half{std::max(1.0f, centre.x - margin), std::max(1.0f, centre.y - margin)};
  const vec2 d = target - centre;
  // Tested against the whole canvas, not the inner frame: a target within the margin strip still
  // counts as on screen.
  if (std::fabs(d.x) <= centre.x && std::fabs(d.y) <= centre.y) {
    out = target;
    return false;
  }
  // Scaled back along the line from the middle until it meets the inner frame.
  const float k = std::min(d.x != 0 ? half.x / std::fabs(d.x) : 1e9f, d.y != 0 ? half.y / std::fabs(d.y) : 1e9f);
  out = centre + d * std::min(1.0f, k);
  return true;
}

std::string boss_warning::arrow_glyph(vec2 d) {
  static const char* glyphs[8] = {"→", "↗", "↑", "↖", "←", "↙", "↓", "↘"};
  float a = std::atan2(d.y, d.x) / deg_to_rad;
  // Only NaN differs from itself; it becomes 0, the right-pointing glyph, because rounding NaN
  // gives no usable index.
  if (!(a == a)) a = 0;
  const int i = static_cast<int>(std::lround(a / 45.0f));
  // The rounded step runs from -4 to 4, and the double modulo brings negatives into 0..7: straight
  // down is -90 degrees, step -2, index 6.
  return glyphs[((i % 8) + 8) % 8];
}

void boss_warning::update() {
  if (!manager) manager = world().find_object_of_type<survivor_mode_manager>(true);
  show_banner();
  show_arrow();
}

void boss_warning::show_banner() {
  survivor_mode_manager* m = manager.get();
  // With no manager or no started run, -1 sends the banner down the same path that hides it.
  const int32_t next = m && m->game_is_start ? m->next_boss_second() : -1;
  const bool on = next > 0 && m->game_time >= next - warning_seconds;
  if (game_object* b = banner.get(); b && b->active_self() != on) b->set_active(on);
  if (!on) return;
  if (ui_text* t = banner_text.get()) t->text = banner_line(next - m->game_time);
  // Remembering the announced second plays the sound once per boss second, not on every frame of
  // the warning.
  if (warned_second != next) {
    warned_second = next;
    if (audio_source* a = warning_audio.get()) a->play();
  }
}

survivor_enemy* boss_warning::nearest_boss() const {
  survivor_player* p = survivor_player::instance;
  if (!p) return nullptr;
  const vec2 at = p->owner().position().xy();
  survivor_enemy* best = nullptr;
  float best_d = 0;
  world().each_component<survivor_enemy>([&](survivor_enemy& e) {
    if (!e.is_boss() || e.hp <= 0) return;
    // Squared distances order the same as real ones, so no root is taken.
    const float d = (e.owner().position().xy() - at).sqr_magnitude();
    if (!best || d < best_d) {
      best = &e;
      best_d = d;
    }
  });
  return best;
}

void boss_warning::show_arrow() {
  game_object* a = arrow.get();
  if (!a) return;
  survivor_enemy* boss = nearest_boss();
  // Kept up to date even while the boss is on screen and the arrow hidden.
  pointed_boss = boss;
  camera* cam = world().main_camera();
  vec2 at{};
  // Without a boss or a camera this is false before edge_point runs, so the arrow is hidden and
  // `at` is not used.
  const bool off_screen =
      boss && cam &&
      edge_point(cam->world_to_screen(boss->owner().position()), {canvas_width, canvas_height}, edge_margin, at);
  if (a->active_self() != off_screen) a->set_active(off_screen);
  if (!off_screen) return;
  if (auto* rt = a->get_component<rect_transform>())
    rt->set_center_size(at - vec2{canvas_width, canvas_height} * 0.5f, rt->size_delta);
  // edge_point measures from the bottom-left corner; the widgets are placed from the canvas
  // centre.
  const vec2 d = at - vec2{canvas_width, canvas_height} * 0.5f;
  if (ui_text* t = arrow_text.get()) {
    t->text = arrow_glyph(d);
    const float n = d.magnitude();
    // A zero-length direction would divide by zero. Otherwise the glyph sits glyph_offset out
    // along d: (810, 0) gives (85, 0).
    if (auto* rt = t->owner().get_component<rect_transform>(); rt && n > 0)
      rt->set_center_size(d * (glyph_offset / n), rt->size_delta);
  }
}

void boss_warning::reflect(platform::reflector& r) {
  r.field("manager", manager);
  r.field("banner", banner);
  r.field("banner_text", banner_text);
  r.field("warning_audio", warning_audio);
  r.field("arrow", arrow);
  r.field("arrow_text", arrow_text);
  r.field("warned_second", warned_second, {-1, 1000000});
  r.field("pointed_boss", pointed_boss);
}
