#include "scenes/main_menu_scene.hpp"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.hpp"
#include "platform/ui_dropdown.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_slider.hpp"
#include "scenes/battle_result_panel.hpp"
#include "scenes/session_objects.hpp"
#include "scenes/zhanbei_screen.hpp"
#include "session/local_text.hpp"
#include "shell/difficulty_select.hpp"
#include "shell/game_settings_panel.hpp"
#include "shell/gamemainmenu.hpp"
#include "shell/run_history_panel.hpp"
#include "shell/widget_factory.hpp"
#include "survivor_ui/draw_reward.hpp"

using namespace platform;
using wf = widget_factory;

namespace {

constexpr color panel_tint{0.12f, 0.15f, 0.17f, 0.94f};
constexpr color button_tint{0.24f, 0.42f, 0.36f, 1};
constexpr color closed_tint{0.3f, 0.3f, 0.34f, 1};  // modes that are not open yet
constexpr color gold{0.96f, 0.8f, 0.32f, 1};
// Offsets inside a panel count from its centre, so x runs from -850 to 850 and y from -380 to 380.
constexpr vec2 panel_size{1700, 760};
// On the canvas the panel spans y -360 to 400, clear of the top bar's lower edge at 430 and the
// tab strip's upper edge at -410.
constexpr vec2 panel_center{0, 20};

ui_image& icon(engine& e, game_object& parent, const std::string& name, vec2 center, float size,
               const std::string& icon_name, color tint = {1, 1, 1, 1}) {
  ui_image& img = wf::image(e, parent, name, center, {size, size}, tint);
  img.shape = image_shape::icon;
  img.icon = icon_name;
  return img;
}

// A text in both languages that has no line of the UI table.
ui_text& pair_text(engine& e, game_object& parent, const std::string& name, vec2 center, vec2 size, const char* zh,
                   const char* en, float font, text_align align = text_align::center) {
  ui_text& t = wf::text(e, parent, name, center, size, zh, font, align);
  auto& l = t.owner().add_component<local_text>();
  l.zh = zh;
  l.en = en;
  // Both texts have to be set before this refresh, which would otherwise work from unset fields.
  l.refresh(true);
  return t;
}

// The title needs a line of the UI table. A panel whose title has none builds its box itself and
// uses pair_text, as the history panel does.
game_object& panel(engine& e, game_object& canvas, const std::string& name, int32_t title_line,
                   const std::string& title) {
  ui_image& p = wf::image(e, canvas, name, panel_center, panel_size, panel_tint);
  p.raycast_target = true;  // presses on the panel do not fall through to the background
  wf::line_text(e, p.owner(), "title", {0, 320}, {900, 80}, title_line, title, 56);
  return p.owner();
}

// A tab: image, then child 0 (underline) and child 1 (top glow) shown while selected, then its label
// (a line of the UI table, or, with line -1, the two texts of `fallback` and `en`).
ui_button& tab(engine& e, game_object& tabs, const std::string& name, float x, int32_t line,
               const std::string& fallback, const std::string& en = "") {
  ui_button& b = wf::button(e, tabs, name, {x, 0}, {300, 110}, closed_tint);
  // The two marks are known by child index, so they are created before the label; a child added
  // ahead of them would shift both.
  wf::image(e, b.owner(), "open_mark", {0, -48}, {270, 10}, gold);
  wf::image(e, b.owner(), "open_glow", {0, 50}, {290, 6}, {1, 1, 1, 0.6f});
  if (line >= 0) {
    wf::line_text(e, b.owner(), "label", {}, {290, 100}, line, fallback, 42);
  } else {
    pair_text(e, b.owner(), "label", {}, {290, 100}, fallback.c_str(), en.c_str(), 42);
  }
  return b;
}

ui_button& map_button(engine& e, game_object& maps, int32_t id, float x, const std::string& icon_name, int32_t line,
                      const std::string& fallback) {
  // The id goes only into the object's name, so 1 gives "map_1". The index in map_buttons comes
  // from the order in which the caller pushes.
  ui_button& b = wf::button(e, maps, "map_" + std::to_string(id), {x, 0}, {480, 280}, {0.22f, 0.26f, 0.28f, 1});
  // Created before the tile so that it lies beneath it. At 500 by 300 against the tile's 470 by
  // 270, a rim of 15 shows on each side.
  game_object& mark = wf::image(e, b.owner(), "mark", {0, 0}, {500, 300}, gold).owner();
  mark.get_component<ui_image>()->shape = image_shape::rounded;
  mark.set_active(false);
  // The picture sits on a tile of its own so the mark shows as a frame around the button.
  wf::image(e, b.owner(), "tile", {}, {470, 270}, {0.18f, 0.22f, 0.24f, 1});
  icon(e, b.owner(), "icon", {0, 30}, 170, icon_name);
  wf::line_text(e, b.owner(), "label", {0, -100}, {440, 60}, line, fallback, 40);
  return b;
}

// Over a locked map: a dark veil, a padlock and what opens it.
game_object& map_lock(engine& e, ui_button& map, int32_t condition_line, const std::string& condition) {
  // The veil has the tile's size and is added after the picture and label, so it covers both.
  game_object& lock = wf::image(e, map.owner(), "lock", {}, {470, 270}, {0.05f, 0.06f, 0.07f, 0.72f}).owner();
  lock.get_component<ui_image>()->shape = image_shape::rounded;
  icon(e, lock, "padlock", {0, 40}, 110, "padlock", {0.9f, 0.9f, 0.92f, 1});
  wf::line_text(e, lock, "condition", {0, -60}, {440, 90}, condition_line, condition, 30).tint = {0.98f, 0.8f, 0.32f,
                                                                                                  1};
  lock.set_active(false);
  return lock;
}

// The settings tab has two columns: the options on the left, the keyboard controls on the right,
// both in rows of the same pitch.
constexpr float settings_label_x = -560;  // right edge of the left column's labels at -340
constexpr float settings_value_x = -110;
constexpr float settings_top = 235, settings_step = 56;
constexpr vec2 settings_label_size{440, 50};
constexpr float settings_font = 34;

// A label of the left column; a long one (English) takes a smaller font rather than two lines.
void settings_label(ui_text& t) { t.best_fit = true; }

ui_slider& volume_row(engine& e, game_object& p, const std::string& name, float y, int32_t line,
                      const std::string& fallback, ui_text*& value_text) {
  settings_label(wf::line_text(e, p, name + "_label", {settings_label_x, y}, settings_label_size, line, fallback,
                               settings_font, text_align::right));
  game_object& row = wf::group(e, p, name + "_slider", {settings_value_x - 40, y}, {380, 40});
  row.add_component<ui_image>().tint = {0.35f, 0.38f, 0.42f, 1};
  auto& s = row.add_component<ui_slider>();
  s.min_value = 0;
  s.max_value = 10;
  value_text = &wf::text(e, p, name + "_slider_text", {settings_value_x + 230, y}, {130, 50}, "50%", settings_font);
  return s;
}

// A switch: child 0 "on" and child 1 "off", one of them shown.
ui_button& switch_row(engine& e, game_object& p, const std::string& name, float y) {
  ui_button& b = wf::button(e, p, name, {settings_value_x - 90, y}, {220, 50}, closed_tint);
  wf::line_text(e, b.owner(), "on", {}, {220, 50}, 64, "已开启", 32);
  wf::line_text(e, b.owner(), "off", {}, {220, 50}, 65, "已关闭", 32);
  return b;
}

// A switch's image: [0] off, [1] on.
std::vector<ui_sprite> switch_sprites() {
  // The off picture has the tint that switch_row starts with, so a switch looks off until a state
  // is applied to it.
  return {{image_shape::rounded, "", closed_tint}, {image_shape::rounded, "", button_tint}};
}

void defense_open_row(engine& e, game_object& p, gamemainmenu& m, float y) {
  settings_label(wf::line_text(e, p, "defense_open_label", {settings_label_x, y}, settings_label_size, 63, "防守模式",
                               settings_font, text_align::right));
  m.defense_open_button = &switch_row(e, p, "defense_open_button", y);
  m.defense_open_sprites = switch_sprites();
}

// Damage numbers, full screen, frame rate, auto-fire, auto-aim kept, the health bar at the character;
// then the keyboard controls in the right column.
void options_rows(engine& e, game_object& p, float top, float step) {
  auto& panel = p.add_component<game_settings_panel>();
  struct row {
    const char* name;
    const char* zh;
    const char* en;
  };
  const row switches[game_settings_panel::toggle_count] = {{"pain_num_button", "伤害数字", "Damage numbers"},
                                                           {"fullscreen_button", "全屏", "Full screen"},
                                                           {"fps_button", "显示帧率", "Frame rate"},
                                                           {"auto_fire_button", "自动射击", "Auto-fire"},
                                                           {"keep_auto_aim_button", "沿用自动瞄准", "Keep auto-aim"},
                                                           {"hp_bar_button", "角色血条", "Health bar"}};
  for (int32_t i = 0; i < game_settings_panel::toggle_count; ++i) {
    const float y = top - step * static_cast<float>(i);
    const row& r = switches[i];
    settings_label(pair_text(e, p, std::string(r.name) + "_label", {settings_label_x, y}, settings_label_size, r.zh,
                             r.en, settings_font, text_align::right));
    panel.toggle_buttons[static_cast<size_t>(i)] = &switch_row(e, p, r.name, y);
  }
  panel.toggle_sprites = switch_sprites();
  pair_text(e, p, "controls_title", {480, settings_top}, {600, 50}, "键盘按键", "Keyboard controls", settings_font);
  // In the settings file's order.
  const std::pair<const char*, const char*> controls[game_settings::control_count] = {
      {"向上移动", "Move up"}, {"向下移动", "Move down"}, {"向左移动", "Move left"}, {"向右移动", "Move right"},
      {"射击", "Fire"},        {"换弹", "Reload"},        {"自动瞄准", "Auto-aim"},  {"暂停", "Pause"}};
  for (int32_t c = 0; c < game_settings::control_count; ++c) {
    const float y = settings_top - settings_step * static_cast<float>(c + 1);
    const std::string name = game_settings::control_names[static_cast<size_t>(c)];
    const auto& [zh, en] = controls[c];
    pair_text(e, p, name + "_label", {300, y}, {330, 54}, zh, en, 32, text_align::right);
    panel.control_buttons[static_cast<size_t>(c)] =
        &wf::labelled_button(e, p, name + "_key", {640, y}, {300, 52}, closed_tint, "", 30);
  }
}

// Each currency is a group of icon, fixed label and count. Only the count texts are handed to
// gamemainmenu, and they read 0 until it sets them.
void build_top_bar(engine& e, game_object& menu, gamemainmenu& m) {
  game_object& bar = wf::image(e, menu, "top_bar", {0, 485}, {1920, 110}, {0.08f, 0.1f, 0.11f, 0.95f}).owner();
  // The same margin as the coin count on the right.
  wf::text(e, bar, "game_title", {-680, 0}, {500, 90}, "ringfall", 60, text_align::left);
  game_object& coins = wf::group(e, bar, "coins", {700, 0}, {460, 100});
  icon(e, coins, "coin_icon", {-180, 0}, 70, "two-coins", gold);
  wf::line_text(e, coins, "coin_label", {-60, 0}, {150, 80}, 27, "金币", 38);
  // Left alignment keeps the first digit in place, so a longer number grows away from the label.
  m.glod_coin_text = &wf::text(e, coins, "glod_coin_text", {110, 0}, {200, 80}, "0", 44, text_align::left);
  // The draw's other prizes beside the coins: four-speed coupons and legend fragments.
  game_object& coupons = wf::group(e, bar, "four_speed_paper", {-90, 0}, {360, 100});
  icon(e, coupons, "icon", {-145, 0}, 60, "level-four", {0.55f, 0.8f, 1, 1});
  wf::line_text(e, coupons, "label", {-20, 0}, {190, 80}, 61, "四倍券", 32);
  m.four_speed_paper_text = &wf::text(e, coupons, "count", {140, 0}, {100, 80}, "0", 40, text_align::left);
  // This group spans x 110 to 470, and the coin group begins at 470, so widening one means moving
  // the other.
  game_object& fragments = wf::group(e, bar, "legend_fragment", {290, 0}, {360, 100});
  icon(e, fragments, "icon", {-145, 0}, 60, "crystal-shine", {0.85f, 0.6f, 1, 1});
  wf::line_text(e, fragments, "label", {-10, 0}, {210, 80}, 60, "传奇碎片", 30);
  m.legend_fragment_text = &wf::text(e, fragments, "count", {140, 0}, {100, 80}, "0", 40, text_align::left);
}

void build_tabs(engine& e, game_object& menu, gamemainmenu& m) {
  game_object& tabs = wf::image(e, menu, "tabs", {0, -475}, {1920, 130}, {0.08f, 0.1f, 0.11f, 0.95f}).owner();
  struct tab_def {
    const char* name;
    int32_t line;
    const char* fallback;
    const char* en;  // for a tab without a line of the UI table
  };
  // A row's position becomes the tab's index in the button and sprite lists, and it has to match
  // the panel order in build_main_menu_scene.
  const std::array<tab_def, gamemainmenu::tab_count> defs{{{"survivor_tab", 0, "生存模式", ""},
                                                           {"draw_tab", 25, "幸运抽奖", ""},
                                                           {"hero_tab", 2, "英雄", ""},
                                                           {"shop_tab", 4, "商店", ""},
                                                           {"settings_tab", 5, "设置", ""},
                                                           {"history_tab", -1, "战绩", "History"}}};
  for (int32_t i = 0; i < gamemainmenu::tab_count; ++i) {
    const tab_def& d = defs[static_cast<size_t>(i)];
    // Six tabs 320 apart stand at -800 to 800. Each is 300 wide, so the outer edges reach 950 of
    // the strip's 960 and a seventh would not fit.
    m.buttons.push_back(&tab(e, tabs, d.name, -800.0f + 320.0f * static_cast<float>(i), d.line, d.fallback, d.en));
    // The looks are the same for all tabs, yet each tab gets its own entry so that entry i belongs
    // to button i.
    m.button_open_sprites.push_back({image_shape::rounded, "", {0.36f, 0.56f, 0.46f, 1}});
    m.button_close_sprites.push_back({image_shape::rounded, "", {0.2f, 0.23f, 0.26f, 1}});
  }
}

// Right of the start button: the difficulty tier, shown once a victory has opened tier 1.
void difficulty_row(engine& e, game_object& p) {
  // The component sits on the panel and not on the row it controls, so it stays active while the
  // row is switched off.
  auto& d = p.add_component<difficulty_select>();
  // The row spans x 280 to 840, between the start button's right edge at 240 and the panel's edge
  // at 850.
  game_object& row = wf::group(e, p, "difficulty_row", {560, -190}, {560, 160});
  d.difficulty_row = &row;
  d.lower_button = &wf::labelled_button(e, row, "lower_button", {-200, 10}, {90, 90}, button_tint, "<", 50);
  d.difficulty_text = &wf::text(e, row, "difficulty_text", {0, 10}, {300, 80}, "", 42);
  d.higher_button = &wf::labelled_button(e, row, "higher_button", {200, 10}, {90, 90}, button_tint, ">", 50);
  d.difficulty_info = &wf::text(e, row, "difficulty_info", {-10, -62}, {600, 40}, "", 22);
  d.difficulty_info->tint = {0.85f, 0.88f, 0.9f, 1};
  row.set_active(false);
}

game_object& build_survivor_panel(engine& e, game_object& canvas, gamemainmenu& m) {
  game_object& p = panel(e, canvas, "survivor_panel", 0, "生存模式");
  wf::line_text(e, p, "map_label", {-640, 230}, {300, 70}, 22, "地图", 44, text_align::left);
  game_object& maps = wf::group(e, p, "maps", {0, 60}, {1100, 300});
  // The order of the pushes gives the map index, so map 0 has to come first.
  m.map_buttons.push_back(&map_button(e, maps, 0, -280, "forest", 23, "森林"));
  m.map_buttons.push_back(&map_button(e, maps, 1, 280, "night-sky", 24, "暗夜"));
  // Reads map_buttons by index, so both buttons must be pushed already. Map 0 gets a lock too,
  // which keeps this list in step with map_buttons.
  m.map_lock_marks = {&map_lock(e, *m.map_buttons[0], 71, "通关 森林 后解锁"),
                      &map_lock(e, *m.map_buttons[1], 71, "通关 森林 后解锁")};
  // Entry 0 repeats the tint map_button starts with, so the two colours should change together.
  m.map_select_state = {{image_shape::rounded, "", {0.22f, 0.26f, 0.28f, 1}},
                        {image_shape::rounded, "", {0.3f, 0.5f, 0.36f, 1}}};
  // The object's name is part of a path the automation console clicks, while the member is called
  // survivour_room_button. Renaming the object breaks that path.
  m.survivour_room_button =
      &wf::line_button(e, p, "start_button", {0, -190}, {480, 120}, button_tint, 6, "开始游戏", 48);
  m.classical_room_button =
      &wf::line_button(e, p, "classical_room_button", {-330, -320}, {420, 90}, closed_tint, 1, "经典模式", 36);
  // Put together from parts because it carries an icon and its label has no line of the UI table.
  ui_button& test_room = wf::button(e, p, "classical_room_test_button", {330, -320}, {420, 90}, closed_tint);
  icon(e, test_room.owner(), "icon", {-150, 0}, 70, "target-dummy");
  pair_text(e, test_room.owner(), "label", {30, 0}, {320, 80}, "伤害测试", "Damage test", 36);
  m.classical_room_test_button = &test_room;
  difficulty_row(e, p);
  return p;
}

ui_button& draw_button(engine& e, game_object& p, const std::string& name, float x, const char* zh, const char* en,
                       const std::string& cost) {
  ui_button& b = wf::button(e, p, name, {x, -200}, {440, 150}, button_tint);
  pair_text(e, b.owner(), "label", {0, 28}, {400, 70}, zh, en, 48);
  // build_draw_panel looks this child up by name and uses the result directly, so "cost_icon" must
  // stay the same in both places.
  icon(e, b.owner(), "cost_icon", {-40, -38}, 44, "two-coins", gold);
  wf::text(e, b.owner(), "cost", {30, -38}, {100, 50}, cost, 36);
  return b;
}

game_object& build_draw_panel(engine& e, game_object& canvas, gamemainmenu& m) {
  game_object& p = panel(e, canvas, "draw_panel", 25, "幸运抽奖");
  icon(e, p, "chest", {0, 80}, 300, "open-treasure-chest", gold);
  auto& draw = p.add_component<draw_reward>();
  // The empty cost still creates the icon and a blank price text, which is why the icon is
  // switched off next.
  ui_button& free = draw_button(e, p, "timespace_draw_button", -300, "免费抽奖", "Free draw", "");
  // The free draw shows "免费" or its countdown where the coin draw shows its price.
  free.owner().find_child("cost_icon")->set_active(false);
  draw.timespace_wait_text = &wf::text(e, free.owner(), "wait", {0, -38}, {400, 50}, "", 36);
  draw.timespace_draw_button = &free;
  // The price is passed as label text only; draw_reward is not given it as a number.
  draw.coin_draw_button = &draw_button(e, p, "coin_draw_button", 300, "金币抽奖", "Coin draw", "1");
  // Both buttons are now held by draw_reward and by gamemainmenu, so replacing one means updating
  // both. The two assignments above have to come first.
  m.coin_refresh_buttons = {draw.timespace_draw_button, draw.coin_draw_button};
  return p;
}

ui_button& big_button(engine& e, game_object& p, const std::string& name, float x, const std::string& icon_name,
                      int32_t line, const std::string& fallback) {
  ui_button& b = wf::button(e, p, name, {x, -20}, {460, 420}, closed_tint);
  icon(e, b.owner(), "icon", {0, 50}, 240, icon_name);
  wf::line_text(e, b.owner(), "label", {0, -150}, {420, 70}, line, fallback, 46);
  return b;
}

game_object& build_hero_panel(engine& e, game_object& canvas, gamemainmenu& m) {
  game_object& p = panel(e, canvas, "hero_panel", 2, "英雄");
  m.hero_button = &big_button(e, p, "hero_button", -300, "visored-helm", 2, "英雄");
  m.solider_button = &big_button(e, p, "solider_button", 300, "swordman", 3, "士兵");
  return p;
}

game_object& build_shop_panel(engine& e, game_object& canvas, gamemainmenu& m) {
  game_object& p = panel(e, canvas, "shop_panel", 4, "商店");
  m.shop_button = &big_button(e, p, "shop_button", 0, "shop", 4, "商店");
  return p;
}

// The best run of each map and character, then the last runs a page at a time.
game_object& build_history_panel(engine& e, game_object& canvas) {
  ui_image& box = wf::image(e, canvas, "history_panel", panel_center, panel_size, panel_tint);
  box.raycast_target = true;
  game_object& p = box.owner();
  auto& h = p.add_component<run_history_panel>();
  pair_text(e, p, "title", {0, 320}, {900, 80}, "战绩", "History", 56);
  h.best_title = &wf::text(e, p, "best_title", {-620, 250}, {400, 50}, "最佳战绩", 36, text_align::left);
  // Survival runs or defense battles: the switch in the top right corner shows which.
  h.mode_button = &wf::labelled_button(e, p, "mode_button", {650, 320}, {280, 70}, button_tint, "生存模式", 32);
  h.best_rows = &wf::group(e, p, "best_rows", {0, 205}, {1700, 40});
  h.recent_title = &wf::text(e, p, "recent_title", {-620, -70}, {400, 50}, "最近战绩", 36, text_align::left);
  h.previous_button = &wf::labelled_button(e, p, "previous_button", {450, -70}, {80, 60}, button_tint, "<", 40);
  h.page_text = &wf::text(e, p, "page_text", {580, -70}, {160, 60}, "1 / 1", 32);
  h.next_button = &wf::labelled_button(e, p, "next_button", {710, -70}, {80, 60}, button_tint, ">", 40);
  h.recent_rows = &wf::group(e, p, "recent_rows", {0, -115}, {1700, 40});
  return p;
}

game_object& build_settings_panel(engine& e, game_object& canvas, gamemainmenu& m) {
  game_object& p = panel(e, canvas, "settings_panel", 5, "设置");
  constexpr float top = settings_top, step = settings_step;
  settings_label(wf::line_text(e, p, "language_label", {settings_label_x, top}, settings_label_size, 19, "语言",
                               settings_font, text_align::right));
  game_object& lang = wf::group(e, p, "language_select", {settings_value_x, top}, {400, 50});
  lang.add_component<ui_image>().tint = {0.22f, 0.26f, 0.28f, 1};
  auto& d = lang.add_component<ui_dropdown>();
  d.options = {"中文", "English"};
  m.language_select = &d;
  ui_text* music_text = nullptr;
  ui_text* effect_text = nullptr;
  m.music_slider = &volume_row(e, p, "music", top - step, 20, "音乐音量", music_text);
  m.music_effect_slider = &volume_row(e, p, "music_effect", top - 2 * step, 21, "音效音量", effect_text);
  m.music_slider_text = music_text;
  m.music_effect_slider_text = effect_text;
  defense_open_row(e, p, m, top - 3 * step);
  options_rows(e, p, top - 4 * step, step);
  m.end_button =
      &wf::line_button(e, p, "end_button", {480, -325}, {400, 56}, {0.55f, 0.22f, 0.2f, 1}, 8, "退出游戏", 34);
  // Below the last control and clear of the options' last row: one stray arrow press must not
  // leave the player one Enter from closing the game.
  m.end_button->focus_last_resort = true;
  return p;
}

}  // namespace

