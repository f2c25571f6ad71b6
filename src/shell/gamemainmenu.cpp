/*
 * Connects the menu's widgets at start and keeps texts, tabs and map marks in step with the saved
 * record, which is read again at each use and not held here. Clicks arrive through wire; the coin
 * buttons only set a flag that update serves. A moving slider changes its label and the mixer,
 * while the file is written on release or when the volume tab is left. The survival map choice
 * lives in the session object, so that object must exist before start, and the defense entries ask
 * the settings at each click.
 */
#include "shell/gamemainmenu.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/defense_map_textasset.hpp"
#include "platform/audio_mixer.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_image.hpp"
#include "save/defense_progress.hpp"
#include "save/game_settings.hpp"
#include "save/player_data.hpp"
#include "save/save_error.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"
#include "shell/game_settings_panel.hpp"
#include "shell/menu_settings.hpp"

using namespace platform;

namespace {

// Throws instead of returning null, since the chosen map is kept there. Without a session object
// UI_start fails at its last step, show_map_state.
data_transform& session() {
  data_transform* d = data_transform::find();
  if (!d) throw std::runtime_error("the main menu needs the session object");
  return *d;
}

void set_image(game_object& o, const ui_sprite& s) {
  if (auto* img = o.get_component<ui_image>()) s.apply_to(*img);
}

// The saved record for what the menu shows; a fresh one when the data folder cannot give it (the
// store has told the player already), so the menu still shows and answers.
player_data shown_record() {
  try {
    return player_data::load();
  } catch (const save_error& e) {
    log::error(e.what());
    return player_data{};
  }
}

}  // namespace

// Clears the time of day because reset_daily_ads compares the whole value: with 14:30:05 left in,
// a second start on the same date would pass for a new day.
date_time gamemainmenu::today_local() {
  date_time d = date_time::now_local();
  d.hour = d.minute = d.second = 0;
  return d;
}

// Whole percent: a dragged slider stops anywhere between its steps.
std::string gamemainmenu::volume_label(float v) { return std::to_string(std::lround(v * 10)) + "%"; }

// Linear, 4 dB for each unit of the slider: 0 gives -20 dB, 5 gives 0 dB and 10 gives 20 dB.
float gamemainmenu::volume_db(float v) { return v * 4 - 20; }

void gamemainmenu::start() {
  data_transform::bgm_audio_change(data_transform::bgm_type::theme);
  show_glod_coin();
  UI_start();
  reset_daily_ads();
  // The listener only marks the count as stale. Reading the record here could come before another
  // listener of the same button has changed the coins.
  for (auto& b : coin_refresh_buttons) wire(b, [](gamemainmenu& m) { m.coins_changed_ = true; });
}

void gamemainmenu::update() {
  if (world().input().get_key_down("escape") || world().input().get_key_down("pad_b")) back_pressed();
  if (!coins_changed_) return;
  coins_changed_ = false;
  show_glod_coin();
}

void gamemainmenu::back_pressed() {
  // Escape while a control waits for its key belongs to the settings tab.
  if (auto* panel = world().find_object_of_type<game_settings_panel>(); panel && panel->took_key_this_frame()) return;
  // Each press undoes one layer and returns: the preparation screen first, then the open language
  // list, and the tab only when neither is up.
  if (zhanbei_UI* z = zhanbei_ui.get(); z && z->owner().active_self()) {
    z->owner().set_active(false);  // as its cross does
    return;
  }
  if (auto* d = language_select.get(); d && d->expanded) {
    d->expanded = false;
    return;
  }
  // Goes through tab_button_click and not show_tab, so leaving the volume tab this way saves the
  // volumes too. With no panel shown, shown_tab gives -1 and the first tab opens.
  if (shown_tab() != 0) tab_button_click(0);
}

void gamemainmenu::show_glod_coin() {
  const player_data p = shown_record();
  if (auto* t = glod_coin_text.get()) t->text = std::to_string(p.glod_coin);
  if (auto* t = four_speed_paper_text.get()) t->text = std::to_string(p.four_speed_paper);
  if (auto* t = legend_fragment_text.get()) t->text = std::to_string(p.legend_fragment);
}

