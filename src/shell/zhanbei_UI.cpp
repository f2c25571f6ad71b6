/*
 * Runs the preparation screen, where the player looks through heroes or soldiers, unlocks a hero
 * and picks the one to use. Opening it builds the list for now_type, and a click on an item goes
 * to select_hero or select_solider, which refill the skills, numbers, upgrades and weapon slots
 * and rewire the confirm button. The chosen id is kept in no member: each listener carries its own
 * copy, so old listeners must be removed before new ones are set. Looking at a hero saves nothing;
 * unlock_hero and confirm_hero load the save again, change it and write it. The tables are parsed
 * again at each selection from the localization manager's texts, so that manager must exist first.
 */
#include "shell/zhanbei_UI.hpp"

#include <map>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "data/hero_textasset.hpp"
#include "data/my_create_function.hpp"
#include "data/solider_textasset.hpp"
#include "data/table_lookup.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_image.hpp"
#include "save/player_data.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"
#include "session/number_text.hpp"

using namespace platform;
using game_library::hero_textasset;
using game_library::my_create_function;
using game_library::solider_textasset;

namespace {

// Positions inside a list item, after the label at child 0. The item template has to keep this
// order, because the children are found by index and not by name.
constexpr int32_t marker_child = 1;
constexpr int32_t highlight_child = 2;

// Every table and most texts of the screen come through here, so an absent manager stops with a
// clear message instead of a null access.
const local_manager& localization() {
  if (!local_manager::instance) throw std::runtime_error("the preparation screen needs the localization manager");
  return *local_manager::instance;
}

// Parsed anew and returned by value: a caller that wants a reference to one hero has to keep the
// list in a local variable for as long.
std::vector<hero_textasset> hero_list() { return hero_textasset::get_hero_list(localization().hero_text_asset); }

std::vector<solider_textasset> solider_list() {
  return game_library::parse_table<solider_textasset>(localization().soldiers_data_textasset, "soldiers_data");
}

template <class T>
const T& row(const std::vector<T>& rows, int32_t id, const char* table) {
  // The check comes before the cast, since a negative id would turn into a huge index. The
  // returned reference points into rows, so it must not outlive the list passed in.
  game_library::check_table_row(id, rows.size(), table);
  return rows[static_cast<size_t>(id)];
}

// Entry `i` of a hero's list of upgrade titles or descriptions, checked: the two lists come from a table.
const std::string& entry(const std::vector<std::string>& list, size_t i, const hero_textasset& h, const char* what) {
  // Titles and descriptions are walked with one shared index, so a shorter title list ends here
  // with a message naming the hero, the index and the list's size.
  if (i >= list.size())
    throw std::out_of_range("hero " + std::to_string(h.id) + " has no " + what + " " + std::to_string(i) + " (" +
                            std::to_string(list.size()) + " entries)");
  return list[i];
}

// Takes every child out at once, so the new items are the only children before the destroys happen.
void clear(const object_ref<game_object>& box) {
  if (game_object* b = box.get()) b->world().destroy_children(*b);
}

void set_text(const object_ref<ui_text>& t, const std::string& s) {
  if (auto* p = t.get()) p->text = s;
}

// The text child of a button or item (child 0).
ui_text* label_of(game_object& o) {
  // Null when the object has no children or child 0 carries no text; callers test the result
  // before writing.
  if (o.child_count() == 0) return nullptr;
  return o.child(0)->get_component<ui_text>();
}

std::string replace_first(std::string s, const std::string& key, const std::string& value) {
  // Replaces the first match only: "{0}" in "Cost {0}" with "30" gives "Cost 30". A text without
  // the key comes back unchanged.
  if (size_t at = s.find(key); at != std::string::npos) s.replace(at, key.size(), value);
  return s;
}

}  // namespace

std::string zhanbei_UI::titled(const std::string& title, const std::string& text) {
  // The tags cover the title alone; the text after the line break keeps the widget's own size and
  // colour.
  return "<color=#ffffff><size=50>" + title + "</size></color>\n" + text;
}

std::string zhanbei_UI::ui_line(int32_t line) const { return localization().line(line); }

