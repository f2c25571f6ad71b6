#include "survivor/survivor_select_character_ui.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "data/table_lookup.hpp"
#include "platform/engine.hpp"
#include "platform/rect_transform.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_system.hpp"
#include "save/player_data.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_mode_manager.hpp"

using namespace platform;

namespace {
// The shortest decimal text that reads back as the same float (16, 0.35, 1.5).
std::string plain_number(float v) {
  // to_chars writes no terminating zero, so the string is built from the range up to res.ptr.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return res.ec == std::errc{} ? std::string(buf, res.ptr) : std::string("0");
}

// Rounding instead of cutting off keeps 0.35 at "35%" even if the float product lands just below
// 35.
std::string percent(float v) { return std::to_string(std::lround(v * 100)) + "%"; }

bool contains(const std::vector<int32_t>& list, int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

ui_image* image_of(game_object* o) { return o ? o->get_component<ui_image>() : nullptr; }
}  // namespace

// Throws instead of returning null, so callers use the reference without a check. The manager
// field has to be filled first, which start does before anything else.
survivor_mode_manager& survivor_select_character_ui::run_manager() const {
  survivor_mode_manager* m = manager.get();
  if (!m) throw std::runtime_error("the character selection found no run manager");
  return *m;
}

void survivor_select_character_ui::start() {
  manager = world().find_object_of_type<survivor_mode_manager>(true);
  data_transform* session = data_transform::find();
  if (session && session->is_special) {
    // Restart at once with the previous run's choice.
    session->is_special = false;
    // The flag is already cleared, so a later visit offers the choice again. The tables stay
    // unparsed and the buttons unconnected on this path, as begin_run needs neither.
    begin_run(session->arm, session->select_character);
    return;
  }
  if (auto* t = coin_text.get()) t->text = process_coin_text();
  survivor_arm_data_textasset_list = game_library::parse_table<game_library::survivor_arm_data_textasset>(
      run_manager().arm_data_textasset, "arm_data");
  character_creat();  // takes the English texts of both tables when English is shown
  // Comes after character_creat so that the carousel already shows the names in the chosen
  // language.
  arm_info_set();
  connect_buttons();
}

void survivor_select_character_ui::update() {
  if (world().input().get_key_down("escape") || world().input().get_key_down("pad_b")) go_back();
}

// An open unlock question takes the key first: one press closes the question, and the next one
// leaves the screen. Leaving goes through a simulated click, so the key does whatever the back
// button is set up to do.
void survivor_select_character_ui::go_back() {
  if (game_object* plane = unlock_ask_plane.get(); plane && plane->active_self()) return cancel_unlock();
  if (game_object* b = back_button ? &back_button->owner() : nullptr) world().ui().simulate_click(*b);
}

// With English chosen the records keep their numbers and take the English names and abilities.
void survivor_select_character_ui::use_english_texts() {
  if (!local_manager::english()) return;
  if (!english_player_data_textasset.empty()) {
    const auto en = game_library::parse_table<game_library::survivor_player_data_textasset>(
        english_player_data_textasset, "player_data_en");
    // Rows are matched by position, not by an id, so the English table must keep the order of the
    // main one. If it is shorter, the remaining rows keep their texts.
    for (size_t i = 0; i < en.size() && i < survivor_player_data_textasset_list.size(); ++i) {
      survivor_player_data_textasset_list[i].name = en[i].name;
      survivor_player_data_textasset_list[i].ability1 = en[i].ability1;
      survivor_player_data_textasset_list[i].ability2 = en[i].ability2;
    }
  }
  if (!english_arm_data_textasset.empty()) {
    const auto en =
        game_library::parse_table<game_library::survivor_arm_data_textasset>(english_arm_data_textasset, "arm_data_en");
    for (size_t i = 0; i < en.size() && i < survivor_arm_data_textasset_list.size(); ++i)
      survivor_arm_data_textasset_list[i].name = en[i].name;
  }
}

// The listeners hold a bare `this`, so they must not run once this component is gone. Buttons that
// are not assigned are skipped.
void survivor_select_character_ui::connect_buttons() {
  if (auto* b = left_button.get()) b->add_listener([this] { arm_left(); });
  if (auto* b = right_button.get()) b->add_listener([this] { arm_right(); });
  if (auto* b = start_button.get()) b->add_listener([this] { start_game(); });
  if (auto* b = sure_unlock_button.get()) b->add_listener([this] { sure_unlock(); });
  if (auto* b = cancel_unlock_button.get()) b->add_listener([this] { cancel_unlock(); });
}

// ---- coins ----

std::string survivor_select_character_ui::coin_markup(int32_t coins) {
  // Pads the count to five places with grey zeros: 250 becomes a grey "00" followed by "250",
  // while 10000 and above get no padding.
  const std::string digits = std::to_string(coins);
  if (coins < 10) return "<color=#919191>0000</color>" + digits;
  if (coins < 100) return "<color=#919191>000</color>" + digits;
  if (coins < 1000) return "<color=#919191>00</color>" + digits;
  if (coins < 10000) return "<color=#919191>0</color>" + digits;
  return digits;
}

std::string survivor_select_character_ui::process_coin_text() const {
  return coin_markup(player_data::load().glod_coin);
}

// ---- characters ----

int32_t survivor_select_character_ui::character_price(int32_t character) { return character == 1 ? 2000 : 4000; }

// Prices the character the question is about, which is not the selected one while that question is
// open.
int32_t survivor_select_character_ui::get_character_money() const {
  return character_price(now_select_unlock_character);
}

void survivor_select_character_ui::clear_character_items() {
  if (game_object* box = character_transform.get()) world().destroy_children(*box);
}

// Builds the whole row anew, at start and after each purchase. The old items go first, or a
// purchase would leave two sets in the box. The parse overwrites the names and abilities, so the
// English texts have to be applied again after it.
void survivor_select_character_ui::character_creat() {
  clear_character_items();
  survivor_player_data_textasset_list = game_library::parse_table<game_library::survivor_player_data_textasset>(
      run_manager().player_data_textasset, "player_data");
  use_english_texts();
  const std::vector<int32_t> unlocked = player_data::load().unlock_survivor_character;
  const int32_t n = static_cast<int32_t>(survivor_player_data_textasset_list.size());
  for (int32_t i = 0; i < n; ++i) make_character_item(i, contains(unlocked, i));
  game_object* box = character_transform.get();
  // Clicking the first item fills in the details of character 0 through the usual path. After a
  // purchase this shows character 0 again, not the one just bought.
  if (box && box->child_count() > 0) world().ui().simulate_click(*box->child(0));
}

// Relies on the template's child order: 0 the lock, 1 the portrait, 2 the selection frame. The box
// must receive the items in table order, because character_click finds a frame by its child index.
void survivor_select_character_ui::make_character_item(int32_t i, bool unlocked) {
  game_object* box = character_transform.get();
  if (!box || !character_ui_perfab) throw std::runtime_error("the character selection has no item template");
  game_object* item = world().instantiate_in(*character_ui_perfab, *box);
  item->name = std::to_string(i);
  if (item->child_count() < 3) throw std::runtime_error("a character item needs a lock, a portrait and a frame");
  ui_image* portrait = image_of(item->child(1));
  if (unlocked) {
    item->child(0)->set_active(false);
    if (portrait) {
      // With no sprite for this index the portrait keeps the template's picture but is still made
      // opaque.
      if (static_cast<size_t>(i) < character_sprite.size()) {
        portrait->icon = character_sprite[static_cast<size_t>(i)];
        portrait->shape = image_shape::icon;
      }
      portrait->tint = {1, 1, 1, 1};
    }
    if (i == 2)
      if (auto* rt = item->child(1)->get_component<rect_transform>()) rt->size_delta = {190, 280};
  } else {
    item->child(0)->set_active(true);
    // Alpha 0 hides the portrait of a locked character while its object stays active.
    if (portrait) portrait->tint = {1, 1, 1, 0};
  }
  // Only the first frame starts visible, matching the click on item 0 that follows in
  // character_creat.
  if (i != 0) item->child(2)->set_active(false);
  auto* button = item->get_component<ui_button>();
  if (!button) button = &item->add_component<ui_button>();
  // The index is captured by value, so each button reports its own character after the loop has
  // moved on.
  button->add_listener([this, i] { character_click(i); });
}

void survivor_select_character_ui::character_click(int32_t a) {
  if (a < 0 || static_cast<size_t>(a) >= survivor_player_data_textasset_list.size())
    throw std::out_of_range("no character " + std::to_string(a));
  const auto& record = survivor_player_data_textasset_list[static_cast<size_t>(a)];
  if (ability_text.size() > 0 && ability_text[0]) ability_text[0]->text = record.ability1;
  if (ability_text.size() > 1 && ability_text[1]) ability_text[1]->text = record.ability2;
  if (auto* t = hp_text.get()) t->text = std::to_string(record.max_hp);
  if (auto* s = hp_slider.get()) s->set_value(static_cast<float>(record.max_hp));
  if (auto* t = name_text.get()) t->text = record.name;
  if (game_object* box = character_transform.get())
    for (int32_t i = 0; i < box->child_count(); ++i)
      if (box->child(i)->child_count() > 2) box->child(i)->child(2)->set_active(i == a);
  shown_character_ = a;
  const player_data save = player_data::load();
  if (contains(save.unlock_survivor_character, a)) {
    select_character_id = a;
    return;
  }
  ask_unlock(a);
}

void survivor_select_character_ui::ask_unlock(int32_t character) {
  now_select_unlock_character = character;
  if (game_object* plane = unlock_ask_plane.get()) {
    if (auto* t = plane->get_component_in_children<ui_text>(true))
      t->text = local_manager::pick("需要" + std::to_string(get_character_money()) + "金币解锁",
                                    "Unlock for " + std::to_string(get_character_money()) + " coins");
    plane->set_active(true);
  }
}

// Ends in one of three ways, and each closes the question: already owned, too few coins, or
// bought. With 2500 coins, character 1 at 2000 leaves 500.
void survivor_select_character_ui::sure_unlock() {
  player_data save = player_data::load();
  const int32_t price = get_character_money();
  if (contains(save.unlock_survivor_character, now_select_unlock_character)) {
    // Already bought (the question was left over): nothing to pay.
  } else if (save.glod_coin < price) {
    data_transform::global_tips(local_manager::pick("金币不足，无法解锁", "Not enough coins to unlock"));
  } else {
    // The branch before this one has ruled out a balance below the price, so the result cannot be
    // negative. The coins and the new id go into the same save call, so neither is stored without
    // the other.
    save.glod_coin -= price;
    save.unlock_survivor_character.push_back(now_select_unlock_character);
    player_data::save(save);
    if (auto* t = coin_text.get()) t->text = coin_markup(save.glod_coin);
    // Must follow the save, because character_creat loads the unlocked list from there again.
    character_creat();
  }
  if (game_object* plane = unlock_ask_plane.get()) plane->set_active(false);
}

void survivor_select_character_ui::cancel_unlock() {
  if (game_object* plane = unlock_ask_plane.get()) plane->set_active(false);
}

// ---- weapons ----

void survivor_select_character_ui::arm_left() {
  // Stops at the first weapon instead of wrapping round to the last.
  select_arm_index = std::max(0, select_arm_index - 1);
  arm_info_set();
}

void survivor_select_character_ui::arm_right() {
  // With 13 weapons, index 12 stays at 12. An empty table makes last -1, and the outer max brings
  // the index back to 0.
  const int32_t last = static_cast<int32_t>(survivor_arm_data_textasset_list.size()) - 1;
  select_arm_index = std::max(0, std::min(last, select_arm_index + 1));
  arm_info_set();
}

// Fills one place of the carousel. At either end of the list `arm` may be -1 or past the last
// weapon; such a place gets an empty name, no lock and an invisible picture. The picture is only
// made transparent, so the tint set at the end brings it back once a weapon moves in.
void survivor_select_character_ui::show_arm_slot(int32_t slot, int32_t arm) {
  if (static_cast<size_t>(slot) >= arm_gameobjects.size()) return;
  game_object* g = arm_gameobjects[static_cast<size_t>(slot)].get();
  if (!g || g->child_count() < 2) return;
  auto* name = g->child(0)->get_component<ui_text>();
  ui_image* picture = image_of(g->child(1));
  const bool exists = arm >= 0 && static_cast<size_t>(arm) < survivor_arm_data_textasset_list.size();
  if (name) name->text = exists ? survivor_arm_data_textasset_list[static_cast<size_t>(arm)].name : "";
  if (!picture) return;
  if (!exists) {
    picture->tint = {0, 0, 0, 0};
    if (g->child_count() > 2) g->child(2)->set_active(false);
    return;
  }
  // A weapon that cannot fire yet carries a lock over its picture.
  if (g->child_count() > 2) g->child(2)->set_active(!survivor_arm::fires(arm));
  if (static_cast<size_t>(arm) < arm_sprites.size()) {
    picture->icon = arm_sprites[static_cast<size_t>(arm)];
    picture->shape = image_shape::icon;
  }
  picture->tint = {1, 1, 1, 1};
}

// A larger value means a less accurate weapon. The limits themselves belong to the milder word: 15
// is "Not very accurate", 5 is "Fairly accurate", and 0 or less is "Very accurate".
std::string survivor_select_character_ui::stability_word(float stability) {
  if (stability > 15) return local_manager::pick("难以驾驭", "Hard to control");
  if (stability > 5) return local_manager::pick("不太精准", "Not very accurate");
  if (stability > 2.5f) return local_manager::pick("较精准", "Fairly accurate");
  if (stability > 0) return local_manager::pick("精准", "Accurate");
  return local_manager::pick("十分精准", "Very accurate");
}

void survivor_select_character_ui::set_info_text(size_t i, const std::string& s) {
  if (i < arm_info_texts.size())
    if (auto* t = arm_info_texts[i].get()) t->text = s;
}

// The numbers are positions in arm_info_texts, so they must follow the order of the text fields in
// the scene. The two crit values are fractions shown as percentages, so 1.5 reads "150%".
void survivor_select_character_ui::show_arm_info(const game_library::survivor_arm_data_textasset& a) {
  set_info_text(0, plain_number(a.attack));
  set_info_text(1, plain_number(a.attack_speed));
  set_info_text(2, plain_number(a.speed));
  set_info_text(3, std::to_string(a.through_num));
  set_info_text(4, percent(a.crit));
  set_info_text(5, percent(a.crit_pro));
  set_info_text(6, std::to_string(a.max_bullet_num));
  set_info_text(7, plain_number(a.change_bullet_time));
  set_info_text(8, stability_word(a.stability));
}

// Redraws everything that depends on select_arm_index, so each change of the index has to be
// followed by this call. With weapon 0 chosen, slot 0 is asked for weapon -1 and stays blank.
void survivor_select_character_ui::arm_info_set() {
  const int32_t n = select_arm_index;
  // Slot 0 the previous weapon, slot 1 the chosen one, slots 2 to 4 the next ones.
  for (int32_t slot = 0; slot < carousel_slots; ++slot) show_arm_slot(slot, n - 1 + slot);
  // With an empty table the index is still 0, and this check keeps the lookup inside the list.
  if (n >= 0 && static_cast<size_t>(n) < survivor_arm_data_textasset_list.size())
    show_arm_info(survivor_arm_data_textasset_list[static_cast<size_t>(n)]);
  if (auto* t = arm_lock_text.get())
    t->text = survivor_arm::fires(n) ? "" : local_manager::pick(not_open_notice, not_open_notice_en);
}

// ---- start ----

void survivor_select_character_ui::start_game() {
  if (!survivor_arm::fires(select_arm_index)) {
    data_transform::global_tips(local_manager::pick(not_open_notice, not_open_notice_en));
    return;
  }
  // Start plays the character the screen shows; a locked one is offered for sale again instead.
  if (shown_character_ != select_character_id) return ask_unlock(shown_character_);
  begin_run(select_arm_index, select_character_id);
}

void survivor_select_character_ui::begin_run(int32_t arm, int32_t character) {
  survivor_mode_manager& m = run_manager();
  // Checked before the cast because the restart path brings its weapon from the session, not from
  // the carousel. A bad id throws before the manager is changed.
  if (!game_library::enum_in_range<game_library::survivor_mode_arm_type>(arm))
    throw std::out_of_range("no weapon " + std::to_string(arm));
  m.arm_type = static_cast<game_library::survivor_mode_arm_type>(arm);
  m.player_id = character;
  // Comes after both assignments, so the manager already holds the weapon and character when the
  // run begins.
  m.game_start();
  // Hidden at once: a second start in the same frame cannot start a second run.
  owner().set_active(false);
  world().destroy(owner());
}

void survivor_select_character_ui::reflect(platform::reflector& r) {
  r.field("coin_text", coin_text);
  r.field("manager", manager);
  r.field("start_button", start_button);
  r.field("character_sprite", character_sprite);
  r.field("character_transform", character_transform);
  r.field("character_ui_perfab", character_ui_perfab);
  r.field("hp_slider", hp_slider);
  r.field("hp_text", hp_text);
  r.field("ability_text", ability_text);
  r.field("name_text", name_text);
  r.field("select_character_id", select_character_id, {0, 2});
  r.field("survivor_player_data_textasset_list", survivor_player_data_textasset_list);
  r.field("left_button", left_button);
  r.field("right_button", right_button);
  r.field("select_arm_index", select_arm_index, {0, 12});
  r.field("survivor_arm_data_textasset_list", survivor_arm_data_textasset_list);
  r.field("arm_info_texts", arm_info_texts);
  r.field("arm_sprites", arm_sprites);
  r.field("arm_gameobjects", arm_gameobjects);
  r.field("unlock_ask_plane", unlock_ask_plane);
  r.field("sure_unlock_button", sure_unlock_button);
  r.field("cancel_unlock_button", cancel_unlock_button);
  r.field("now_select_unlock_character", now_select_unlock_character, {0, 2});
  r.field("back_button", back_button);
  r.field("arm_lock_text", arm_lock_text);
  r.field("english_arm_data_textasset", english_arm_data_textasset);
  r.field("english_player_data_textasset", english_player_data_textasset);
  r.shown("arm_locked", !survivor_arm::fires(select_arm_index));
  r.shown("shown_character", shown_character_);
}
