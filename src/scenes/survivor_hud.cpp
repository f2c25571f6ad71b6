/*
 * Builds the whole screen of a survivor run on one canvas: gauges, buttons, sticks, the boss
 * warning and the full-screen panels. The canvas object carries the survivor_ui_manager, and each
 * helper creates its widgets and stores their addresses in the fields of that manager or of a
 * smaller component, which work the widgets from then on. The full-screen panels are built
 * switched off, so a fresh HUD shows the bare run. Creation order matters twice: later siblings
 * lie over earlier ones, and the run details need the end panel to exist. Floating numbers and
 * talent cards are not created here but described by two templates.
 */
#include "scenes/survivor_hud.hpp"

#include "data/table_files.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/layout_group.hpp"
#include "platform/rect_transform.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_joystick.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_text.hpp"
#include "scenes/phone_stick.hpp"
#include "session/local_manager.hpp"
#include "shell/widget_factory.hpp"
#include "survivor/survivor_pain_num.hpp"
#include "survivor_ui/boss_warning.hpp"
#include "survivor_ui/deskill_choice_buttons.hpp"
#include "survivor_ui/survivor_run_details.hpp"
#include "survivor_ui/survivor_ui_manager.hpp"

using namespace platform;
using W = widget_factory;

namespace {
constexpr color hud_panel_tint{0.1f, 0.11f, 0.13f, 0.94f};
constexpr color shade_tint{0, 0, 0, 0.6f};
constexpr color hud_button_tint{0.25f, 0.45f, 0.7f, 1};
constexpr color good_tint{0.3f, 0.62f, 0.35f, 1};
constexpr color warn_tint{0.72f, 0.36f, 0.28f, 1};
// Shared by the card template, the unselected card sprite and the sheet behind the description; a
// change here recolours all three together.
constexpr color card_normal{0.86f, 0.84f, 0.78f, 1};
constexpr color card_selected{0.98f, 0.8f, 0.32f, 1};
constexpr color choice_skip_tint{0.42f, 0.42f, 0.46f, 1};
constexpr color plate_tint{0.08f, 0.09f, 0.11f, 0.88f};
// Far below the session canvas (1000), so notices and errors stay readable over this HUD and its
// panels.
constexpr int hud_sort_order = 10;

// The label in the language shown when the scene is built (the language is chosen in the menu).
std::string hud_text(const char* zh, const char* en) { return local_manager::pick(zh, en); }

// Buttons of this screen carry their label at font 40 unless they say otherwise.
ui_button& hud_button(engine& e, game_object& parent, const char* name, vec2 centre, vec2 size, color tint,
                      const std::string& label, float font = 40) {
  return W::labelled_button(e, parent, name, centre, size, tint, label, font);
}

// A gauge, not a control: the slider shares its object with a plain rectangle in the fill colour
// and is not interactable, so the player cannot drag it. Only the upper limit is set here; the
// value is left to whoever holds the returned slider.
ui_slider& bar(engine& e, game_object& parent, const char* name, vec2 centre, vec2 size, color fill, float max) {
  ui_image& back = W::image(e, parent, name, centre, size, fill);
  back.shape = image_shape::rect;
  auto& s = back.owner().add_component<ui_slider>();
  s.interactable = false;
  s.max_value = max;
  return s;
}

// A full-screen panel: a shade that takes every press, and a framed box in the middle.
game_object& panel(engine& e, game_object& canvas, const char* name, vec2 box_size) {
  // The caller gets the stretched root, not the box, so widgets added to it are placed from the
  // middle of the screen and hidden together with the shade.
  game_object& p = W::stretch(e, canvas, name);
  auto& shade = p.add_component<ui_image>();
  shade.shape = image_shape::rect;
  shade.tint = shade_tint;
  // Must stay the first thing created under the panel: widgets added later lie over it, and
  // run_details reaches it as child(0).
  W::image(e, p, "box", {}, box_size, hud_panel_tint);
  return p;
}

// A dark plate under a reading of the HUD: the world passes under it, never between its letters.
void plate(engine& e, game_object& hud, const char* name, vec2 centre, vec2 size) {
  ui_image& p = W::image(e, hud, name, centre, size, plate_tint);
  p.shape = image_shape::rounded;
  // The plate is decoration, so a press on it goes on to whatever lies beneath.
  p.raycast_target = false;
}

// Plates come first so that the bars and readings created after them lie on top. Each bar shares
// its plate's centre and is a little smaller, which leaves a rim: for the health bar (536 - 520) /
// 2 = 8 pixels at the sides and (56 - 40) / 2 = 8 above and below.
void status_bars(engine& e, game_object& hud, survivor_ui_manager& m) {
  plate(e, hud, "exp_plate", {0, 528}, {1896, 26});
  plate(e, hud, "hp_plate", {-660, 490}, {536, 56});
  // One plate for two readings: it covers y 382 to 522, the timer takes 390 to 460 and the level
  // 460 to 510. Moving either reading means checking these bounds again.
  plate(e, hud, "clock_plate", {0, 452}, {320, 140});
  plate(e, hud, "bullet_plate", {760, -250}, {316, 86});
  m.hp_slider = &bar(e, hud, "hp_slider", {-660, 490}, {520, 40}, {0.75f, 0.2f, 0.2f, 1}, 100);
  // Same centre and size as the bar and created after it, so the number stands on the bar.
  m.hp_text = &W::text(e, hud, "hp_text", {-660, 490}, {520, 40}, "100", 32);
  m.exp_slider = &bar(e, hud, "exp_slider", {0, 528}, {1880, 18}, {0.3f, 0.6f, 0.95f, 1}, 5);
  m.level_text = &W::text(e, hud, "level_text", {0, 485}, {300, 50}, "LV 0", 36);
  m.timer_ui = &W::text(e, hud, "timer_ui", {0, 425}, {300, 70}, "12:00", 56);
  m.bullet_num_text = &W::text(e, hud, "bullet_num_text", {760, -250}, {300, 70}, "00  |  00", 46);
}

void run_buttons(engine& e, game_object& hud, survivor_ui_manager& m) {
  m.change_bullet_button =
      &hud_button(e, hud, "change_bullet_button", {820, -370}, {190, 110}, hud_button_tint, hud_text("换弹", "Reload"));
  // Built without a label of its own, since the button holds an icon on the left and a narrower
  // text beside it.
  ui_button& aim = W::button(e, hud, "auto_attack_button", {820, -130}, {190, 110}, {0.45f, 0.45f, 0.5f, 1});
  ui_image& aim_icon = W::image(e, aim.owner(), "icon", {-55, 0}, {64, 64}, {1, 1, 1, 1});
  aim_icon.shape = image_shape::icon;
  aim_icon.icon = "crosshair";
  W::text(e, aim.owner(), "label", {30, 0}, {120, 100}, hud_text("已关闭", "Off"), 32);
  m.auto_attack_button = &aim;
  // Entry 0 is the look for off and repeats the tint the button is built with, matching its "Off"
  // label; entry 1 is the look for on. Change the grey in both places or the button will change
  // shade after its first toggle.
  m.auto_attack_button_state = {ui_sprite{image_shape::rounded, "", {0.45f, 0.45f, 0.5f, 1}},
                                ui_sprite{image_shape::rounded, "", good_tint}};
  ui_button& stop = W::button(e, hud, "stop_button", {890, 480}, {100, 100}, {0.2f, 0.2f, 0.25f, 0.8f});
  ui_image& stop_icon = W::image(e, stop.owner(), "image", {}, {72, 72}, {1, 1, 1, 1});
  stop_icon.shape = image_shape::icon;
  stop_icon.icon = "pause-button";
  m.stop_button = &stop;
  // Entry 0 is the play picture and entry 1 the pause picture. The icon above is built as entry 1,
  // since the run starts unpaused.
  m.stop_button_image = {ui_sprite{image_shape::icon, "play-button", {1, 1, 1, 1}},
                         ui_sprite{image_shape::icon, "pause-button", {1, 1, 1, 1}}};
  m.left_handle = &phone_stick::build(e, hud, "left_handle", {-700, -280}, 0);
  // Left of the magazine counter, which it would cover further right.
  m.right_handle = &phone_stick::build(e, hud, "right_handle", {390, -300}, 1);
}

// Reroll and banish left of the confirm button, skip on its right; their labels show the uses left.
void deskill_choice_row(engine& e, game_object& p, survivor_ui_manager& m) {
  auto& b = p.add_component<deskill_choice_buttons>();
  // The row's own component holds these three buttons; the manager has no field for them here and
  // is reached through this reference.
  b.ui_manager = &m;
  // The widths leave 30 pixels between neighbours, counting the confirm button, which spans -160
  // to 160: reroll ends at -480, banish runs from -450 to -190, and skip starts at 190. A wider
  // button needs its centre moved as well.
  b.reroll_button = &hud_button(e, p, "reroll_button", {-620, -420}, {280, 110}, hud_button_tint, "", 36);
  b.banish_button = &hud_button(e, p, "banish_button", {-320, -420}, {260, 110}, warn_tint, "", 36);
  b.skip_button = &hud_button(e, p, "skip_button", {320, -420}, {260, 110}, choice_skip_tint, "", 36);
}

// Under the timer: the boss banner; at the screen's edge: the marker of a boss out of sight.
void boss_warning_widgets(engine& e, game_object& hud) {
  // The component and its sound sit on an object of their own beside the banner and the marker, so
  // switching those two off does not switch off the component that shows them.
  game_object& o = W::group(e, hud, "boss_warning", {}, {10, 10});
  auto& w = o.add_component<boss_warning>();
  auto& sound = o.add_component<audio_source>();
  sound.clip = "boss_warning";
  w.warning_audio = &sound;
  ui_image& banner = W::image(e, hud, "boss_banner", {0, 310}, {1000, 120}, {0.45f, 0.06f, 0.06f, 0.88f});
  banner.shape = image_shape::rounded;
  ui_text& line = W::text(e, banner.owner(), "text", {}, {960, 110}, "", 64);
  line.tint = {1, 0.9f, 0.35f, 1};
  line.outline = true;
  w.banner = &banner.owner();
  w.banner_text = &line;
  banner.owner().set_active(false);
  // Created in the centre with an empty glyph, so its position and arrow must be set before it is
  // shown. The skull and the glyph are its children and come and go with it.
  ui_image& marker = W::image(e, hud, "boss_arrow", {}, {120, 120}, {0.1f, 0.02f, 0.02f, 0.85f});
  marker.shape = image_shape::circle;
  ui_image& skull = W::image(e, marker.owner(), "icon", {}, {84, 84}, {1, 0.3f, 0.25f, 1});
  skull.shape = image_shape::icon;
  skull.icon = "crowned-skull";
  ui_text& glyph = W::text(e, marker.owner(), "arrow", {}, {110, 110}, "", 96);
  glyph.tint = {1, 0.3f, 0.25f, 1};
  glyph.outline = true;
  w.arrow = &marker.owner();
  w.arrow_text = &glyph;
  marker.owner().set_active(false);
}

void deskill_panel(engine& e, game_object& hud, survivor_ui_manager& m) {
  game_object& p = panel(e, hud, "deskill_plane", {1640, 1000});
  W::text(e, p, "title", {0, 430}, {800, 80}, hud_text("选择一个天赋", "Choose a talent"), 56);
  game_object& cards = W::group(e, p, "deskill_transform", {0, 140}, {1500, 480});
  // Three columns take 3 x 460 + 2 x 30 = 1440 of the 1500 pixels, and two rows take 2 x 220 + 30
  // = 470 of the 480, so six cards fit. The cell size equals the size in the card template; keep
  // the two in step.
  auto& grid = cards.add_component<layout_group>();
  grid.kind = layout_group::grid;
  grid.columns = 3;
  grid.cell_size = {460, 220};
  grid.spacing = 30;
  m.deskill_transform = &cards;
  // The template is a function-local static, so this pointer stays valid across scene loads.
  m.deskill_perfab = &survivor_deskill_card_template();
  // Entry 0 has the tint the template gives a new card, so a fresh card already looks unselected;
  // entry 1 marks the chosen one.
  m.deskill_button_select_sprites = {ui_sprite{image_shape::rounded, "", card_normal},
                                     ui_sprite{image_shape::rounded, "", card_selected}};
  // A light sheet under the description: its title is written in dark grey.
  W::image(e, p, "deskill_info_back", {0, -235}, {1500, 210}, card_normal);
  m.deskill_info = &W::text(e, p, "deskill_info", {0, -235}, {1460, 200}, "", 36);
  m.deskill_info->tint = {0.15f, 0.15f, 0.18f, 1};
  m.sure_select = &hud_button(e, p, "sure_select", {0, -420}, {320, 110}, good_tint, hud_text("确定", "Confirm"));
  deskill_choice_row(e, p, m);
  m.deskill_plane = &p;
  p.set_active(false);
}

// The field comes in by reference, so one helper can fill four different members of the manager.
// The label's box ends at x -30, aligned right, and the value's starts at 0, aligned left, so the
// pair reads as one line with a 30 pixel gap whatever the lengths. The label object is named after
// the value, as in "reward_text_label".
void value_row(engine& e, game_object& p, const std::string& label, const char* name, float y,
               object_ref<ui_text>& field) {
  W::text(e, p, std::string(name) + "_label", {-180, y}, {300, 70}, label, 40, text_align::right);
  field = &W::text(e, p, name, {150, y}, {300, 70}, "0", 44, text_align::left);
}

void reward_panel(engine& e, game_object& hud, survivor_ui_manager& m) {
  game_object& p = panel(e, hud, "reward_plane", {1100, 800});
  // Starts empty, so the title has to be written before the panel is shown.
  m.reward_plane_title = &W::text(e, p, "reward_plane_title", {0, 300}, {900, 100}, "", 72);
  value_row(e, p, hud_text("存活时间", "Time survived"), "survivour_timer_text", 170, m.survivour_timer_text);
  value_row(e, p, hud_text("等级", "Level"), "survivour_timer_level", 80, m.survivour_timer_level);
  value_row(e, p, hud_text("击杀", "Kills"), "kill_enemy_text", -10, m.kill_enemy_text);
  value_row(e, p, hud_text("得分", "Score"), "reward_text", -100, m.reward_text);
  m.reward_button =
      &hud_button(e, p, "reward_button", {-330, -290}, {300, 110}, good_tint, hud_text("领取奖励", "Collect"));
  m.restart_button =
      &hud_button(e, p, "restart_button", {0, -290}, {300, 110}, hud_button_tint, hud_text("再来一局", "Play again"));
  m.open_relife_button =
      &hud_button(e, p, "open_relife_button", {330, -290}, {300, 110}, warn_tint, hud_text("复活", "Revive"));
  // run_details dereferences this reference, so it has to be set by the time that helper runs.
  m.reward_plane = &p;
  p.set_active(false);
}

// On the end panel: the details button beside the title, and the continuation in the revive
// button's place (a run that can continue was won, so it offers no revive).
void run_details(engine& e, game_object& hud, survivor_ui_manager& m) {
  // Sits on the HUD and not on the details panel, so it stays active while that panel is switched
  // off.
  auto& d = hud.add_component<survivor_run_details>();
  game_object& end = *m.reward_plane;
  d.details_button = &hud_button(e, end, "details_button", {400, 300}, {200, 72}, {0.3f, 0.33f, 0.4f, 1},
                                 hud_text("详细", "Details"), 34);
  // Exactly the rectangle of open_relife_button, and created later, so it would cover that button
  // if both were active.
  d.continue_button =
      &hud_button(e, end, "continue_button", {330, -290}, {300, 110}, good_tint, hud_text("继续", "Continue"));
  game_object& p = panel(e, hud, "details_plane", {1760, 980});
  // child(0) is the box made by panel(), whose tint is otherwise 0.94 opaque.
  p.child(0)->get_component<ui_image>()->tint.a = 1;  // the end panel below does not show through
  W::text(e, p, "title", {0, 440}, {800, 80}, hud_text("详细", "Details"), 60);
  d.summary_text = &W::text(e, p, "summary_text", {0, 372}, {1640, 50}, "", 32);
  d.summary_text->tint = {0.85f, 0.88f, 0.9f, 1};
  W::text(e, p, "damage_title", {-430, 312}, {760, 56}, hud_text("伤害来源", "Damage by source"), 40);
  // This group, kill_rows and level_chart start empty and get no layout_group here, unlike the
  // talent cards, so whatever fills them must position each child itself.
  d.damage_rows = &W::group(e, p, "damage_rows", {-430, 40}, {780, 540});
  W::text(e, p, "kills_title", {430, 312}, {760, 56}, hud_text("击杀", "Kills by kind"), 40);
  d.kill_rows = &W::group(e, p, "kill_rows", {430, 120}, {780, 360});
  W::text(e, p, "talents_title", {430, -75}, {760, 56}, hud_text("天赋", "Talents held"), 40);
  d.talents_text = &W::text(e, p, "talents_text", {430, -228}, {780, 235}, "", 30);
  // The list grows with the run while the box stays 780 x 235, so the font may shrink below 30.
  d.talents_text->best_fit = true;
  W::text(e, p, "level_title", {-430, -200}, {760, 50}, hud_text("等级变化", "Level over time"), 36);
  // Larger than the chart by 15 pixels on each side (790 against 760, 210 against 180), so marks
  // drawn at the chart's edge still lie on the backing.
  W::image(e, p, "level_chart_back", {-430, -335}, {790, 210}, {0.16f, 0.18f, 0.22f, 1}).shape = image_shape::rect;
  d.level_chart = &W::group(e, p, "level_chart", {-430, -335}, {760, 180});
  d.level_chart_text = &W::text(e, p, "level_chart_text", {-430, -466}, {760, 40}, "", 26);
  d.details_back_button =
      &hud_button(e, p, "details_back_button", {430, -405}, {300, 100}, hud_button_tint, hud_text("返回", "Back"));
  d.details_plane = &p;
  p.set_active(false);
}

void relife_panel(engine& e, game_object& hud, survivor_ui_manager& m) {
  game_object& p = panel(e, hud, "relife_plane", {1000, 620});
  W::text(e, p, "title", {0, 220}, {800, 90}, hud_text("复活", "Revive"), 64);
  m.relife_coin_num_text =
      &W::text(e, p, "relife_coin_num_text", {0, 80}, {800, 80}, hud_text("复活币：0", "Revive coins: 0"), 44);
  m.relife_button = &hud_button(e, p, "relife_button", {-300, -180}, {260, 110}, good_tint, hud_text("复活", "Revive"));
  m.return_button = &hud_button(e, p, "return_button", {0, -180}, {260, 110}, warn_tint, hud_text("放弃", "Give up"));
  // Not to be confused with to_ad_button: this one stands on the revive panel, that one on the ad
  // panel.
  m.ad_button =
      &hud_button(e, p, "ad_button", {300, -180}, {260, 110}, hud_button_tint, hud_text("看广告", "Watch ad"));
  m.relife_plane = &p;
  p.set_active(false);
}

void ad_panel(engine& e, game_object& hud, survivor_ui_manager& m) {
  game_object& p = panel(e, hud, "ad_plane", {1000, 620});
  W::text(e, p, "title", {0, 220}, {800, 90}, hud_text("看广告得复活币", "Watch an ad for revive coins"), 60);
  // Empty until the manager's count is written into it.
  m.now_ad_num = &W::text(e, p, "now_ad_num", {0, 60}, {800, 80}, "", 44);
  m.to_ad_button =
      &hud_button(e, p, "to_ad_button", {-180, -180}, {300, 110}, good_tint, hud_text("观看广告", "Watch ad"));
  m.ad_return_button =
      &hud_button(e, p, "ad_return_button", {180, -180}, {300, 110}, warn_tint, hud_text("放弃", "Give up"));
  m.ad_plane = &p;
  p.set_active(false);
}

// Over the run and a boss's talent choice, under the end panels.
void pause_panel(engine& e, game_object& hud, survivor_ui_manager& m) {
  game_object& p = panel(e, hud, "pause_plane", {1300, 820});
  W::text(e, p, "title", {0, 320}, {800, 90}, hud_text("暂停", "Paused"), 64);
  W::text(e, p, "held_title", {0, 200}, {1100, 60}, hud_text("已有天赋", "Talents held"), 38).tint = {0.98f, 0.8f,
                                                                                                      0.32f, 1};
  // Below its title, above the buttons; a long list takes a smaller font to stay in its box.
  m.held_deskill_text = &W::text(e, p, "held_deskill_text", {0, 15}, {1180, 290}, "", 32);
  m.held_deskill_text->best_fit = true;
  m.resume_button = &hud_button(e, p, "resume_button", {-400, -290}, {340, 110}, good_tint, hud_text("继续", "Resume"));
  m.pause_restart_button = &hud_button(e, p, "pause_restart_button", {0, -290}, {340, 110}, hud_button_tint,
                                       hud_text("重新开始", "Restart"));
  m.pause_menu_button =
      &hud_button(e, p, "pause_menu_button", {400, -290}, {340, 110}, warn_tint, hud_text("主菜单", "Main menu"));
  // A child of the pause panel, so it vanishes with it. Its own full-screen shade covers the three
  // pause buttons and takes their presses until the question is answered.
  game_object& q = panel(e, p, "pause_confirm_plane", {1000, 440});
  // Left empty, so the question must be written before the plane is shown.
  m.pause_confirm_text = &W::text(e, q, "text", {0, 80}, {920, 130}, "", 42);
  m.pause_confirm_button =
      &hud_button(e, q, "pause_confirm_button", {-200, -110}, {300, 110}, warn_tint, hud_text("确定", "Yes"));
  m.pause_cancel_button =
      &hud_button(e, q, "pause_cancel_button", {200, -110}, {300, 110}, hud_button_tint, hud_text("取消", "No"));
  m.pause_confirm_plane = &q;
  // Switched off separately from its parent, so that the pause panel can open without the
  // question.
  q.set_active(false);
  m.pause_plane = &p;
  p.set_active(false);
}
}  // namespace