void zhanbei_UI::on_enable() {
  // The list is rebuilt at each opening, so hero mode starts again from the saved hero and not
  // from the one last looked at. Another now_type builds nothing.
  if (now_type == hero_mode) build_hero_list();
  else if (now_type == solider_mode) build_solider_list();
}

void zhanbei_UI::on_disable() {
  // Only the texts are emptied here; the lists keep their items until the next build clears them.
  set_text(info_text, "");
  for (auto* t : {&data1, &data2, &data3, &data4}) set_text(*t, "");
}

void zhanbei_UI::hide() { owner().set_active(false); }

game_object& zhanbei_UI::add_item(game_object& box, const std::string& label) {
  if (!ordinary_select_item_perfab) throw std::runtime_error("the preparation screen has no item template");
  // Read before the new item joins the box, so names run "0", "1", "2" in step with the positions.
  // This needs a box that was cleared before the first item.
  const int32_t index = box.child_count();
  game_object* item = world().instantiate_in(*ordinary_select_item_perfab, box);
  item->name = std::to_string(index);
  // Three children are the least that works. Checking once here lets highlight_item and
  // mark_saved_item reach for children 1 and 2 without a test of their own.
  if (item->child_count() <= highlight_child)
    throw std::runtime_error("a list item needs a label, an in-use marker and a highlight");
  if (ui_text* t = label_of(*item)) t->text = label;
  // Both signs start hidden whatever the template shows; mark_saved_item relies on it when it
  // turns on a single highlight.
  item->child(marker_child)->set_active(false);
  item->child(highlight_child)->set_active(false);
  // Callers use the item's button without testing for null, so a template that has none gets one
  // here.
  if (!item->get_component<ui_button>()) item->add_component<ui_button>();
  return *item;
}

void zhanbei_UI::highlight_item(int32_t index) {
  game_object* box = select_item_transform.get();
  if (!box) return;
  // Turns the highlight on for one item and off for all others. The in-use marker is left alone,
  // so the saved hero stays marked while the player looks at another.
  for (int32_t i = 0; i < box->child_count(); ++i) box->child(i)->child(highlight_child)->set_active(i == index);
}

void zhanbei_UI::mark_saved_item(int32_t index) {
  game_object* box = select_item_transform.get();
  // An index past the end is ignored; the caller has to pass one from 0 up. The other highlights
  // are not turned off, so this suits a list just built.
  if (!box || index >= box->child_count()) return;
  box->child(index)->child(marker_child)->set_active(true);
  box->child(index)->child(highlight_child)->set_active(true);
}

void zhanbei_UI::set_confirm(ui_button::action a, const std::string& label) {
  ui_button* b = sure_select_hero.get();
  if (!b) return;
  // Without this, one press would also run the actions of the heroes or soldiers selected earlier.
  b->remove_all_listeners();
  b->add_listener(std::move(a));
  if (ui_text* t = label_of(b->owner())) t->text = label;
}

void zhanbei_UI::build_hero_list() {
  clear(select_item_transform);
  game_object* box = select_item_transform.get();
  if (!box) throw std::runtime_error("the preparation screen has no list");
  int32_t saved = player_data::load().now_select_hero;
  const std::vector<hero_textasset> heroes = hero_list();
  const int32_t n = static_cast<int32_t>(heroes.size());
  // Listeners take this reference and test it at the click, since they belong to the items and not
  // to the screen.
  object_ref<zhanbei_UI> self(this);
  for (int32_t i = 0; i < n; ++i) {
    game_object& item = add_item(*box, heroes[static_cast<size_t>(i)].name);
    // i is copied, so each item keeps its own number. It serves both as the position in the list
    // and as the hero id, which is why the items must be added in table order.
    item.get_component<ui_button>()->add_listener([self, i] {
      if (auto* s = self.get()) {
        s->highlight_item(i);
        s->select_hero(i);
      }
    });
  }
  // Fills the list up to list_length with items that have no listener, so a click on them selects
  // nothing. A table with list_length heroes or more gets none.
  for (int32_t i = n; i < list_length; ++i) add_item(*box, local_manager::pick(not_open_label, not_open_label_en));
  if (n == 0) return;
  if (saved < 0 || saved >= n) {
    // An edited save: the screen still opens, on the first hero.
    log::error("saved now_select_hero " + std::to_string(saved) + " is not a hero of the table (" + std::to_string(n) +
               " heroes); showing hero 0");
    // Only the local copy changes; the save keeps its value until the player confirms a hero.
    saved = 0;
  }
  mark_saved_item(saved);
  select_hero(saved);
}

