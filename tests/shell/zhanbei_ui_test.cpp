// The battle-preparation screen in the real main menu: the hero and soldier lists, unlocking, the
// confirm, the detail areas, and the same in English.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/hero_textasset.hpp"
#include "data/solider_textasset.hpp"
#include "data/table_lookup.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "save/game_settings.hpp"
#include "save/player_data.hpp"
#include "session/local_manager.hpp"
#include "shell/gamemainmenu.hpp"
#include "shell/zhanbei_UI.hpp"
#include "shell_fixture.hpp"

using platform::game_object;
using platform::ui_text;

namespace {

// Shows the battle-preparation screen inside the main menu and checks its two modes, heroes and
// soldiers. The lists are built when the screen becomes active, so a test sets up the save, the
// tables and the language first and shows the screen afterwards. Taps then go through the click
// path of the interface, and the results are read from the object tree, the description text and
// the save files. Saves are compared as bytes where an action must change nothing.
const std::string screen_path = "Canvas/zhanbei_ui";

class zhanbei_ui_test : public shell_fixture {
 protected:
  zhanbei_UI* screen = nullptr;

  void open_menu() {
    world->load_scene_now("main_menu");
    frames(1);
    // The argument true includes inactive objects, which is needed because the screen starts
    // hidden, as the last check here confirms.
    screen = world->find_object_of_type<zhanbei_UI>(true);
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->owner().active_self()) << "the screen is hidden at start";
  }
  void open_heroes() {
    click("Canvas/main_menu/tabs/hero_tab");
    click("Canvas/hero_panel/hero_button");
    ASSERT_TRUE(screen->owner().active_self());
  }
  // The menu's own tables, swapped for a fixture: the screen reads the current language's tables.
  static void use_tables(const std::string& heroes, const std::string& soldiers) {
    if (!heroes.empty()) local_manager::instance->hero_text_asset = heroes;
    if (!soldiers.empty()) local_manager::instance->soldiers_data_textasset = soldiers;
  }

  game_object& box(const std::string& name) {
    game_object* b = world->find(screen_path + "/" + name, true);
    EXPECT_NE(b, nullptr) << name;
    return *b;
  }
  // Child 0 of a list item holds its label. The list comes back in child order, so comparing it
  // checks the order and the count together with the texts.
  std::vector<std::string> labels(const std::string& container) {
    std::vector<std::string> out;
    for (game_object* item : box(container).children()) out.push_back(item->child(0)->get_component<ui_text>()->text);
    return out;
  }
  game_object& item(const std::string& container, int i) { return *box(container).child(i); }
  // The items are named by their index, so the index doubles as the last part of the path. A
  // hidden item fails the click.
  void tap(const std::string& container, int i) { click(screen_path + "/" + container + "/" + std::to_string(i)); }
  // Child 1 is the mark of the hero in use, taken from the save. Child 2, read below, is the
  // highlight of the item being looked at. The two can sit on different items.
  bool marked(int i) { return item("select_item_transform", i).child(1)->active_self(); }
  bool highlighted(int i) { return item("select_item_transform", i).child(2)->active_self(); }
  std::string unlock_text() { return label(world->find(screen_path + "/unlock_plane/unlock_button", true)); }
  std::string confirm_text() { return label(world->find(screen_path + "/sure_select_hero", true)); }
  static std::string label(game_object* o) { return o ? o->child(0)->get_component<ui_text>()->text : "?"; }
  bool unlock_shown() { return world->find(screen_path + "/unlock_plane", true)->active_self(); }
  std::string saves() { return read_bytes(player_file()) + "|" + read_bytes(wdata_file()); }

  static std::vector<game_library::hero_textasset> heroes() {
    return game_library::hero_textasset::get_hero_list(local_manager::instance->hero_text_asset);
  }
  static std::vector<game_library::solider_textasset> soldiers() {
    return game_library::parse_table<game_library::solider_textasset>(local_manager::instance->soldiers_data_textasset,
                                                                      "soldiers_data");
  }
};