void build_main_menu_scene(engine& e) {
  build_session_objects(e);
  game_object& canvas = wf::canvas(e, "Canvas", 0);
  wf::image(e, canvas, "background", {}, {1920, 1080}, {0.1f, 0.13f, 0.12f, 1}).shape = image_shape::rect;
  game_object& menu = wf::stretch(e, canvas, "main_menu");
  auto& m = menu.add_component<gamemainmenu>();
  build_top_bar(e, menu, m);
  build_tabs(e, menu, m);
  m.buttonopen_gameobjects = {&build_survivor_panel(e, canvas, m), &build_draw_panel(e, canvas, m),
                              &build_hero_panel(e, canvas, m),     &build_shop_panel(e, canvas, m),
                              &build_settings_panel(e, canvas, m), &build_history_panel(e, canvas)};
  for (size_t i = 1; i < m.buttonopen_gameobjects.size(); ++i) m.buttonopen_gameobjects[i]->set_active(false);
  // The top bar and the tab bar come after the panels, as a player reads the screen: Tab walks the
  // shown panel first, then the tabs at the bottom.
  menu.set_as_last_sibling();
  zhanbei_UI& z = build_zhanbei_screen(e, canvas);
  m.zhanbei_ui = &z;
  m.coin_refresh_buttons.push_back(z.upgrade_button);  // an upgrade spends coins
  // The result of the battle just left by a retreat or the return button, over the whole menu.
  game_object& top = wf::canvas(e, "result_canvas", 5);
  build_battle_result_panel(e, top, nullptr);
}