void gamemainmenu::reset_daily_ads() {
  try {
    // Loads directly and not through shown_record: this record is written back, and the fresh one
    // used as a fallback there would replace the player's save. When loading fails, the catch
    // skips the write.
    player_data p = player_data::load();
    date_time day = today();
    // With yesterday's date and a count of 5 saved, the count becomes 0 and the date today's; on a
    // later start the same day the dates match and the count is kept.
    if (p.ad_time != day) {
      p.ad_time = day;
      p.ad_num = 0;
    }
    player_data::save(p);
  } catch (const save_error& e) {
    log::error(e.what());  // the quota stays as saved; the menu is wired all the same
  }
}

// Adds `action` as a listener of an editor button; a button left unset is skipped. The listener
// looks the menu up through a reference at each click, so a click after the menu is gone does
// nothing.
void gamemainmenu::wire(object_ref<ui_button>& b, std::function<void(gamemainmenu&)> action) {
  if (!b) return;
  object_ref<gamemainmenu> self(this);
  b->add_listener([self, action = std::move(action)] {
    if (auto* m = self.get()) action(*m);
  });
}

void gamemainmenu::UI_start() {
  player_data p = shown_record();
  auto notice = [](gamemainmenu&) {
    data_transform::global_tips(local_manager::pick(not_open_notice, not_open_notice_en));
  };

  wire(solider_button, [](gamemainmenu& m) { m.solider_button_click(); });
  wire(hero_button, [](gamemainmenu& m) { m.hero_button_click(); });
  wire(defense_open_button, [](gamemainmenu& m) { m.defense_open_button_click(); });
  show_defense_open();

  if (auto* d = language_select.get()) {
    // Any saved language other than 1 shows as option 0.
    d->set_value_without_notify(p.language == 1 ? 1 : 0);
    d->on_value_changed([](int index) {
      // The index is checked before the cast, so other values never reach change_langage.
      if (local_manager::instance && (index == 0 || index == 1))
        local_manager::instance->change_langage(static_cast<local_manager::language>(index));
    });
  }

  for (int32_t i = 0; i < static_cast<int32_t>(buttons.size()); ++i)
    wire(buttons[static_cast<size_t>(i)], [i](gamemainmenu& m) { m.tab_button_click(i); });
  // Not tab_button_click: if the volume panel happens to be active at start, that would save the
  // sliders' positions before the saved volumes are put into them below.
  show_tab(0);

  // The battle and the damage-test room open with the defense mode; closed, they keep the notice.
  auto battle_room = [notice](const char* scene) {
    // The setting is read at the click, so flipping the switch takes effect without wiring again.
    // `scene` is kept as a bare pointer and must outlive the listener, as a string literal does.
    return [notice, scene](gamemainmenu& m) {
      if (game_settings::defense_is_open()) m.world().load_scene(scene);
      else notice(m);
    };
  };
  wire(classical_room_button, [notice](gamemainmenu& m) {
    if (game_settings::defense_is_open()) m.start_battle();
    else notice(m);
  });
  wire(classical_room_test_button, battle_room("pain_room"));
  wire(shop_button, notice);
  wire(survivour_room_button, [](gamemainmenu& m) { m.survivour_room_button_click(); });
  wire(end_button, [](gamemainmenu& m) { m.world().quit(); });

  object_ref<gamemainmenu> self(this);
  if (auto* s = music_slider.get()) {
    // Dragging calls this again and again, so it touches only the label and the mixer; the write
    // to the save waits for the release below.
    s->on_value_changed([self](float v) {
      if (auto* m = self.get()) m->music_volume_change(v);
    });
    s->on_released([self](float) {
      if (auto* m = self.get()) m->save_volumes();
    });
    // Set without a notification, so the listener above does not run; the call on the next line
    // applies the value exactly once.
    s->set_value_without_notify(p.music_volume);
    music_volume_change(s->value());  // the saved value applies even when the slider already shows it
  }
  if (auto* s = music_effect_slider.get()) {
    s->on_value_changed([self](float v) {
      if (auto* m = self.get()) m->music_effect_volume_change(v);
    });
    s->on_released([self](float) {
      if (auto* m = self.get()) m->save_volumes();
    });
    s->set_value_without_notify(p.music_effect_volume);
    music_effect_volume_change(s->value());
  }

  for (int32_t i = 0; i < static_cast<int32_t>(map_buttons.size()); ++i)
    wire(map_buttons[static_cast<size_t>(i)], [i](gamemainmenu& m) { m.map_button_click(i); });
  show_map_state();
}

