/*
 * Plays the character and weapon selection screen through clicks and key presses on a headless
 * world, then compares what it shows with the save and with the run that starts. Each test begins
 * in the fresh world that the fixture's SetUp builds, and those that need another starting state
 * rebuild the world or reload the scene. Widgets are addressed by object path, so renaming an
 * object in the scene breaks the lookups here. Purchases are checked by loading player_data again,
 * and started runs through the manager that run() returns. The fixture's TearDown also fails a
 * test whose actions logged an error.
 */
#include <string>
#include <vector>

#include "platform/ui_image.hpp"
#include "run_fixture.hpp"
#include "session/local_manager.hpp"

namespace {

const std::string screen = "Canvas/select_character";

class selection_test : public run_fixture {
 protected:
  // Changes only the coins and keeps the rest of the save. Callers follow it with new_world(true),
  // so that the scene is built from the changed save; a plain new_world() would delete it.
  void give_coins(int32_t coins) {
    player_data p = player_data::load();
    p.glod_coin = coins;
    player_data::save(p);
  }
  // The image of one weapon slot, or null when the object or its image is missing. Slot 1 holds
  // the selected weapon, slot 0 the one before it and slots 2 to 4 the ones after it.
  platform::ui_image* picture(int slot) const {
    auto* o = world->find(screen + "/arm_" + std::to_string(slot) + "/picture", true);
    return o ? o->get_component<platform::ui_image>() : nullptr;
  }
};

// Each price is tried with the exact amount and with one coin less: 2000 coins buy character 1 and
// leave 0, while 1999 are refused and stay 1999.
TEST_F(selection_test, buying_a_character_needs_its_price_and_is_saved_at_once) {
  struct buy_case {
    int32_t character;
    int32_t coins;
    bool bought;
  };
  for (const buy_case c :
       {buy_case{1, 2000, true}, buy_case{1, 1999, false}, buy_case{2, 4000, true}, buy_case{2, 3999, false}}) {
    // The first start wipes the save, so a character bought in an earlier pass is locked again;
    // the second start keeps the coins written in between.
    new_world();
    give_coins(c.coins);
    new_world(true);
    frames(1);
    click(screen + "/character_transform/" + std::to_string(c.character));
    ASSERT_TRUE(shown(screen + "/unlock_ask_plane"));
    EXPECT_EQ(text_at(screen + "/unlock_ask_plane/text"),
              "需要" + std::to_string(c.character == 1 ? 2000 : 4000) + "金币解锁");
    click(screen + "/unlock_ask_plane/sure_unlock_button");
    EXPECT_FALSE(shown(screen + "/unlock_ask_plane"));
    // Read back with no frame run since the click, which is what proves that the purchase is saved
    // at once.
    const player_data p = player_data::load();
    if (c.bought) {
      EXPECT_EQ(p.glod_coin, 0);
      EXPECT_EQ(p.unlock_survivor_character, (std::vector<int32_t>{0, c.character}));
      EXPECT_FALSE(shown(screen + "/character_transform/" + std::to_string(c.character) + "/lock"));
      // A balance of 0 is padded to five digits, with the four leading zeros inside the colour tag
      // and the last digit outside it.
      EXPECT_EQ(text_at(screen + "/coin_text"), "<color=#919191>0000</color>0");
    } else {
      EXPECT_EQ(notice(), "金币不足，无法解锁");
      EXPECT_EQ(p.glod_coin, c.coins);
      EXPECT_EQ(p.unlock_survivor_character, std::vector<int32_t>{0});
    }
  }
}

// Start plays the character the screen shows: a locked one asks to be bought again instead of
// starting another character behind the player's back.
TEST_F(selection_test, start_with_a_locked_character_shown_asks_to_buy_it_and_starts_nothing) {
  frames(1);
  EXPECT_EQ(text_at(screen + "/hp_text"), "100");
  click(screen + "/character_transform/2");
  EXPECT_EQ(text_at(screen + "/hp_text"), "150");
  EXPECT_EQ(text_at(screen + "/name_text"), "重装兵");
  EXPECT_TRUE(shown(screen + "/character_transform/2/frame"));
  EXPECT_FALSE(shown(screen + "/character_transform/0/frame"));
  EXPECT_TRUE(shown(screen + "/character_transform/2/lock"));
  // Cancelling closes the question but leaves character 2 as the one shown, which is the state
  // that Start has to handle below.
  click(screen + "/unlock_ask_plane/cancel_unlock_button");
  EXPECT_FALSE(shown(screen + "/unlock_ask_plane"));
  click(screen + "/start_button");
  frames(1);
  EXPECT_FALSE(run()->game_is_start) << "no run with a character the screen does not show";
  EXPECT_TRUE(shown(screen + "/unlock_ask_plane")) << "the unlock question again";
  EXPECT_EQ(text_at(screen + "/unlock_ask_plane/text"), "需要4000金币解锁");
  // Back on an unlocked character, Start plays it.
  click(screen + "/unlock_ask_plane/cancel_unlock_button");
  click(screen + "/character_transform/0");
  click(screen + "/start_button");
  frames(1);
  EXPECT_TRUE(run()->game_is_start);
  EXPECT_EQ(run()->player_id, 0);
  EXPECT_FALSE(shown(screen));
}

TEST_F(selection_test, the_weapon_carousel_stops_at_both_ends) {
  frames(1);
  auto* s = selection();
  // Taken from the loaded table, so the end-stop checks follow the number of weapons.
  const int last = static_cast<int>(s->survivor_arm_data_textasset_list.size()) - 1;
  click(screen + "/left_button");
  EXPECT_EQ(s->select_arm_index, 0);
  EXPECT_EQ(text_at(screen + "/arm_0/name"), "");
  // A slot with no weapon to show keeps its object and is hidden by an alpha of 0.
  EXPECT_EQ(picture(0)->tint.a, 0);
  EXPECT_EQ(text_at(screen + "/arm_1/name"), "手枪");
  EXPECT_EQ(text_at(screen + "/arm_2/name"), "冲锋枪");
  // Pistol: attack, interval, speed, pierce, crit damage, crit chance, magazine, reload, accuracy.
  const std::vector<std::string> pistol{"20", "0.3", "16", "0", "150%", "10%", "15", "1", "精准"};
  for (size_t i = 0; i < pistol.size(); ++i)
    EXPECT_EQ(text_at(screen + "/arm_info_" + std::to_string(i)), pistol[i]) << "statistic " << i;
  // From index 0, the first `last` clicks reach the end and the three extra ones must change
  // nothing.
  for (int i = 0; i < last + 3; ++i) click(screen + "/right_button");
  EXPECT_EQ(s->select_arm_index, last);
  EXPECT_EQ(text_at(screen + "/arm_0/name"), s->survivor_arm_data_textasset_list[static_cast<size_t>(last - 1)].name);
  EXPECT_EQ(picture(0)->tint.a, 1);
  for (int slot = 2; slot <= 4; ++slot) {
    EXPECT_EQ(text_at(screen + "/arm_" + std::to_string(slot) + "/name"), "") << slot;
    EXPECT_EQ(picture(slot)->tint.a, 0) << slot;
  }
  // Going back from the end, last - 4 clicks land on index 4: with last at 12, that is 8 clicks.
  for (int i = 0; i < last - 4; ++i) click(screen + "/left_button");
  EXPECT_EQ(s->select_arm_index, 4);
  click(screen + "/start_button");
  frames(1);
  EXPECT_EQ(static_cast<int>(run()->arm_type), 4);
}

// Every weapon of the table fires in this mode: none is shown locked, each shows its own numbers,
// and the start button begins a run with the last one.
TEST_F(selection_test, every_weapon_is_unlocked_and_the_last_one_starts_its_run) {
  frames(1);
  for (int weapon = 0; weapon <= 12; ++weapon) {
    EXPECT_FALSE(shown(screen + "/arm_1/lock")) << weapon;
    EXPECT_EQ(text_at(screen + "/arm_lock_text"), "") << weapon;
    // No click after the last weapon, so index 12 stays selected for the start below.
    if (weapon < 12) click(screen + "/right_button");
  }
  EXPECT_FALSE(shown(screen + "/arm_0/lock"));
  click(screen + "/start_button");
  frames(1);
  EXPECT_FALSE(shown(screen)) << "the run began";
  EXPECT_TRUE(run()->game_is_start);
  EXPECT_EQ(static_cast<int>(run()->arm_type), 12);
}

// The back button and Escape (or the gamepad's B) lead to the main menu; Escape first closes the
// purchase question when it is open.
TEST_F(selection_test, back_button_and_escape_return_to_the_main_menu) {
  for (const char* key : {"", "escape", "pad_b"}) {
    // The pass before ended in the main menu, so each way out needs a new world, with the menu
    // registered again.
    new_world();
    world->register_scene({"main_menu", [](platform::engine&) {}});  // index 1 after the survival scene
    frames(1);
    // A string with no characters takes the back button branch; the others are inserted as pressed
    // keys.
    if (*key) {
      click(screen + "/character_transform/1");
      ASSERT_TRUE(shown(screen + "/unlock_ask_plane"));
      world->input().keys_down.insert(key);
      frames(1);
      EXPECT_FALSE(shown(screen + "/unlock_ask_plane")) << key;
      EXPECT_EQ(world->active_scene_name(), "survivor_scene") << key;
      // The first press was used up by closing the question and the scene stayed, so leaving takes
      // a second one.
      world->input().keys_down.insert(key);
      frames(2);
    } else {
      click(screen + "/back_button");
      frames(1);
    }
    EXPECT_EQ(world->active_scene_index(), 1) << (*key ? key : "back button");
  }
}

// With English chosen the selection shows the English names, abilities, statistics and words.
TEST_F(selection_test, english_selection_reads_the_english_tables) {
  local_manager::instance->change_langage(local_manager::language::english);
  // The scene is loaded again in the same engine, so its texts are built after the language
  // change.
  world->load_scene_now("survivor_scene");
  frames(2);
  EXPECT_EQ(text_at(screen + "/name_text"), "Sharpshooter");
  EXPECT_EQ(text_at(screen + "/hp_text"), "100");
  EXPECT_EQ(text_at(screen + "/arm_1/name"), "Pistol");
  EXPECT_EQ(text_at(screen + "/arm_info_label_0"), "Attack");
  EXPECT_EQ(text_at(screen + "/arm_info_8"), "Accurate");
  EXPECT_EQ(text_at(screen + "/start_button/label"), "Start");
  click(screen + "/character_transform/1");
  EXPECT_EQ(text_at(screen + "/unlock_ask_plane/text"), "Unlock for 2000 coins");
  // No coins were given in this test, so the purchase is refused and the English notice appears.
  click(screen + "/unlock_ask_plane/sure_unlock_button");
  EXPECT_EQ(notice(), "Not enough coins to unlock");
  // Five steps from index 0 bring weapon 5 into slot 1.
  for (int i = 0; i < 5; ++i) click(screen + "/right_button");
  EXPECT_EQ(text_at(screen + "/arm_1/name"), "Heavy MG");
  EXPECT_EQ(text_at(screen + "/arm_lock_text"), "") << "every weapon is open";
}

}  // namespace
