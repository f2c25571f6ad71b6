/*
 * Builds the character and weapon selection as a tree of widgets and hands pointers to many of
 * them to one survivor_select_character_ui component. build_survivor_selection creates the canvas,
 * the screen and that component first; character_side, weapon_side and unlock_question then add
 * their widgets and store them in the component, so it has to exist before they run. Labels are
 * picked in the current language while the tree is built and are not picked again here.
 */
#include "scenes/survivor_selection.hpp"

#include <array>
#include <string>

#include "data/table_files.hpp"
#include "platform/engine.hpp"
#include "platform/layout_group.hpp"
#include "platform/rect_transform.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_text.hpp"
#include "scenes/survivor_templates.hpp"
#include "session/local_manager.hpp"
#include "shell/ordinary_button.hpp"
#include "shell/widget_factory.hpp"
#include "survivor/survivor_select_character_ui.hpp"

using namespace platform;
using W = widget_factory;

namespace {
constexpr color back_tint{0.08f, 0.09f, 0.11f, 1};
constexpr color box_tint{0.15f, 0.16f, 0.19f, 1};
constexpr color selection_button_tint{0.25f, 0.45f, 0.7f, 1};
constexpr color start_tint{0.3f, 0.62f, 0.35f, 1};
// Puts this canvas over the HUD's, so it has to stay above the HUD's own order.
constexpr int selection_sort_order = 20;

// Portraits, in table order.
constexpr std::array<const char*, 3> portraits{"cowboy-holster", "robot-helmet", "visored-helm"};
// Entry i labels the value shown in arm_info_texts[i], and weapon_stats_en pairs with it by the
// same index. A reordered or added statistic has to change in both arrays and in whatever fills
// the texts.
constexpr std::array<const char*, 9> weapon_stats{"攻击力", "射击间隔", "弹速",     "穿透",  "暴击伤害",
                                                  "暴击率", "弹匣容量", "换弹时间", "精准度"};
constexpr std::array<const char*, 9> weapon_stats_en{"Attack",   "Fire interval", "Bullet speed",
                                                     "Pierce",   "Crit damage",   "Crit chance",
                                                     "Magazine", "Reload time",   "Accuracy"};

// The label in the language shown when the scene is built (the language is chosen in the menu).
std::string selection_text(const char* zh, const char* en) { return local_manager::pick(zh, en); }

// Buttons of this screen carry their label at font 44 unless they say otherwise.
ui_button& selection_button(engine& e, game_object& parent, const char* name, vec2 centre, vec2 size, color tint,
                            const char* label, float font = 44) {
  return W::labelled_button(e, parent, name, centre, size, tint, label, font);
}

// Returns the widget so that a caller can go on with it: weapon_side hides the padlock through
// owner().
ui_image& icon(engine& e, game_object& parent, const char* name, vec2 centre, vec2 size, const char* icon_name) {
  ui_image& i = W::image(e, parent, name, centre, size, {1, 1, 1, 1});
  i.shape = image_shape::icon;
  i.icon = icon_name;
  return i;
}

void character_side(engine& e, game_object& screen, survivor_select_character_ui& s) {
  W::image(e, screen, "character_box", {-480, 60}, {900, 800}, box_tint);
  game_object& items = W::group(e, screen, "character_transform", {-480, 250}, {860, 320});
  // The group lines the items up in a row. Three items 240 wide with two gaps of 40 take 800 of
  // the 860 available, so a fourth of this size would not fit.
  auto& row = items.add_component<layout_group>();
  row.kind = layout_group::horizontal;
  row.spacing = 40;
  s.character_transform = &items;
  s.character_ui_perfab = &survivor_character_item_template();
  for (const char* p : portraits) s.character_sprite.emplace_back(p);
  s.name_text = &W::text(e, screen, "name_text", {-480, 40}, {800, 80}, "", 56);
  W::text(e, screen, "hp_label", {-790, -50}, {160, 60}, selection_text("生命", "HP"), 40);
  ui_image& hp_back = W::image(e, screen, "hp_slider", {-500, -50}, {400, 36}, {0.75f, 0.2f, 0.2f, 1});
  hp_back.shape = image_shape::rect;
  auto& hp = hp_back.owner().add_component<ui_slider>();
  // The bar only displays health, so it must not react to the player's input.
  hp.interactable = false;
  hp.max_value = 200;
  s.hp_slider = &hp;
  s.hp_text = &W::text(e, screen, "hp_text", {-210, -50}, {160, 60}, "", 40);
  // Pushed from top to bottom: ability_text[0] is the line at y -150, ability_text[1] the one at
  // -230.
  s.ability_text.emplace_back(&W::text(e, screen, "ability_text_0", {-480, -150}, {840, 70}, "", 34));
  s.ability_text.emplace_back(&W::text(e, screen, "ability_text_1", {-480, -230}, {840, 70}, "", 34));
}

void weapon_side(engine& e, game_object& screen, survivor_select_character_ui& s) {
  W::image(e, screen, "arm_box", {480, 60}, {900, 800}, box_tint);
  for (int i = 0; i < survivor_select_character_ui::carousel_slots; ++i) {
    // Slot 1 is the place of the chosen weapon and gets the larger size. Slot centres lie 140
    // apart: slot 0 at x 200, slot 1 at 340, slot 2 at 480.
    const bool chosen = i == 1;
    const vec2 size = chosen ? vec2{170, 200} : vec2{130, 160};
    game_object& slot =
        W::group(e, screen, "arm_" + std::to_string(i), {200 + 140.0f * static_cast<float>(i), 280}, size);
    // All names on one row, below the larger picture of the chosen weapon.
    W::text(e, slot, "name", {0, -120}, {170, 40}, "", chosen ? 32 : 26);
    // Picture and lock scale with the slot: 136 by 160 and 85 by 100 in the chosen one, 104 by 128
    // and 65 by 80 in the others. Each slot gets its children in the same order, name, picture,
    // lock, and the lock starts hidden.
    icon(e, slot, "picture", {}, size * 0.8f, "");
    icon(e, slot, "lock", {0, 0}, size * 0.5f, "padlock").owner().set_active(false);
    s.arm_gameobjects.emplace_back(&slot);
  }
  for (const char* p : survivor_templates::arm_icons) s.arm_sprites.emplace_back(p);
  s.left_button = &selection_button(e, screen, "left_button", {85, 280}, {70, 140}, selection_button_tint, "<");
  s.right_button = &selection_button(e, screen, "right_button", {875, 280}, {70, 140}, selection_button_tint, ">");
  // Fills two columns row by row: even entries go left, odd ones right, and the integer division i
  // / 2 gives the row. Entry 5 lands at x 560, y -30; entry 8, the last, stands alone on the left
  // at y -170.
  for (size_t i = 0; i < weapon_stats.size(); ++i) {
    const float x = i % 2 == 0 ? 150.0f : 560.0f;
    const float y = 110.0f - 70.0f * static_cast<float>(i / 2);
    // The label is right-aligned and the value left-aligned, so they meet at a gap of 20: in the
    // left column the label spans x 90 to 290 and the value 310 to 490. English labels are longer
    // and get the smaller font.
    W::text(e, screen, "arm_info_label_" + std::to_string(i), {x + 40, y}, {200, 60},
            selection_text(weapon_stats[i], weapon_stats_en[i]), local_manager::english() ? 28 : 34, text_align::right);
    s.arm_info_texts.emplace_back(
        &W::text(e, screen, "arm_info_" + std::to_string(i), {x + 250, y}, {180, 60}, "", 34, text_align::left));
  }
  s.arm_lock_text = &W::text(e, screen, "arm_lock_text", {480, 165}, {800, 50}, "", 34);
  s.arm_lock_text->tint = {0.98f, 0.8f, 0.32f, 1};
}

void unlock_question(engine& e, game_object& screen, survivor_select_character_ui& s) {
  game_object& p = W::stretch(e, screen, "unlock_ask_plane");
  // The shade sits on the full-screen panel itself; at alpha 0.6 the selection stays visible
  // behind the question.
  auto& shade = p.add_component<ui_image>();
  shade.shape = image_shape::rect;
  shade.tint = {0, 0, 0, 0.6f};
  W::text(e, p, "text", {0, 70}, {760, 90}, "", 48);  // the question, the panel's first text
  // The box is made after the text so that the question remains the first text, then moved to
  // index 0 so that it lies behind the text instead of covering it.
  W::image(e, p, "box", {}, {820, 420}, box_tint).owner().set_sibling_index(0);
  // The string from selection_text is a temporary that lives until the end of this statement, so
  // c_str() is valid during the call but must not be kept.
  s.sure_unlock_button = &selection_button(e, p, "sure_unlock_button", {-170, -110}, {260, 110}, start_tint,
                                           selection_text("解锁", "Unlock").c_str());
  s.cancel_unlock_button = &selection_button(e, p, "cancel_unlock_button", {170, -110}, {260, 110},
                                             selection_button_tint, selection_text("取消", "Cancel").c_str());
  s.unlock_ask_plane = &p;
  p.set_active(false);
}
}  // namespace