void zhanbei_UI::build_solider_list() {
  clear(select_item_transform);
  game_object* box = select_item_transform.get();
  if (!box) throw std::runtime_error("the preparation screen has no list");
  const std::vector<solider_textasset> soldiers = solider_list();
  const int32_t n = static_cast<int32_t>(soldiers.size());
  object_ref<zhanbei_UI> self(this);
  for (int32_t i = 0; i < n; ++i) {
    game_object& item = add_item(*box, soldiers[static_cast<size_t>(i)].name);
    item.get_component<ui_button>()->add_listener([self, i] {
      if (auto* s = self.get()) {
        s->highlight_item(i);
        s->select_solider(i);
      }
    });
  }
  // Placeholders as in the hero list, again without listeners.
  for (int32_t i = n; i < list_length; ++i) add_item(*box, local_manager::pick(not_open_label, not_open_label_en));
  // The unlock panel belongs to heroes; a hero shown before must not leave it up here.
  if (auto* p = unlock_plane.get()) p->set_active(false);
  if (n == 0) return;
  // No soldier is stored in the save, so the first one is shown and highlighted and no in-use
  // marker is set.
  select_solider(0);
  highlight_item(0);
}

void zhanbei_UI::select_hero(int32_t id) {
  const std::vector<hero_textasset> heroes = hero_list();
  // An id outside the table stops here, before the screen is changed. h points into heroes, which
  // lives only until this method ends.
  const hero_textasset& h = row(heroes, id, "hero");
  object_ref<zhanbei_UI> self(this);
  // The confirm word again: soldier mode leaves "返回" on the same button.
  set_confirm(
      [self, id] {
        if (auto* s = self.get()) s->confirm_hero(id);
      },
      ui_line(confirm_line));

  clear(skill_transform);
  // An entry in hero_level is what makes a hero unlocked; its value does not matter, so level 0
  // counts as unlocked.
  const bool unlocked = player_data::load().hero_level.count(id) > 0;
  if (auto* p = unlock_plane.get()) p->set_active(!unlocked);
  if (!unlocked) {
    if (auto* b = unlock_button.get()) {
      // The button is shared by all heroes: an old listener left on it would make one tap try to
      // unlock several.
      b->remove_all_listeners();
      b->add_listener([self, id] {
        if (auto* s = self.get()) s->unlock_hero(id);
      });
      if (ui_text* t = label_of(b->owner()))
        t->text = replace_first(local_manager::pick(locked_text, locked_text_en), "{0}",
                                std::to_string(h.remove_legend_fragment));
    }
  }
  set_text(info_text, h.info);

  if (game_object* skills = skill_transform.get()) {
    const std::string names[3] = {h.skill1_name, h.skill2_name, h.skill3_name};
    // Skills are numbered from 1, as select_skill expects, while the array starts at 0: skill 3
    // takes names[2].
    for (int32_t n = 1; n <= 3; ++n) {
      game_object& item = add_item(*skills, my_create_function::process_small_button_string(names[n - 1]));
      if (ui_text* t = label_of(item)) t->font_size = skill_label_size;
      item.get_component<ui_button>()->add_listener([self, id, n] {
        auto* s = self.get();
        if (!s) return;
        s->select_skill(id, n);
        if (auto* b = s->up_level_button.get()) b->owner().set_active(false);
      });
    }
  }
  // Heroes have no numbers to show here, so the four texts are overwritten and a soldier's values
  // cannot remain.
  for (auto* t : {&data1, &data2, &data3, &data4}) set_text(*t, ui_line(placeholder_line));

  clear(update_transform);
  if (game_object* ups = update_transform.get()) {
    // Entry 0 is the hero's starting state: the levels to reach begin at 1 and carry their own titles.
    for (size_t i = 1; i < h.update_item.size(); ++i) {
      const std::string title = entry(h.update_item_name, i, h, "upgrade title");
      // Put together now and copied into the listener, because h and its table are gone by the
      // time of a click.
      const std::string text = titled(title, h.update_item[i]);
      game_object& item = add_item(*ups, my_create_function::process_small_button_string(title));
      item.get_component<ui_button>()->add_listener([self, text] {
        if (auto* s = self.get()) set_text(s->info_text, text);
      });
    }
  }

  // Only the weapon id of each pair is used for the pictures; the second part is left out.
  std::vector<int32_t> arms;
  for (const auto& [arm, solider] : h.add_solider) arms.push_back(arm);
  fill_icon_slots(arms);
}