// A hero table of the fixture's own: skill names of every length that splits or stays, five upgrade
// entries, and add_solider lists of 3 and 9 pairs.
const std::string fixture_heroes = R"([
  {"id":0,"name":"甲","info":"info 0","skill1_name":"一二三四五六","skill1_info":"s1","skill2_name":"一二三四五",
   "skill2_info":"s2","skill3_name":"一二三四","skill3_info":"s3","add_solider":{"5":0,"1":1,"30":2},
   "update_item":["u0","u1","u2","u3","u4"],"update_item_name":["n0","坚毅","弹链升级","n3","n4"]},
  {"id":1,"name":"乙","info":"info 1","skill1_name":"一二三四五六七","skill1_info":"t1","skill2_name":"一二三",
   "skill2_info":"t2","skill3_name":"ab","skill3_info":"t3",
   "add_solider":{"0":0,"1":1,"2":2,"3":3,"4":4,"5":5,"6":6,"7":7,"8":8},"update_item":["only"],
   "update_item_name":["only"]}
])";

TEST_F(zhanbei_ui_test, a_fresh_save_lists_the_heroes_with_closed_places_and_the_saved_hero_marked) {
  open_menu();
  open_heroes();
  const auto table = heroes();
  ASSERT_EQ(table.size(), 4u);
  std::vector<std::string> expected;
  for (const auto& h : table) expected.push_back(h.name);
  // The table has four heroes, and the rest of the list up to list_length is filled with closed
  // places.
  expected.resize(zhanbei_UI::list_length, "未开放");
  EXPECT_EQ(labels("select_item_transform"), expected);
  for (int i = 0; i < zhanbei_UI::list_length; ++i) {
    EXPECT_EQ(item("select_item_transform", i).name, std::to_string(i));
    // Closed places have no click action, so tapping one cannot select a hero that is not in the
    // table.
    EXPECT_EQ(item("select_item_transform", i).get_component<platform::ui_button>()->listener_count(), i < 4 ? 1u : 0u)
        << "item " << i;
    EXPECT_EQ(marked(i), i == 0) << i;
    EXPECT_EQ(highlighted(i), i == 0) << i;
  }
  // Heroes 0 to 2 are unlocked; hero 3 asks for its table cost.
  struct hero_case {
    int index;
    bool locked;
  };
  // Goes from locked to unlocked and back again, so the unlock panel has to appear and disappear
  // more than once instead of keeping its first state. It ends on hero 0, an unlocked one.
  for (const hero_case c : {hero_case{3, true}, {1, false}, {2, false}, {3, true}, {0, false}}) {
    tap("select_item_transform", c.index);
    EXPECT_EQ(unlock_shown(), c.locked) << c.index;
    EXPECT_EQ(screen->info_text->text, table[static_cast<size_t>(c.index)].info);
    // Checks the whole list on each tap, so a highlight left behind on the previous hero would be
    // caught.
    for (int i = 0; i < zhanbei_UI::list_length; ++i) EXPECT_EQ(highlighted(i), i == c.index) << c.index;
    EXPECT_TRUE(marked(0)) << "the in-use mark stays on the saved hero";
  }
  tap("select_item_transform", 3);
  EXPECT_EQ(unlock_text(), "未解锁，需要" + std::to_string(table[3].remove_legend_fragment) + "传奇碎片解锁");
  EXPECT_EQ(table[3].remove_legend_fragment, 30);

  // A second showing builds new items and marks the saved hero again.
  player_data p = player_data::load();
  // Changed in the file and not through the screen, so the second showing passes only if it reads
  // the save again.
  p.now_select_hero = 2;
  player_data::save(p);
  // Kept just to compare addresses after the rebuild. The item it points to belongs to the first
  // showing and must not be read through this pointer later.
  game_object* old_first = &item("select_item_transform", 0);
  screen->hide();
  open_heroes();
  frames(1);
  // An exact count shows that the items of the first showing are gone and were not added to.
  ASSERT_EQ(box("select_item_transform").child_count(), zhanbei_UI::list_length);
  EXPECT_NE(&item("select_item_transform", 0), old_first);
  for (int i = 0; i < zhanbei_UI::list_length; ++i) {
    EXPECT_EQ(marked(i), i == 2) << i;
    EXPECT_EQ(highlighted(i), i == 2) << i;
  }
  EXPECT_EQ(screen->info_text->text, table[2].info);
}

