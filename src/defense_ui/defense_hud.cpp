/*
 * Connects the battle manager with the widgets of the battle screen. hud_start() must come first:
 * it stores the manager that battle() hands out and binds the buttons to the manager's methods.
 * From then on control runs both ways, clicks going to the manager and values coming back through
 * the display, question and panel methods, which mostly skip a widget that is not set. Soldier
 * entries and talent cards are built from templates each time their list opens. Presses on the
 * battlefield are handled apart from the buttons, in building_update(), which raises the panel of
 * the build spot that was hit.
 */
#include "defense_ui/defense_hud.hpp"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "combat/creature.hpp"
#include "combat/mainbase.hpp"
#include "data/skill.hpp"
#include "data/soldiers_deskill.hpp"
#include "data/table_lookup.hpp"
#include "defense/game_manager.hpp"
#include "defense_ui/buildings_space.hpp"
#include "defense_ui/skill_button.hpp"
#include "defense_ui/summon_solider_button.hpp"
#include "platform/camera.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/input_state.hpp"
#include "platform/log.hpp"
#include "platform/physics_world.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_system.hpp"
#include "session/local_manager.hpp"

using namespace platform;

namespace {
// Without a localization manager the text is empty, so the numbers around it still show.
std::string hud_line(int32_t id) { return local_manager::instance ? local_manager::instance->line(id) : std::string(); }

void show_hud_button(const object_ref<ui_button>& b, bool on) {
  if (auto* p = b.get()) p->owner().set_active(on);
}

std::string format_count(const std::string& pattern, int32_t n) {
  std::string s = pattern;
  const size_t at = s.find("{0}");
  // Replaces the first placeholder, three characters long: "take {0} gold" with 250 becomes "take
  // 250 gold". A pattern without one is returned unchanged.
  if (at != std::string::npos) s.replace(at, 3, std::to_string(n));
  return s;
}

// The text of a question panel is its first child.
ui_text* panel_text(game_object& panel) {
  if (panel.child_count() == 0) return nullptr;
  return panel.child(0)->get_component<ui_text>();
}
}  // namespace

game_manager& defense_hud::battle() const {
  // Names the screen's path in the error, so a call made before hud_start() is easy to place.
  if (!battle_) throw std::runtime_error("the battle screen '" + owner().path() + "' has no battle yet");
  return *battle_;
}

// ---- start-up ----

void defense_hud::hud_start(game_manager& m) {
  battle_ = &m;
  // The listeners capture this plain pointer, so the manager has to live as long as the buttons
  // can be clicked. Each call of hud_start() adds one more set of listeners; call it once per
  // screen.
  game_manager* b = &m;
  if (auto* k = sure_select_soldier_deskill_button.get()) k->add_listener([b] { b->sure_select_soldier_deskill(); });
  if (auto* k = wave_button.get()) k->add_listener([b] { b->start_wave(); });
  if (auto* k = back_menu_button.get()) k->add_listener([b] { b->back_menu(); });
  if (auto* k = return_menu_button.get()) k->add_listener([b] { b->back_menu(); });
  if (auto* k = summon_soldier_plane_open_button.get())
    k->add_listener([b] { b->summon_soldier_plane_open_button_click(); });
  if (auto* k = summon_return_solider_button.get()) k->add_listener([b] { b->summon_return_solider_button_click(); });
  if (auto* k = game_speed_button.get()) k->add_listener([b] { b->change_speed(); });
  if (auto* k = stop_button.get()) k->add_listener([b] { b->stop_time(); });
  if (auto* k = fall_back_button.get()) k->add_listener([b] { b->fall_back_button_click(); });
  if (auto* k = four_speed_button.get()) k->add_listener([b] { b->four_speed_button_click(); });
}

// ---- texts ----

void defense_hud::display_glod_coin(int32_t glod_coin) {
  if (auto* t = glod_coin_text.get()) t->text = std::to_string(glod_coin);
}

void defense_hud::display_wave(int32_t wave, bool is_start_wave, int32_t wave_timer) {
  auto* t = wave_text.get();
  if (!t) return;
  // The text changes once a second at most: it is made again only then (no strings a frame).
  const int32_t language = local_manager::instance ? static_cast<int32_t>(local_manager::instance->now_langage) : -1;
  // Holds what the text depends on. Between waves the timer's place is -1, so a timer that changes
  // then causes no new text; the language is included so that switching it does.
  const std::array<int32_t, 4> key{wave, is_start_wave ? wave_timer : -1, language, 1};
  // The test for an empty text makes sure a blank widget is filled even when the key matches.
  if (key == shown_wave_key_ && !t->text.empty()) return;
  shown_wave_key_ = key;
  std::string state;
  if (is_start_wave) state = std::to_string(wave_timer) + "S";
  else state = hud_line(wave == 0 ? 13 : 14);
  // For wave 3 running with a wave_timer of 12, the first line ends in ":3" and the second in
  // "12S".
  t->text = hud_line(11) + ":" + std::to_string(wave) + "\n" + hud_line(12) + state;
}

