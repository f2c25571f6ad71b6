#include "scenes/battle_controls.hpp"

#include "defense/game_manager.hpp"
#include "defense_ui/defense_hud.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "shell/widget_factory.hpp"

using namespace platform;
using W = widget_factory;

namespace {
constexpr color control_tint{0.25f, 0.45f, 0.7f, 1};
constexpr color confirm_tint{0.2f, 0.55f, 0.3f, 1};
constexpr color cancel_tint{0.45f, 0.28f, 0.25f, 1};
constexpr color question_tint{0.1f, 0.11f, 0.13f, 1};
constexpr int drag_canvas_order = 0;  // under the battle screen's canvas

// A decline button only puts its panel away.
void hides_its_panel(ui_button& b, game_object& panel) {
  object_ref<game_object> p(&panel);
  b.add_listener([p] {
    if (game_object* o = p.get()) o->set_active(false);
  });
}

// A hidden question: its text first (the battle writes it), then confirm and decline. It stands
// over the soldier panel on the left, clear of the build spots' panels round the base and of the
// talent cards.
game_object& question_panel(engine& e, game_object& hud, const char* name, ui_button*& confirm, int32_t confirm_line,
                            const char* confirm_fallback) {
  ui_image& panel = W::image(e, hud, name, {-690, 245}, {500, 290}, question_tint);
  panel.raycast_target = true;  // a press on the panel never drags the view
  W::text(e, panel.owner(), "text", {0, 50}, {460, 160}, "", 32);
  confirm = &W::line_button(e, panel.owner(), "confirm", {-115, -90}, {200, 70}, confirm_tint, confirm_line,
                            confirm_fallback, 32);
  ui_button& no = W::line_button(e, panel.owner(), "cancel", {115, -90}, {200, 70}, cancel_tint, 37, "取消", 32);
  hides_its_panel(no, panel.owner());
  panel.owner().set_active(false);
  return panel.owner();
}
}  // namespace

void build_battle_controls(engine& e, game_object& hud, defense_hud& h) {
  game_object& under = W::canvas(e, "battle_drag_canvas", drag_canvas_order);
  ui_image& background =
      W::image(e, under, game_manager::drag_background_name, {0, 0}, {1920, 1080}, {0, 0, 0, 0});  // invisible
  background.raycast_target = true;  // what no other widget takes

  h.game_speed_button = &W::labelled_button(e, hud, "game_speed_button", {650, 450}, {130, 70}, control_tint, "x1", 36);
  ui_button& pause = W::button(e, hud, "stop_button", {520, 450}, {90, 70}, control_tint);
  ui_image& face = W::image(e, pause.owner(), "icon", {}, {50, 50}, {1, 1, 1, 1});
  face.shape = image_shape::icon;
  face.raycast_target = false;
  h.stop_button_image = {"play-button", "pause-button"};  // paused, running
  face.icon = h.stop_button_image[1];
  h.stop_button = &pause;

  ui_button* coupon = nullptr;
  question_panel(e, hud, "four_speed_plane", coupon, 36, "确认");
  h.four_speed_button = coupon;
  ui_button* retreat = nullptr;
  h.fall_back_plane = &question_panel(e, hud, "fall_back_plane", retreat, 59, "撤退");
  h.fall_back_button = retreat;
}