void gamemainmenu::show_map_state() {
  // Despite its name the list holds the ids of the maps that are open. With {0} saved and three
  // marks, the lock on map 0 is hidden and those on maps 1 and 2 are shown.
  const auto open = shown_record().survivour_map_lock;
  for (size_t i = 0; i < map_lock_marks.size(); ++i)
    if (auto* lock = map_lock_marks[i].get())
      lock->set_active(std::find(open.begin(), open.end(), static_cast<int32_t>(i)) == open.end());
  const int32_t chosen = session().map_id;
  // Marks the session's map by the same path as a click. The range test keeps an id without a
  // button from throwing there.
  if (chosen >= 0 && chosen < static_cast<int32_t>(map_buttons.size())) map_button_click(chosen);
}

// Finds the scene in two steps: defense_progress picks a map from the save, given the number of
// rows, and that map's row names the scene. The session's map_id plays no part; it belongs to the
// survival maps.
void gamemainmenu::start_battle() {
  const auto maps = game_library::defense_map_textasset::load();
  const player_data p = shown_record();
  const int32_t map = defense_progress::chosen_map(p, static_cast<int32_t>(maps.size()));
  world().load_scene(game_library::defense_map_textasset::row(maps, map).scene);
}

void gamemainmenu::hero_button_click() { show_zhanbei(zhanbei_UI::hero_mode); }

void gamemainmenu::solider_button_click() {
  if (!game_settings::defense_is_open()) {
    data_transform::global_tips(local_manager::pick(not_open_notice, not_open_notice_en));
    return;
  }
  show_zhanbei(zhanbei_UI::solider_mode);
}

void gamemainmenu::show_zhanbei(int32_t type) {
  zhanbei_UI* z = zhanbei_ui.get();
  // Thrown before anything changes. now_type must then be set ahead of the activation below,
  // because the screen is built for that mode as it appears.
  if (!z) throw std::runtime_error("the main menu has no battle-preparation screen");
  z->now_type = type;
  // Showing builds the screen: one that is up already is built again for the new mode.
  z->owner().set_active(false);
  z->owner().set_active(true);
}

void gamemainmenu::defense_open_button_click() {
  game_settings s = game_settings::load();
  s.defense_open = !s.defense_open;
  menu_settings::save(s);
  // Reads the setting again instead of using `s`, so the switch follows what defense_is_open
  // reports.
  show_defense_open();
}

void gamemainmenu::show_defense_open() {
  ui_button* b = defense_open_button.get();
  if (!b) return;
  menu_settings::show_switch(*b, game_settings::defense_is_open(), defense_open_sprites);
  b->interactable = !game_settings::defense_forced_open();
}

void gamemainmenu::map_button_click(int32_t index) {
  // Tested first, so a bad index leaves the session's choice as it was.
  if (index < 0 || index >= static_cast<int32_t>(map_buttons.size()))
    throw std::out_of_range("no map button " + std::to_string(index));
  // A locked map can be chosen too; the lock is checked only when the survival button is pressed.
  session().map_id = index;
  // Every button is cleared before one is marked, so at most one looks selected whatever was
  // chosen before. Each button needs a child 0, and map_select_state needs both entries or at()
  // throws.
  for (auto& b : map_buttons) {
    if (!b) continue;
    set_image(b->owner(), map_select_state.at(0));
    b->owner().child(0)->set_active(false);
  }
  if (auto* b = map_buttons[static_cast<size_t>(index)].get()) {
    set_image(b->owner(), map_select_state.at(1));
    b->owner().child(0)->set_active(true);
  }
}

void gamemainmenu::tab_button_click(int32_t a) {
  if (a < 0 || a >= tab_count) throw std::out_of_range("no tab " + std::to_string(a));
  auto* volume_panel = buttonopen_gameobjects.at(volume_tab).get();
  // Must come before show_tab, which hides the panel and would make this test fail.
  if (volume_panel && volume_panel->active_self()) save_volumes();
  show_tab(a);
}

void gamemainmenu::save_volumes() {
  // A refused save has told the player; the slider and the tabs answer all the same.
  try {
    // Starts from the record as saved, so only the volumes change and coins or map locks written
    // meanwhile are kept. A missing slider leaves its own value alone, and a failed load writes
    // nothing.
    player_data p = player_data::load();
    if (auto* s = music_slider.get()) p.music_volume = s->value();
    if (auto* s = music_effect_slider.get()) p.music_effect_volume = s->value();
    player_data::save(p);
  } catch (const save_error& e) { log::error(e.what()); }
}