void zhanbei_UI::select_solider(int32_t id) {
  object_ref<zhanbei_UI> self(this);
  // In soldier mode the button just closes the screen: there is no choice to save.
  set_confirm(
      [self] {
        if (auto* s = self.get()) s->hide();
      },
      local_manager::pick(back_label, back_label_en));
  const std::vector<solider_textasset> soldiers = solider_list();
  const solider_textasset& k = row(soldiers, id, "soldiers_data");
  // Emptied and not filled again, so the skills of a hero shown before do not stay beside a
  // soldier.
  clear(skill_transform);
  // Health goes to the first text and speed to the fourth; the two between get the placeholder
  // line.
  set_text(data1, number_text::of(k.max_hp));
  set_text(data4, number_text::of(k.move_speed));
  set_text(data2, ui_line(placeholder_line));
  set_text(data3, ui_line(placeholder_line));

  clear(update_transform);
  if (game_object* ups = update_transform.get()) {
    // Soldier levels have no titles of their own: they are numbered from 1.
    for (size_t i = 0; i < k.update_item.size(); ++i) {
      // The first entry, i = 0, is numbered 1. Unlike a hero's list, entry 0 is shown as an
      // upgrade.
      const std::string title = local_manager::pick(upgrade_label, upgrade_label_en) + std::to_string(i + 1);
      const std::string text = titled(title, k.update_item[i]);
      game_object& item = add_item(*ups, title);
      item.get_component<ui_button>()->add_listener([self, text] {
        if (auto* s = self.get()) set_text(s->info_text, text);
      });
    }
  }
  // Soldiers carry a plain list of weapon ids, which fits the slots as it is.
  fill_icon_slots(k.use_arm);
}

void zhanbei_UI::select_skill(int32_t hero_id, int32_t id) {
  const std::vector<hero_textasset> heroes = hero_list();
  const hero_textasset& h = row(heroes, hero_id, "hero");
  // An id outside 1 to 3 leaves both empty, so the title markup is shown around nothing.
  std::string name, info;
  switch (id) {
    case 1: name = h.skill1_name, info = h.skill1_info; break;
    case 2: name = h.skill2_name, info = h.skill2_info; break;
    case 3: name = h.skill3_name, info = h.skill3_info; break;
    default: break;
  }
  set_text(info_text, titled(name, info));
}

void zhanbei_UI::unlock_hero(int32_t id) {
  const std::vector<hero_textasset> heroes = hero_list();
  const hero_textasset& h = row(heroes, id, "hero");
  // Loaded at the tap and not when the hero was shown, so the price is held against the fragments
  // owned now.
  player_data p = player_data::load();
  // A second tap must not charge again nor put a hero's level back to 0.
  if (p.hero_level.count(id) == 0) {
    // Having exactly the price is enough: 30 fragments for a price of 30 leave 0. With too few,
    // nothing is saved and the unlock panel stays up.
    if (p.legend_fragment < h.remove_legend_fragment) {
      data_transform::global_tips(local_manager::pick(too_few_fragments_notice, too_few_fragments_notice_en));
      return;
    }
    p.legend_fragment -= h.remove_legend_fragment;
    // Creating the entry is the unlocking itself. The payment and the entry go into the same save
    // call, so neither is written without the other being in the data.
    p.hero_level[id] = 0;
    player_data::save(p);
    data_transform::global_tips(local_manager::pick("解锁" + h.name + "成功", "Unlocked " + h.name));
  }
  // Draws the hero again, which hides the unlock panel; a tap on a hero already unlocked comes
  // here too, without payment.
  select_hero(id);
}

