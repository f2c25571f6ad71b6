/*
 * Builds the result widgets once and stores pointers to them in the battle_result component on the
 * holder, which goes back to the caller. The holder stays active; hiding is done on the plane
 * below it, and on single buttons that come and go by themselves. The texts start empty. Creation
 * order matters, because later siblings are drawn over earlier ones.
 */
#include "scenes/battle_result_panel.hpp"

#include "defense_ui/battle_result.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "session/local_text.hpp"
#include "shell/widget_factory.hpp"

using namespace platform;
using W = widget_factory;

namespace {

constexpr color veil_tint{0, 0, 0, 0.55f};
constexpr color plane_tint{0.08f, 0.09f, 0.11f, 0.97f};
constexpr color column_tint{0.14f, 0.16f, 0.19f, 1};
constexpr color again_tint{0.25f, 0.45f, 0.7f, 1};
constexpr color continue_tint{0.3f, 0.56f, 0.38f, 1};
constexpr color close_tint{0.4f, 0.3f, 0.3f, 1};

// A button whose label follows the language.
ui_button& pair_button(engine& e, game_object& parent, const char* name, vec2 centre, vec2 size, color tint,
                       const char* zh, const char* en) {
  // The child must be called "label", as the lookup result is used without a null check. The
  // refresh comes last so that both strings are in place when it runs.
  ui_button& b = W::labelled_button(e, parent, name, centre, size, tint, zh, 38);
  auto& l = b.owner().find_child("label")->add_component<local_text>();
  l.zh = zh;
  l.en = en;
  l.refresh(true);
  return b;
}

// The backs are 450 wide and their centres 475 apart, which leaves 25 between columns; the text is
// 30 narrower than its back, a margin of 15 on each side.
ui_text& column(engine& e, game_object& plane, const char* name, float x) {
  W::image(e, plane, std::string(name) + "_back", {x, -262}, {450, 340}, column_tint);
  return W::text(e, plane, name, {x, -262}, {420, 330}, "", 28);
}

}  // namespace

battle_result& build_battle_result_panel(engine& e, game_object& canvas, ui_button* menu_button) {
  game_object& holder = W::stretch(e, canvas, "battle_result");
  auto& r = holder.add_component<battle_result>();
  // A veil over the whole screen (the battle below takes no presses while the result shows), the
  // box on it, and on the box the texts and buttons.
  ui_image& veil = W::image(e, holder, "result_plane", {0, 0}, {1920, 1080}, veil_tint);
  veil.shape = image_shape::rect;
  veil.raycast_target = true;
  game_object& plane = veil.owner();
  W::image(e, plane, "box", {0, 0}, {1500, 880}, plane_tint).shape = image_shape::rounded;
  r.result_plane = &plane;
  r.title_text = &W::text(e, plane, "title_text", {0, 365}, {1300, 90}, "", 66);
  r.title_text->tint = {0.98f, 0.82f, 0.36f, 1};
  r.summary_text = &W::text(e, plane, "summary_text", {0, 215}, {1400, 160}, "", 34);
  r.again_button = &pair_button(e, plane, "again_button", {-430, 0}, {320, 110}, again_tint, "再来一局", "Play again");
  r.continue_button =
      &pair_button(e, plane, "continue_button", {430, 0}, {320, 110}, continue_tint, "继续战斗", "Keep fighting");
  // Hidden separately from the plane, so showing the plane alone does not bring this button up.
  r.continue_button->owner().set_active(false);
  r.kills_text = &column(e, plane, "kills_text", -475);
  r.damage_text = &column(e, plane, "damage_text", 0);
  r.talents_text = &column(e, plane, "talents_text", 475);
  plane.set_active(false);
  if (menu_button) {
    // The back-to-menu button keeps its place and its action; it is only drawn over the panel.
    r.menu_button = menu_button;
    // Sibling order only counts under one parent, so the button has to be a child of the same
    // canvas as the holder.
    menu_button->owner().set_as_last_sibling();
  } else {
    r.in_menu = true;
    // A child of the holder, not of the plane, so it needs its own hiding. At 460 wide it spans
    // -230 to 230, and the neighbours' inner edges at -270 and 270 leave 40 free on either side.
    ui_button& close = pair_button(e, holder, "close_button", {0, 0}, {460, 130}, close_tint, "关闭", "Close");
    close.owner().set_active(false);
    r.menu_button = &close;
  }
  return r;
}