// Closes all tabs, then opens one, so the result does not depend on which was open. The button,
// sprite and panel lists need tab_count entries, as at() throws on a shorter one; an entry left
// unset is skipped.
void gamemainmenu::show_tab(int32_t a) {
  for (int32_t i = 0; i < tab_count; ++i) {
    size_t k = static_cast<size_t>(i);
    if (auto* b = buttons.at(k).get()) {
      set_image(b->owner(), button_close_sprites.at(k));
      b->owner().child(0)->set_active(false);
      b->owner().child(1)->set_active(false);
    }
    if (auto* panel = buttonopen_gameobjects.at(k).get()) panel->set_active(false);
  }
  size_t k = static_cast<size_t>(a);
  if (auto* b = buttons.at(k).get()) {
    set_image(b->owner(), button_open_sprites.at(k));
    b->owner().child(0)->set_active(true);
    b->owner().child(1)->set_active(true);
  }
  if (auto* panel = buttonopen_gameobjects.at(k).get()) panel->set_active(true);
}

// Read from the panels themselves and not from a stored index, so it also holds when a panel was
// switched by other means. If several are active, the lowest index wins.
int32_t gamemainmenu::shown_tab() const {
  for (size_t i = 0; i < buttonopen_gameobjects.size(); ++i)
    if (auto* p = buttonopen_gameobjects[i].get(); p && p->active_self()) return static_cast<int32_t>(i);
  return -1;
}

void gamemainmenu::survivour_room_button_click() {
  player_data p = player_data::load();
  int32_t map = session().map_id;
  const auto& open = p.survivour_map_lock;
  if (std::find(open.begin(), open.end(), map) != open.end()) {
    world().load_scene(survivor_scene);
    return;
  }
  // The notice belongs to map 1 alone; with map 2 chosen and locked, the click does nothing.
  if (map == 1) data_transform::global_tips(local_manager::pick(locked_map_notice, locked_map_notice_en));
}

// Serves both a drag and the start-up call. At 7.5 the label reads "75%" and the mixer gets 10 dB;
// nothing is saved here.
void gamemainmenu::music_volume_change(float v) {
  if (auto* t = music_slider_text.get()) t->text = volume_label(v);
  world().mixer().set_float("music_volume", volume_db(v));
}

void gamemainmenu::music_effect_volume_change(float v) {
  if (auto* t = music_effect_slider_text.get()) t->text = volume_label(v);
  world().mixer().set_float("music_effect_volume", volume_db(v));
}

void gamemainmenu::reflect(platform::reflector& r) {
  r.field("glod_coin_text", glod_coin_text);
  r.field("four_speed_paper_text", four_speed_paper_text);
  r.field("legend_fragment_text", legend_fragment_text);
  r.field("zhanbei_ui", zhanbei_ui);
  r.field("solider_button", solider_button);
  r.field("hero_button", hero_button);
  r.field("language_select", language_select);
  r.field("buttons", buttons);
  r.field("button_open_sprites", button_open_sprites);
  r.field("button_close_sprites", button_close_sprites);
  r.field("buttonopen_gameobjects", buttonopen_gameobjects);
  r.field("shop_button", shop_button);
  r.field("classical_room_button", classical_room_button);
  r.field("classical_room_test_button", classical_room_test_button);
  r.field("survivour_room_button", survivour_room_button);
  r.field("end_button", end_button);
  r.field("map_buttons", map_buttons);
  r.field("map_select_state", map_select_state);
  r.field("map_lock_marks", map_lock_marks);
  r.field("music_slider", music_slider);
  r.field("music_effect_slider", music_effect_slider);
  r.field("music_slider_text", music_slider_text);
  r.field("music_effect_slider_text", music_effect_slider_text);
  r.field("defense_open_button", defense_open_button);
  r.field("defense_open_sprites", defense_open_sprites);
  r.field("coin_refresh_buttons", coin_refresh_buttons);
  r.field("today", today);
  // This value and the next are worked out at each call; the menu keeps neither in a field.
  r.shown("shown_tab", shown_tab());
  r.shown("defense_open", game_settings::defense_is_open());
}