void zhanbei_UI::confirm_hero(int32_t id) {
  player_data p = player_data::load();
  // A locked hero can be looked at but not chosen: the press changes nothing and the screen stays
  // open.
  if (p.hero_level.count(id) == 0) return;
  p.now_select_hero = id;
  player_data::save(p);
  hide();
}

void zhanbei_UI::fill_icon_slots(const std::vector<int32_t>& arm_ids) {
  clear(add_solider_transform);
  game_object* box = add_solider_transform.get();
  if (!box) return;
  // Tested after the box, so a screen without the slot box needs no template either.
  if (!add_solider_perfab) throw std::runtime_error("the preparation screen has no icon slot template");
  auto slot = [&](const std::string& icon) {
    game_object* s = world().instantiate_in(*add_solider_perfab, *box);
    // The new slot is already counted, hence the minus 1: the first one is named "0".
    s->name = std::to_string(box->child_count() - 1);
    ui_image* img = s->child_count() > 0 ? s->child(0)->get_component<ui_image>() : nullptr;
    if (!img) throw std::runtime_error("an icon slot needs an image as child 0");
    // An empty icon name marks an unused slot. It keeps its object and its place in the row, and
    // only its image is made invisible.
    if (icon.empty()) {
      img->tint = {1, 1, 1, 0};  // an empty slot: fully transparent
      return;
    }
    img->shape = image_shape::icon;
    img->icon = icon;
    img->tint = {1, 1, 1, 1};
  };
  for (int32_t arm : arm_ids) {
    // The weapon id is the index into the pictures. Testing it before the slot is made means a
    // wrong id leaves no half-built slot behind.
    if (arm < 0 || static_cast<size_t>(arm) >= arm_small_sprites.size())
      throw std::out_of_range("no small picture for weapon " + std::to_string(arm) + " (" +
                              std::to_string(arm_small_sprites.size()) + " pictures)");
    slot(arm_small_sprites[static_cast<size_t>(arm)]);
  }
  // Pads the row with empty slots: two weapons with a weapon_slots of 5 would give three. More
  // weapons than weapon_slots are all shown and the loop adds nothing.
  for (int32_t i = static_cast<int32_t>(arm_ids.size()); i < weapon_slots; ++i) slot("");
}

void zhanbei_UI::reflect(reflector& r) {
  r.field("now_type", now_type, {0, 2});
  r.field("unlock_plane", unlock_plane);
  r.field("unlock_button", unlock_button);
  r.field("select_item_transform", select_item_transform);
  r.field("ordinary_select_item_perfab", ordinary_select_item_perfab);
  r.field("sure_select_hero", sure_select_hero);
  r.field("skill_transform", skill_transform);
  r.field("data1", data1);
  r.field("data2", data2);
  r.field("data3", data3);
  r.field("data4", data4);
  r.field("info_text", info_text);
  r.field("add_solider_transform", add_solider_transform);
  r.field("add_solider_perfab", add_solider_perfab);
  r.field("arm_small_sprites", arm_small_sprites);
  r.field("update_transform", update_transform);
  r.field("up_level_button", up_level_button);
  // What the screen shows: its texts, whether the unlock offer is up, the labels of the list items by
  // index (the items' own names).
  std::map<std::string, std::string> texts;
  // An absent widget is reported as an empty text, so the key is there in either case.
  auto text = [&](const char* name, ui_text* t) { texts[name] = t ? t->text : std::string{}; };
  text("info_text", info_text.get());
  text("data1", data1.get());
  text("data2", data2.get());
  text("data3", data3.get());
  text("data4", data4.get());
  text("unlock_text", unlock_button ? label_of(unlock_button->owner()) : nullptr);
  text("sure_select_hero_text", sure_select_hero ? label_of(sure_select_hero->owner()) : nullptr);
  r.shown("texts", texts);
  r.shown("unlock_plane_shown", unlock_plane && unlock_plane->active_self());
  std::vector<std::string> labels;
  // Goes by the order of the children, so position i is the item named i; an item without a label
  // gives an empty text to keep the positions in step.
  if (game_object* box = select_item_transform.get())
    for (game_object* item : box->children()) {
      ui_text* t = label_of(*item);
      labels.push_back(t ? t->text : std::string{});
    }
  r.shown("items", labels);
}