// Made on the first call and kept for the life of the program, which lets the manager hold its
// address. The lambda captures nothing and creates an object with no parent, so the code that
// spawns a number has to put it under a canvas.
const object_template& survivor_pain_num_template() {
  static const object_template t{"pain_num_text", [](engine& e) -> game_object& {
                                   auto& o = e.create_object("pain_num_text");
                                   o.add_component<rect_transform>().size_delta = {200, 70};
                                   auto& text = o.add_component<ui_text>();
                                   text.font_size = 40;
                                   text.outline = true;  // readable over monsters and the ground
                                   o.add_component<survivor_pain_num>();
                                   return o;
                                 }};
  return t;
}

const object_template& survivor_deskill_card_template() {
  static const object_template t{
      "deskill_card", [](engine& e) -> game_object& {
        auto& o = e.create_object("deskill_card");
        o.add_component<rect_transform>().size_delta = {460, 220};
        auto& back = o.add_component<ui_image>();
        back.shape = image_shape::rounded;
        back.tint = card_normal;
        // On the same object as the background, so the whole 460 x 220 card is the button.
        o.add_component<ui_button>();
        // The name beside the talent's picture; how many are held already at
        // the top right.
        auto& name = W::text(e, o, "name", {55, -5}, {320, 180}, "", 44);
        name.tint = {0.15f, 0.15f, 0.18f, 1};
        // Long names, in either language, shrink to stay inside the 320 x 180 box beside the
        // picture.
        name.best_fit = true;
        ui_image& icon = W::image(e, o, "icon", {-150, 0}, {110, 110}, {0.2f, 0.2f, 0.25f, 1});
        icon.shape = image_shape::icon;
        // Otherwise the picture could take a press meant for the card under it.
        icon.raycast_target = false;
        auto& count = W::text(e, o, "count", {150, 80}, {140, 44}, "", 30, text_align::right);
        count.tint = {0.55f, 0.35f, 0.05f, 1};
        return o;
      }};
  return t;
}

// Returns the manager so that the calling scene can connect it to the rest of the run.
survivor_ui_manager& build_survivor_hud(engine& e) {
  game_object& hud = W::canvas(e, "Canvas", hud_sort_order);
  auto& m = hud.add_component<survivor_ui_manager>();
  m.pain_num_text = &survivor_pain_num_template();
  status_bars(e, hud, m);
  run_buttons(e, hud, m);
  boss_warning_widgets(e, hud);
  m.english_deskill_textasset = game_library::table_files::survivor_table("deskill_en");
  // From here on the order is the stacking order: talents, pause, end panel, details, revive, ads,
  // each over those before it. A panel opened from another must be built after it, or it would
  // appear behind.
  deskill_panel(e, hud, m);
  pause_panel(e, hud, m);
  reward_panel(e, hud, m);
  run_details(e, hud, m);
  relife_panel(e, hud, m);
  ad_panel(e, hud, m);
  return m;
}