void defense_hud::display_fps(double fps) {
  auto* t = fps_text.get();
  if (!t) return;
  char buf[32];
  // No decimals, rounded to the nearest: 59.7 shows as "FPS:60". The size given to snprintf keeps
  // the text within the buffer.
  std::snprintf(buf, sizeof buf, "FPS:%.0f", fps);
  t->text = buf;
}

void defense_hud::display_now_man_num(int32_t free_places) {
  if (auto* t = now_man_num_text.get()) t->text = hud_line(15) + ":" + std::to_string(free_places);
}

// ---- buttons and panels ----

void defense_hud::show_wave_button(bool on) { show_hud_button(wave_button, on); }

void defense_hud::show_back_menu_button() { show_hud_button(back_menu_button, true); }

void defense_hud::display_game_speed(float game_speed) {
  ui_button* b = game_speed_button.get();
  // The label is searched for in the button's subtree, so it needs no field of its own. A missing
  // button or label ends the call quietly.
  auto* t = b ? b->owner().get_component_in_children<ui_text>() : nullptr;
  if (!t) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, "x%.0f", static_cast<double>(game_speed));
  t->text = buf;
}

void defense_hud::display_stop_time(bool paused) {
  ui_button* b = stop_button.get();
  if (!b || b->owner().child_count() == 0) return;
  // Picture 0 is for a paused battle and picture 1 for a running one, shown on the button's first
  // child.
  if (auto* i = b->owner().child(0)->get_component<ui_image>()) i->icon = stop_button_image[paused ? 0 : 1];
}

void defense_hud::ask_four_speed(int32_t coupons) {
  // The question panel has no field; it is taken to be the parent of the confirm button. Moving
  // that button under another object changes what is opened here and closed in
  // close_four_speed_question().
  game_object* panel = four_speed_button ? four_speed_button->owner().parent() : nullptr;
  if (!panel) return;
  panel->set_active(true);
  if (ui_text* t = panel_text(*panel))
    t->text = format_count(local_manager::pick("你要在本局游戏使用四倍券吗(你现在有{0}个四倍券)",
                                               "Use a 4x coupon in this battle? (you have {0})"),
                           coupons);
}

void defense_hud::close_four_speed_question() {
  if (ui_button* b = four_speed_button.get())
    if (game_object* panel = b->owner().parent()) panel->set_active(false);
}

void defense_hud::offer_fall_back(int32_t glod_coin) {
  game_object* panel = fall_back_plane.get();
  if (!panel) return;
  panel->set_active(true);
  // The text has to stay the panel's first child, because panel_text() looks nowhere else. Without
  // it the panel still opens, with no amount filled in.
  if (ui_text* t = panel_text(*panel))
    t->text = format_count(
        local_manager::pick("现在撤退可以带走{0}金币，是否选择撤退？", "Retreat now and take {0} gold with you?"),
        glod_coin);
}

void defense_hud::close_fall_back() {
  if (auto* o = fall_back_plane.get()) o->set_active(false);
}

// ---- hero skills ----

bool defense_hud::enable_skill(int32_t slot, const game_library::skill& s, int32_t select_hero, int32_t hero_level) {
  const auto k = static_cast<size_t>(slot);
  // The slot's sign is tested before k is used, since a negative slot cast to size_t is a huge
  // number. An empty place in the list counts as a missing slot too.
  ui_button* b = slot >= 0 && k < skill_button_list.size() ? skill_button_list[k].get() : nullptr;
  skill_button* button = b ? b->owner().get_component<skill_button>() : nullptr;
  if (!button) {
    log::error("the battle screen has no skill slot " + std::to_string(slot) + " (" +
               std::to_string(skill_button_list.size()) + " slots) for skill '" + s.name + "'");
    // A missing slot is logged and reported by the return value instead of thrown, so the caller
    // decides how to go on without this skill.
    return false;
  }
  b->owner().set_active(true);
  button->start_skill(s, select_hero, hero_level);
  return true;
}

// ---- soldier panel ----

bool defense_hud::toggle_soldier_panel() {
  auto* a = summon_soldier_plane_a.get();
  if (!a) return false;
  // The animator's flag is the only record of whether the panel is open. The return value is the
  // new state: true after opening, false after closing or when there is no animator.
  if (a->get_bool("enter")) {
    a->set_bool("enter", false);
    return false;
  }
  a->set_bool("enter", true);
  return true;
}