TEST_F(zhanbei_ui_test, unlocking_takes_exactly_the_cost_or_changes_nothing) {
  struct unlock_case {
    int32_t fragments;
    bool unlocks;
  };
  // The cost is 30: exactly enough leaves 0, one short is refused, and one more leaves 1, which
  // shows that the cost is subtracted and the fragments are not simply set to zero.
  for (const unlock_case c : {unlock_case{30, true}, {29, false}, {31, true}}) {
    new_world();
    player_data p = player_data::load();
    p.legend_fragment = c.fragments;
    // The cases share one data folder, and the first of them unlocks hero 3. Writing the levels
    // again locks it for the next case.
    p.hero_level = {{0, 0}, {1, 0}, {2, 0}};
    player_data::save(p);
    open_menu();
    open_heroes();
    tap("select_item_transform", 3);
    frames(200);  // no notice left from the start
    // Read after the screen is open and the hero is tapped, so the comparison covers the click on
    // the unlock button and nothing before it.
    const std::string before = saves();
    click(screen_path + "/unlock_plane/unlock_button");
    player_data after = player_data::load();
    if (c.unlocks) {
      EXPECT_EQ(after.legend_fragment, c.fragments - 30);
      // The new hero enters the map at level 0 and the entries of the others stay as they were.
      EXPECT_EQ(after.hero_level, (std::map<int32_t, int32_t>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
      EXPECT_EQ(notice(), "解锁" + heroes()[3].name + "成功");
      EXPECT_FALSE(unlock_shown());
    } else {
      EXPECT_EQ(notice(), "传奇碎片不足无法解锁");
      EXPECT_EQ(saves(), before) << "the save files are untouched";
      EXPECT_TRUE(unlock_shown());
    }
  }
}

TEST_F(zhanbei_ui_test, confirm_saves_an_unlocked_hero_and_a_locked_one_changes_nothing) {
  open_menu();
  open_heroes();
  tap("select_item_transform", 3);  // locked
  const std::string before = saves();
  // For a locked hero the confirm button saves nothing and also leaves the screen open, unlike the
  // confirm further down.
  click(screen_path + "/sure_select_hero");
  EXPECT_EQ(saves(), before);
  EXPECT_TRUE(screen->owner().active_self());

  tap("select_item_transform", 1);
  EXPECT_EQ(confirm_text(), "确认");
  click(screen_path + "/sure_select_hero");
  EXPECT_EQ(player_data::load().now_select_hero, 1);
  EXPECT_FALSE(screen->owner().active_self());
  // Each selected hero gives the button a new action. If the earlier ones stayed, one click would
  // confirm several heroes, so exactly one may be left.
  EXPECT_EQ(screen->sure_select_hero->listener_count(), 1u) << "one action: that of the last hero";
}

TEST_F(zhanbei_ui_test, skills_and_upgrades_are_split_labels_and_fill_the_description) {
  open_menu();
  // Must stand between opening the menu and showing the heroes: earlier there is no local_manager
  // to change, later the items have already been built from the real table.
  use_tables(fixture_heroes, "");
  open_heroes();
  struct skill_case {
    int hero, n;
    std::string label, name, info;
  };
  // Covers the lengths around the split. Four characters break 2 + 2, five break 3 + 2 and six
  // break 3 + 3, while two, three and seven stay on one line. The description shows the name
  // unbroken in all of these cases.
  const std::vector<skill_case> cases{
      {0, 1, "一二三\n四五六", "一二三四五六", "s1"},
      {0, 2, "一二三\n四五", "一二三四五", "s2"},
      {0, 3, "一二\n三四", "一二三四", "s3"},
      {1, 1, "一二三四五六七", "一二三四五六七", "t1"},
      {1, 2, "一二三", "一二三", "t2"},
      {1, 3, "ab", "ab", "t3"},
  };
  for (const auto& c : cases) {
    tap("select_item_transform", c.hero);
    // Skills are numbered from 1 in the table fields and from 0 in the list, hence n - 1 here and
    // in the tap below.
    game_object& skill = item("skill_transform", c.n - 1);
    ASSERT_EQ(box("skill_transform").child_count(), 3);
    ui_text* t = skill.child(0)->get_component<ui_text>();
    EXPECT_EQ(t->text, c.label);
    EXPECT_EQ(t->font_size, 44);
    // Switched on by hand first, so that finding it off after the tap proves that choosing a skill
    // hides it.
    screen->up_level_button->owner().set_active(true);
    tap("skill_transform", c.n - 1);
    EXPECT_EQ(screen->info_text->text, "<color=#ffffff><size=50>" + c.name + "</size></color>\n" + c.info);
    EXPECT_FALSE(screen->up_level_button->owner().active_self());
  }
  // There is no fourth skill. The description then has an empty name and an empty text, and
  // nothing is thrown.
  screen->select_skill(0, 4);
  EXPECT_EQ(screen->info_text->text, "<color=#ffffff><size=50></size></color>\n");

  // Five upgrade entries: entry 0 is the start, 1 to 4 are listed with their own titles.
  tap("select_item_transform", 0);
  // The label of the second item is split because it has four characters; the others are too short
  // for that.
  EXPECT_EQ(labels("update_transform"), (std::vector<std::string>{"坚毅", "弹链\n升级", "n3", "n4"}));
  tap("update_transform", 1);
  // Item 1 shows u2 and not u1, because the listed items start at entry 1 of the table.
  EXPECT_EQ(screen->info_text->text, "<color=#ffffff><size=50>弹链升级</size></color>\nu2");
  // A hero has no numbers of its own to print, so the four data fields show the word for none.
  for (auto* d : {&screen->data1, &screen->data2, &screen->data3, &screen->data4}) EXPECT_EQ((*d)->text, "暂无");
  tap("select_item_transform", 1);
  EXPECT_TRUE(labels("update_transform").empty()) << "a hero with only its start has nothing to list";
}

TEST_F(zhanbei_ui_test, weapon_slots_follow_the_pairs_in_order_and_fill_up_to_eight) {
  open_menu();
  use_tables(fixture_heroes, "");
  open_heroes();
  struct slot_case {
    int hero;
    std::vector<int> arms;
  };
  // Hero 0 lists weapons 5, 1 and 30 in that order in its table text. The slots have to follow it;
  // sorting by id would put 1 first.
  for (const slot_case& c : {slot_case{0, {5, 1, 30}}, slot_case{1, {0, 1, 2, 3, 4, 5, 6, 7, 8}}}) {
    tap("select_item_transform", c.hero);
    game_object& slots = box("add_solider_transform");
    // At least eight slots are drawn. Three weapons give 8 slots with five of them empty, and nine
    // weapons give 9.
    ASSERT_EQ(slots.child_count(), std::max<int>(8, static_cast<int>(c.arms.size()))) << c.hero;
    for (int i = 0; i < slots.child_count(); ++i) {
      auto* img = slots.child(i)->child(0)->get_component<platform::ui_image>();
      EXPECT_EQ(slots.child(i)->name, std::to_string(i));
      if (i < static_cast<int>(c.arms.size())) {
        // The weapon id is the index into the picture list. The test uses at, so a list that is
        // too short fails here rather than being read past its end.
        EXPECT_EQ(img->icon, screen->arm_small_sprites.at(static_cast<size_t>(c.arms[static_cast<size_t>(i)])));
        EXPECT_EQ(img->tint.a, 1);
      } else {
        // An empty slot keeps its image object, with a fully transparent tint.
        EXPECT_EQ(img->tint.a, 0) << "slot " << i << " is empty";
      }
    }
  }
  // A weapon id without a picture is refused by name, not read past the list.
  EXPECT_THROW(
      {
        try {
          // With 20 pictures left, the highest valid index is 19. Weapons 5 and 1 of hero 0 still
          // fit, and weapon 30 is the one refused.
          screen->arm_small_sprites.resize(20);
          screen->select_hero(0);
        } catch (const std::out_of_range& e) {
          // EXPECT_THROW checks the type of the exception but not its text. The inner catch looks
          // at the message and throws again, so the outer check still sees the exception.
          EXPECT_NE(std::string(e.what()).find("weapon 30"), std::string::npos) << e.what();
          throw;
        }
      },
      std::out_of_range);
}

TEST_F(zhanbei_ui_test, soldier_mode_lists_every_soldier_with_its_numbers_and_goes_back) {
  open_menu();
  click("Canvas/main_menu/tabs/hero_tab");
  click("Canvas/hero_panel/solider_button");
  EXPECT_EQ(notice(), "未开放,敬请期待") << "closed while the defense entries are off";
  EXPECT_FALSE(screen->owner().active_self());

  game_settings s;
  s.defense_open = true;
  // Saved while the menu is open. The same button that was refused above now works without a
  // restart, so the click has to look at the settings each time.
  game_settings::save(s);
  click("Canvas/hero_panel/solider_button");
  ASSERT_TRUE(screen->owner().active_self());
  EXPECT_EQ(screen->now_type, 2);
  const auto table = soldiers();
  ASSERT_EQ(table.size(), 16u);
  std::vector<std::string> names;
  for (const auto& k : table) names.push_back(k.name);
  // Sixteen names are more than list_length, so no closed places are added. list_length is a
  // minimum for the list, not a limit.
  EXPECT_EQ(labels("select_item_transform"), names) << "16 soldiers: no closed places";
  EXPECT_TRUE(highlighted(0));
  // The in-use mark belongs to the saved hero and does not appear on a soldier, even at the same
  // index.
  EXPECT_FALSE(marked(0));
  // The first field is the soldier's maximum health and the fourth its speed; the two between them
  // have no value and show the word for none.
  EXPECT_EQ(screen->data1->text, "100");
  EXPECT_EQ(screen->data4->text, "50");
  EXPECT_EQ(screen->data2->text, "暂无");
  EXPECT_EQ(screen->data3->text, "暂无");
  EXPECT_EQ(confirm_text(), "返回");
  EXPECT_FALSE(unlock_shown());
  EXPECT_EQ(box("skill_transform").child_count(), 0);

  tap("select_item_transform", 7);
  EXPECT_EQ(screen->data1->text, "90");
  // A soldier's upgrades have no titles, so they are numbered from 1. Entry 0 is listed as well,
  // unlike a hero's, so item 2 reads update_item[2] below.
  EXPECT_EQ(labels("update_transform"), (std::vector<std::string>{"升级1", "升级2", "升级3"}));
  tap("update_transform", 2);
  EXPECT_EQ(screen->info_text->text, "<color=#ffffff><size=50>升级3</size></color>\n" + table[7].update_item[2]);

  const std::string before = saves();
  // The button that confirms a hero serves as the way back in soldier mode.
  click(screen_path + "/sure_select_hero");
  EXPECT_FALSE(screen->owner().active_self());
  EXPECT_EQ(saves(), before) << "back only hides";
  EXPECT_EQ(screen->info_text->text, "") << "hiding clears the description";
  for (auto* d : {&screen->data1, &screen->data2, &screen->data3, &screen->data4}) EXPECT_EQ((*d)->text, "");

  // The hero screen afterwards confirms again.
  click("Canvas/hero_panel/hero_button");
  // Both modes share this button, so its label has to be set again when the screen changes back to
  // heroes.
  EXPECT_EQ(confirm_text(), "确认");
}

TEST_F(zhanbei_ui_test, a_soldier_with_five_levels_lists_them_by_number_and_prints_plain_numbers) {
  open_menu();
  use_tables("", R"([{"id":0,"name":"甲","max_hp":7.5,"move_speed":0.1,"use_arm":[2,0],
                       "update_item":["a","b","c","d","e"]}])");
  // The mode is read when the screen becomes active, so now_type has to be set before set_active.
  // The same order is kept for the second showing below.
  screen->now_type = 0;  // no mode: nothing is built
  screen->owner().set_active(true);
  EXPECT_TRUE(labels("select_item_transform").empty());
  screen->hide();
  screen->now_type = zhanbei_UI::solider_mode;
  screen->owner().set_active(true);
  // One soldier in the table leaves nine closed places in a list of ten.
  EXPECT_EQ(labels("select_item_transform").size(), 10u);
  EXPECT_EQ(labels("select_item_transform")[1], "未开放");
  // The numbers come out in their short form, 7.5 and 0.1, with no trailing zeros and no rounding
  // digits.
  EXPECT_EQ(screen->data1->text, "7.5");
  EXPECT_EQ(screen->data4->text, "0.1");
  EXPECT_EQ(labels("update_transform"), (std::vector<std::string>{"升级1", "升级2", "升级3", "升级4", "升级5"}));
  tap("update_transform", 4);
  EXPECT_EQ(screen->info_text->text, "<color=#ffffff><size=50>升级5</size></color>\ne");
  game_object& slots = box("add_solider_transform");
  ASSERT_EQ(slots.child_count(), 8);
  // The pictures follow the order of use_arm, weapon 2 before weapon 0. Weapon 0 is a real weapon,
  // so its slot must not be taken for an empty one; the third slot is the first empty one.
  EXPECT_EQ(slots.child(0)->child(0)->get_component<platform::ui_image>()->icon, screen->arm_small_sprites[2]);
  EXPECT_EQ(slots.child(1)->child(0)->get_component<platform::ui_image>()->icon, screen->arm_small_sprites[0]);
  EXPECT_EQ(slots.child(2)->child(0)->get_component<platform::ui_image>()->tint.a, 0);
}