const object_template& survivor_character_item_template() {
  // Made on the first call and kept for the rest of the program, so the address stored in
  // character_ui_perfab stays valid.
  static const object_template t{
      "character_item", [](engine& e) -> game_object& {
        auto& o = e.create_object("character_item");
        o.add_component<rect_transform>().size_delta = {240, 300};
        auto& back = o.add_component<ui_image>();
        back.shape = image_shape::rounded;
        back.tint = {0.25f, 0.26f, 0.3f, 1};
        o.add_component<ui_button>();
        // Creation order fixes the child indices 0, 1 and 2 that the header promises; a new child
        // has to go after the frame.
        icon(e, o, "lock", {}, {120, 120}, "padlock");
        icon(e, o, "portrait", {}, {170, 250}, "");
        ui_image& frame = W::image(e, o, "frame", {}, {240, 300}, {0.98f, 0.8f, 0.32f, 0.35f});
        frame.shape = image_shape::rounded;
        return o;
      }};
  return t;
}

survivor_select_character_ui& build_survivor_selection(engine& e) {
  game_object& canvas = W::canvas(e, "Canvas", selection_sort_order);
  game_object& screen = W::stretch(e, canvas, "select_character");
  auto& back = screen.add_component<ui_image>();
  back.shape = image_shape::rect;
  back.tint = back_tint;
  // Added before the helper calls below, which write their widgets into it by reference.
  auto& s = screen.add_component<survivor_select_character_ui>();
  W::text(e, screen, "title", {0, 490}, {1300, 80}, selection_text("选择角色与武器", "Choose a character and a weapon"),
          56);
  icon(e, screen, "coin_icon", {-880, 490}, {60, 60}, "coins");
  s.coin_text = &W::text(e, screen, "coin_text", {-720, 490}, {240, 60}, "", 44, text_align::left);
  character_side(e, screen, s);
  weapon_side(e, screen, s);
  // Back to the main menu, as a scene button of the menus does it; Start last in the Tab order.
  ui_button& back_b = selection_button(e, screen, "back_button", {-480, -420}, {380, 120}, selection_button_tint,
                                       selection_text("返回", "Back").c_str(), 52);
  auto& go = back_b.owner().add_component<ordinary_button>();
  go.use_goto_scene = true;
  go.room_id = 1;
  s.back_button = &back_b;
  s.start_button = &selection_button(e, screen, "start_button", {480, -420}, {380, 120}, start_tint,
                                     selection_text("开始游戏", "Start").c_str(), 52);
  // Both English tables are handed over whatever language is current, unlike the labels, which are
  // chosen here.
  s.english_player_data_textasset = game_library::table_files::survivor_table("player_data_en");
  s.english_arm_data_textasset = game_library::table_files::survivor_table("arm_data_en");
  // Comes last so that the question panel is the screen's last child and lies over the widgets
  // made before it.
  unlock_question(e, screen, s);
  return s;
}