bool defense_hud::build_soldier_list(bool dismiss_list) {
  game_object* holder = soldiers_transform.get();
  // False means there was no place to put entries, and nothing was built.
  if (!holder) return false;
  for (game_object* ch : holder->children()) world().destroy(*ch);
  if (!soldier_button_perfab) throw std::runtime_error("the soldier panel has no entry template");
  game_manager& m = battle();
  int entries = 0;
  auto add_entry = [&](int32_t type_id) -> summon_solider_button& {
    game_object* o = world().instantiate(*soldier_button_perfab, {}, 0, holder);
    o->name = std::to_string(entries);  // entries are named by their place: ".../soldiers_transform/0" ...
    auto* b = o->get_component<summon_solider_button>();
    if (!b) throw std::runtime_error("the soldier entry template has no summon_solider_button");
    // The type tells the entry which list it belongs to: 0 for dismissing, with solider_c as its
    // soldier, and 1 for summoning, with this_info as its weapon and soldier pair.
    b->type_id = type_id;
    ++entries;
    return *b;
  };
  // The switch shows which list is up on its picture, its first child (the button's own image is its face).
  if (auto* b = summon_return_solider_button.get(); b && b->owner().child_count() > 0)
    if (auto* pic = b->owner().child(0)->get_component<ui_image>())
      pic->icon = summon_return_solider_button_bg[dismiss_list ? 1 : 0];
  if (dismiss_list) {
    for (size_t i = 0; i < m.players.size(); ++i) {
      creature* k = m.players[i].get();
      // The player's list may hold empty references and the main base, which cannot be dismissed.
      // With the base and three soldiers, three entries are made and six blanks follow to fill
      // nine places; more than nine soldiers simply get more entries.
      if (!k || world().as<mainbase>(*k)) continue;
      add_entry(0).solider_c = k;
    }
    while (entries < 9) add_entry(0);
  } else {
    // One entry for each pair in can_summon_soldier_type. The places left up to nine get the pair
    // {0, 0}, which stands for an empty entry.
    for (const auto& [weapon, soldier] : m.can_summon_soldier_type) add_entry(1).this_info = {weapon, soldier};
    while (entries < 9) add_entry(1).this_info = {0, 0};
  }
  return true;
}

// ---- soldier talents ----

void defense_hud::open_soldier_deskill_cards(const std::vector<game_library::soldiers_deskill>& cards) {
  if (auto* p = soldier_deskill_plane.get()) p->set_active(true);
  // A description left from a choice that was not confirmed would name a card that is gone.
  if (auto* info = soldier_deskill_info_text.get()) info->text.clear();
  // The old cards go before the new ones are made, as each opening names its cards from 0 again.
  if (game_object* holder = soldier_deskill_button_transform.get()) world().destroy_children(*holder);
  for (size_t i = 0; i < cards.size(); ++i) add_soldier_deskill_card(static_cast<int32_t>(i), cards[i]);
}

void defense_hud::close_soldier_deskill_plane() {
  if (auto* p = soldier_deskill_plane.get()) p->set_active(false);
  if (auto* info = soldier_deskill_info_text.get()) info->text.clear();
}

void defense_hud::add_soldier_deskill_card(int32_t position, const game_library::soldiers_deskill& talent) {
  game_object* holder = soldier_deskill_button_transform.get();
  if (!holder) return;
  // A missing holder just means no cards, but a holder without a template is a broken scene and
  // throws.
  if (!soldier_deskill_button_perfab) throw std::runtime_error("the talent choice has no card template");
  game_object* card = world().instantiate_in(*soldier_deskill_button_perfab, *holder);
  card->name = std::to_string(position);  // cards are named by their place: ".../soldier_deskill_button_transform/0"
  if (auto* t = card->get_component_in_children<ui_text>(true)) t->text = talent.name;
  // A new card starts with tint 0, the unselected one; a click gives it tint 1.
  if (auto* image = card->get_component<ui_image>()) image->tint = soldier_deskill_button_select_tints[0];
  auto* b = card->get_component<ui_button>();
  if (!b) throw std::runtime_error("the talent card template has no button");
  // The id is copied because `talent` refers to the caller's list, which may be gone by the time
  // of the click. The card pointer is held by a listener on that card's own button.
  b->add_listener([this, card, id = talent.id] { soldier_deskill_card_click(*card, id); });
}