TEST_F(zhanbei_ui_test, in_english_labels_are_split_by_characters) {
  open_menu();
  // The language is changed before the heroes are shown, so the lists are built from the English
  // table from the start.
  local_manager::instance->change_langage(local_manager::language::english);
  open_heroes();
  const auto table = heroes();
  EXPECT_EQ(table[0].name, "Commander Ryan");
  EXPECT_EQ(labels("select_item_transform")[0], "Commander Ryan");
  EXPECT_EQ(labels("select_item_transform")[4], "Not open");
  EXPECT_EQ(screen->info_text->text, table[0].info);
  EXPECT_EQ(screen->data1->text, "None");
  EXPECT_EQ(confirm_text(), "Confirm");
  // "Thrift" (6) and "Leech" (5) split by letters; "Heavy Fire" (10) stays.
  EXPECT_EQ(labels("skill_transform"), (std::vector<std::string>{"Hold the Line", "Heavy Fire", "Thr\nift"}));
  tap("select_item_transform", 2);
  EXPECT_EQ(labels("update_transform")[1], "Lee\nch");
  tap("select_item_transform", 3);
  EXPECT_EQ(unlock_text(), "Locked: 30 legend fragments unlock it");
  // Four Chinese characters are twelve bytes: counted as characters they split 2 + 2.
  local_manager::instance->change_langage(local_manager::language::chinese);
  // The screen is already open, so selecting a hero directly rebuilds the skill labels in the new
  // language. Counted as bytes, this name would be too long to split and would stay on one line.
  screen->select_hero(1);
  EXPECT_EQ(labels("skill_transform")[0], "护盾\n爆破");
}

