/*
 * Builds the widgets laid over the battle screen: pain numbers, the wave preview, the enemy card
 * and the pause overlay with its leave question. Each builder adds a component, creates the
 * widgets and stores their addresses in the component's fields, so the code here only sets up the
 * starting state. Repeated items come from two shared templates, whose functions create a fresh
 * object when run. The enemy card, the pause overlay and its question start hidden.
 */
#include "scenes/battle_overlays.hpp"

#include <string>

#include "defense_ui/battle_pain_num.hpp"
#include "defense_ui/battle_pain_nums.hpp"
#include "defense_ui/battle_pause.hpp"
#include "defense_ui/defense_hud.hpp"
#include "defense_ui/enemy_info_card.hpp"
#include "defense_ui/wave_preview.hpp"
#include "platform/engine.hpp"
#include "platform/layout_group.hpp"
#include "platform/object_template.hpp"
#include "platform/rect_transform.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "scenes/classical_templates.hpp"
#include "session/local_text.hpp"
#include "shell/widget_factory.hpp"

using namespace platform;
using W = widget_factory;

namespace {
constexpr color overlay_panel_tint{0.1f, 0.11f, 0.13f, 0.94f};
constexpr color overlay_button_tint{0.25f, 0.45f, 0.7f, 1};
constexpr color overlay_good_tint{0.2f, 0.55f, 0.3f, 1};
// Shared by the menu button and the Yes button of the confirm plane; the No button takes the plain
// button tint.
constexpr color overlay_warn_tint{0.62f, 0.28f, 0.24f, 1};
constexpr color overlay_gold{0.98f, 0.8f, 0.32f, 1};

// A text of fixed words in both languages: it shows the chosen one and follows a change.
ui_text& words(engine& e, game_object& parent, const char* name, vec2 at, vec2 size, const char* zh, const char* en,
               float font) {
  // The Chinese words are the text's content from creation; local_text holds both versions. The
  // text is returned so that callers can still set its tint or best_fit.
  ui_text& t = W::text(e, parent, name, at, size, zh, font);
  auto& l = t.owner().add_component<local_text>();
  l.zh = zh;
  l.en = en;
  return t;
}

ui_button& overlay_button(engine& e, game_object& parent, const char* name, vec2 at, vec2 size, color tint,
                          const char* zh, const char* en) {
  ui_button& b = W::button(e, parent, name, at, size, tint);
  // The label is 16 narrower and 8 lower than the button, so a 380 by 110 button gets a 364 by 102
  // label, with 8 free at each side and 4 above and below.
  words(e, b.owner(), "label", {}, size - vec2{16, 8}, zh, en, 38).best_fit = true;
  return b;
}

// An item of the preview: the attacker's picture over its name.
const object_template& preview_item_template() {
  // Built on the first call and kept for the whole run, so the address stored in kind_perfab stays
  // valid and repeated calls share one template.
  static const object_template t{"wave_preview_item", [](engine& e) -> game_object& {
                                   game_object& o = e.create_object("wave_preview_item");
                                   // Eight fit the row: every kind of the last waves.
                                   o.add_component<rect_transform>().size_delta = {78, 88};
                                   // Measured from the item's centre, the picture spans -9 to 41
                                   // and the name -44 to -12. Both stay inside the 88 units of
                                   // height with a gap of 3 between them, so growing one means
                                   // moving the other.
                                   ui_image& pic = W::image(e, o, "picture", {0, 16}, {50, 50}, {1, 1, 1, 1});
                                   pic.shape = image_shape::icon;
                                   ui_text& name = W::text(e, o, "name", {0, -28}, {78, 32}, "", 18);
                                   name.best_fit = true;
                                   name.outline = true;
                                   return o;
                                 }};
  return t;
}

// A number over the field: outlined, so it reads over creatures and ground.
const object_template& pain_num_template() {
  static const object_template t{"battle_pain_num", [](engine& e) -> game_object& {
                                   game_object& o = e.create_object("battle_pain_num");
                                   o.add_component<rect_transform>().size_delta = {160, 56};
                                   // The text sits on the root object itself, next to
                                   // battle_pain_num, not on a child as in the preview item.
                                   ui_text& text = o.add_component<ui_text>();
                                   text.font_size = 32;
                                   text.outline = true;
                                   o.add_component<battle_pain_num>();
                                   return o;
                                 }};
  return t;
}

// Over the wave button, between waves: "Next wave: N", the attackers it can bring, its strength.
void build_wave_preview(engine& e, game_object& hud) {
  game_object& holder = W::group(e, hud, "wave_preview", {0, -362}, {820, 100});
  // The component goes on the holder and the visible parts under a separate panel object, so the
  // panel can be switched off while the component's object stays active.
  auto& p = holder.add_component<wave_preview>();
  ui_image& panel = W::image(e, holder, "panel", {}, {820, 100}, {0.1f, 0.11f, 0.13f, 0.8f});
  panel.raycast_target = true;  // a press on it never drags the view
  p.panel = &panel.owner();
  p.title_text = &W::text(e, panel.owner(), "title", {-325, 14}, {160, 60}, "", 26);
  p.title_text->best_fit = true;
  p.budget_text = &W::text(e, panel.owner(), "budget", {-325, -28}, {160, 34}, "", 22);
  p.budget_text->tint = overlay_gold;
  p.budget_text->best_fit = true;
  // Spans -230 to 400 across the 820 wide panel, clear of the title and budget texts, which end at
  // -245. Eight items of 78 take 624 of the 630 units; a ninth would need 702, so wider items or
  // any spacing break the fit.
  game_object& kinds = W::group(e, panel.owner(), "kinds_transform", {85, 0}, {630, 90});
  auto& row = kinds.add_component<layout_group>();
  row.kind = layout_group::horizontal;
  row.spacing = 0;
  p.kinds_transform = &kinds;
  p.kind_perfab = &preview_item_template();
  // Icons are added in id order from 0, so an icon's place in the list is its enemy id.
  for (int id = 0; id < classical_templates::enemy_count; ++id)
    p.kind_icons.emplace_back(classical_templates::enemy_icon(id));
}

void build_enemy_info_card(engine& e, game_object& hud) {
  // The holder has only a token size because the card, its child, carries the visible area. Hiding
  // the card at the end leaves the holder and its component active.
  game_object& holder = W::group(e, hud, "enemy_info_card", {}, {10, 10});
  auto& c = holder.add_component<enemy_info_card>();
  ui_image& card = W::image(e, holder, "card", {}, {380, 250}, overlay_panel_tint);
  c.card = &card.owner();
  // The name's lower edge is at 69, just above the traits column, whose top is at 65, and the
  // stats column, whose top is at 60.
  c.name_text = &W::text(e, card.owner(), "name", {0, 92}, {350, 46}, "", 32);
  c.name_text->tint = overlay_gold;
  c.name_text->best_fit = true;
  c.stats_text = &W::text(e, card.owner(), "stats", {-70, -10}, {210, 140}, "", 26, text_align::left);
  c.traits_text = &W::text(e, card.owner(), "traits", {95, -10}, {170, 150}, "", 20, text_align::left);
  c.traits_text->tint = {1, 0.72f, 0.6f, 1};
  c.traits_text->best_fit = true;
  // A bit mask, not a layer number: layer 3, for example, would give 8. The layer must stay below
  // the bit width of unsigned int for the shift to be valid.
  c.enemy_layer = 1u << classical_templates::enemy_layer;
  card.owner().set_active(false);
}

// Over the whole battle screen: the field dimmed, the panel with the talents taken and the ways on.
void build_pause_plane(engine& e, game_object& hud) {
  // The component lives on the hud, not on the plane it refers to, so it stays on an active object
  // while the plane is hidden.
  auto& p = hud.add_component<battle_pause>();
  ui_image& dim = W::image(e, hud, "pause_plane", {}, {1920, 1080}, {0, 0, 0, 0.55f});
  dim.raycast_target = true;  // nothing under the overlay takes a press or the focus
  dim.shape = image_shape::rect;
  game_object& o = dim.owner();
  W::image(e, o, "back", {}, {1200, 760}, overlay_panel_tint).raycast_target = true;
  words(e, o, "title", {0, 300}, {800, 90}, "暂停", "Paused", 64);
  words(e, o, "held_title", {0, 190}, {1100, 60}, "已选天赋", "Talents taken", 38).tint = overlay_gold;
  // This text and leave_text start empty, unlike the two titles above, whose words are fixed; the
  // component keeps their addresses so they can be filled later.
  p.held_deskill_text = &W::text(e, o, "held_deskill_text", {0, 40}, {1100, 230}, "", 32);
  p.leave_text = &W::text(e, o, "leave_text", {0, -130}, {1100, 60}, "", 32);
  // The two buttons span -420 to -40 and 40 to 420, which leaves a gap of 80 between them. The Yes
  // and No buttons below keep the same gap with a width of 320.
  p.resume_button =
      &overlay_button(e, o, "resume_button", {-230, -260}, {380, 110}, overlay_good_tint, "继续", "Resume");
  p.menu_button =
      &overlay_button(e, o, "menu_button", {230, -260}, {380, 110}, overlay_warn_tint, "返回主菜单", "Main menu");
  // A child of the pause plane, so hiding the plane hides the question too. Its tint is fully
  // opaque, unlike the panel behind it, so the pause texts do not show through.
  ui_image& q = W::image(e, o, "confirm_plane", {}, {960, 420}, {0.14f, 0.15f, 0.18f, 1});
  q.raycast_target = true;
  p.confirm_text = &W::text(e, q.owner(), "text", {0, 80}, {900, 140}, "", 40);
  p.confirm_button =
      &overlay_button(e, q.owner(), "confirm_button", {-200, -100}, {320, 110}, overlay_warn_tint, "确定", "Yes");
  p.cancel_button =
      &overlay_button(e, q.owner(), "cancel_button", {200, -100}, {320, 110}, overlay_button_tint, "取消", "No");
  p.confirm_plane = &q.owner();
  // Switched off on its own, apart from the plane, so that activating the plane does not bring up
  // the question with it.
  q.owner().set_active(false);
  p.pause_plane = &o;
  o.set_active(false);
}
}  // namespace

// Only the pain numbers are handed to h; the other three components are reached through the hud's
// own objects. h.pain_nums points at a component on the hud, so it must not be used once the hud
// is gone. Each call builds another set of widgets, so call it once per hud.
void build_battle_overlays(engine& e, game_object& hud, defense_hud& h) {
  auto& nums = hud.add_component<battle_pain_nums>();
  nums.pain_num_perfab = &pain_num_template();
  h.pain_nums = &nums;
  build_wave_preview(e, hud);
  build_enemy_info_card(e, hud);
  build_pause_plane(e, hud);
}