void defense_hud::soldier_deskill_card_click(game_object& card, int32_t id) {
  // A click only notes the choice in the manager. It takes effect through the confirm button,
  // which hud_start() binds to sure_select_soldier_deskill().
  battle().now_select_soldier_deskill_id = id;
  // Goes over all cards and not just the clicked one, so the earlier choice loses its tint: a
  // click on the second of three gives tints 0, 1, 0.
  if (game_object* holder = soldier_deskill_button_transform.get())
    for (game_object* c : holder->children())
      if (auto* image = c->get_component<ui_image>())
        image->tint = soldier_deskill_button_select_tints[c == &card ? 1 : 0];
  if (!local_manager::instance) throw std::runtime_error("no localization manager in the scene");
  // The row is read again by id, so name and description come from the table the localization
  // manager holds now.
  const auto t = game_library::table_record<game_library::soldiers_deskill>(
      local_manager::instance->soldiers_deskill_textasset, id, "soldiers_deskill");
  if (auto* info = soldier_deskill_info_text.get())
    info->text = "<color=#404040><size=53>" + t.name + "</size></color>\n\n" + t.info;
}

// ---- build spots ----

void defense_hud::building_start(const std::vector<int32_t>& can_build_id) {
  // Gives each spot its own copy of the list. A spot turns the list into buttons in
  // return_building(), which its start() calls, so a list set after that shows only when the spot
  // is next emptied.
  for (const auto& ref : all_building_spaces)
    if (game_object* o = ref.get())
      if (auto* s = o->get_component<buildings_space>()) s->can_build_id = can_build_id;
}

void defense_hud::building_update() {
  const input_state& in = world().input();
  // The left mouse button comes first; otherwise the first touch that began in this frame counts.
  // Once `pressed` is set, further touches do not move the point.
  bool pressed = in.mouse_down[0];
  vec2 at = in.mouse_position;
  for (const auto& t : in.touches)
    if (!pressed && t.phase == touch_point::began) pressed = true, at = t.position;
  if (!pressed) return;
  // Lowers every panel before looking at what was hit, so a press on empty ground or on a widget
  // closes an open one. Pressing a spot that is already raised lowers its flag and sets it again
  // below, so it ends up raised.
  for (const auto& ref : all_building_spaces)
    if (game_object* o = ref.get())
      if (auto* s = o->get_component<buildings_space>()) s->set_plane_down();
  // A press a screen widget takes (a button of the battle screen) raises no spot behind it.
  ui_system& ui = world().ui();
  if (!ui.leaves_to_world(ui.hit_test(at))) return;
  camera* cam = world().main_camera();
  if (!cam) return;
  // The press is in screen coordinates and the colliders are in the world, so the main camera
  // converts the point. The layer limits which colliders can answer.
  collider2d* c = world().physics().overlap_point(cam->screen_to_world(at).xy(), battle().building_layer);
  if (!c || c->owner().tag != "building") return;
  // The search goes up through the parents, so the collider may sit on a child of the spot.
  if (auto* s = c->owner().get_component_in_parent<buildings_space>()) s->set_plane_up();
}

// battle_ and shown_wave_key_ are not listed: hud_start() and display_wave() set them while
// running.
void defense_hud::reflect(reflector& r) {
  r.field("glod_coin_text", glod_coin_text);
  r.field("wave_text", wave_text);
  r.field("fps_text", fps_text);
  r.field("wave_button", wave_button);
  r.field("game_speed_button", game_speed_button);
  r.field("stop_button", stop_button);
  r.field("stop_button_image", stop_button_image);
  r.field("four_speed_button", four_speed_button);
  r.field("back_menu_button", back_menu_button);
  r.field("return_menu_button", return_menu_button);
  r.field("fall_back_plane", fall_back_plane);
  r.field("fall_back_button", fall_back_button);
  r.field("soldier_deskill_plane", soldier_deskill_plane);
  r.field("soldier_deskill_button_perfab", soldier_deskill_button_perfab);
  r.field("soldier_deskill_button_transform", soldier_deskill_button_transform);
  r.field("sure_select_soldier_deskill_button", sure_select_soldier_deskill_button);
  r.field("soldier_deskill_info_text", soldier_deskill_info_text);
  r.field("soldier_deskill_button_select_tints", soldier_deskill_button_select_tints);
  r.field("soldier_button_perfab", soldier_button_perfab);
  r.field("soldiers_transform", soldiers_transform);
  r.field("now_man_num_text", now_man_num_text);
  r.field("summon_soldier_plane_open_button", summon_soldier_plane_open_button);
  r.field("summon_return_solider_button", summon_return_solider_button);
  r.field("summon_return_solider_button_bg", summon_return_solider_button_bg);
  r.field("summon_soldier_plane_a", summon_soldier_plane_a);
  r.field("skill_button_list", skill_button_list);
  r.field("all_building_spaces", all_building_spaces);
}