// Nothing of the screen covers a control: each one takes a pointer at its centre, on the canvas.
TEST_F(zhanbei_ui_test, every_control_lies_on_the_canvas_and_takes_a_pointer_at_its_centre) {
  open_menu();
  open_heroes();
  tap("select_item_transform", 3);  // locked: the unlock panel is up too
  game_settings s;
  // Saved after the hero screen was shown, to let the soldier button open the second mode in the
  // loop below.
  s.defense_open = true;
  game_settings::save(s);
  frames(1);  // the layout groups place the new items
  // Collects the controls anew on each call, because changing the mode replaces the list items and
  // pointers from the first pass would be dead.
  auto controls = [&] {
    std::vector<game_object*> all{world->find(screen_path + "/unlock_plane/unlock_button"),
                                  world->find(screen_path + "/sure_select_hero"),
                                  world->find(screen_path + "/close_button")};
    for (const char* c : {"select_item_transform", "skill_transform", "update_transform"})
      for (game_object* o : box(c).children()) all.push_back(o);
    return all;
  };
  for (int mode : {1, 2}) {
    if (mode == 2) {
      click("Canvas/hero_panel/solider_button");
      frames(1);
    }
    int checked = 0;
    for (game_object* o : controls()) {
      // The unlock button is hidden in soldier mode, so the search may return null or an inactive
      // object. Such controls take no pointer and are skipped.
      if (!o || !o->active_in_hierarchy()) continue;
      ++checked;
      // The rectangle is in canvas coordinates of 1920 by 1080, and both corners are checked
      // against them.
      platform::rect r = o->get_component<platform::rect_transform>()->screen_rect();
      EXPECT_GE(r.x, 0) << o->path();
      EXPECT_GE(r.y, 0) << o->path();
      EXPECT_LE(r.x + r.w, 1920) << o->path();
      EXPECT_LE(r.y + r.h, 1080) << o->path();
      // The hit test must return the control itself. A label, a panel or a neighbour lying on top
      // would be returned in its place.
      EXPECT_EQ(world->ui().hit_test(r.center()), o) << o->path();
    }
    // Guards against a loop that passes by skipping controls. Hero mode has 3 fixed buttons, 10
    // list items, 3 skills and 7 upgrades of hero 3, which makes 23. Soldier mode has 2 fixed
    // buttons, 16 soldiers and 3 upgrades, which makes 21.
    EXPECT_EQ(checked, mode == 1 ? 3 + 10 + 3 + 7 : 2 + 16 + 3) << "mode " << mode;
  }
}

TEST_F(zhanbei_ui_test, a_saved_hero_outside_the_table_is_an_error_and_hero_0_is_shown) {
  // The table holds heroes 0 to 3, so 4 is the first index past its end, -1 lies before its start
  // and 1000 is far outside.
  for (int32_t saved : {4, -1, 1000}) {
    new_world();
    player_data p = player_data::load();
    p.now_select_hero = saved;
    player_data::save(p);
    open_menu();
    // Created after the menu has opened and before the heroes are shown, so it holds the messages
    // from showing the screen and not those of the start.
    log_capture log;
    open_heroes();
    EXPECT_TRUE(log.contains_anywhere("now_select_hero " + std::to_string(saved))) << saved;
    EXPECT_TRUE(marked(0)) << saved;
    EXPECT_TRUE(highlighted(0)) << saved;
    EXPECT_EQ(screen->info_text->text, heroes()[0].info);
    // Hero 0 is a fallback for display. The value in the save stays wrong until the player
    // confirms a hero.
    EXPECT_EQ(player_data::load().now_select_hero, saved) << "showing the screen does not rewrite the save";
  }
}

}  // namespace
